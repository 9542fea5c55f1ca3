#pragma once
// The matchmaking screen: hopping dots for a random time, then a versus
// screen with a generated opponent of a rank near the player's, then the
// match starts by itself matchFoundTime seconds later.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/render/texture.h"
#include "src/profile/player_stats.h"
#include "src/progression/screen_helpers.h"

namespace eng {
class CanvasGroup;
class Image;
class ParticleEffect;
class RectTransform;
class Text;
}  // namespace eng

namespace ba {

class UIMatchmaker : public eng::Component {
public:
    // Scene-configured.
    std::vector<const eng::Sprite*> inputSprites;  // name badge backgrounds, by rank
    eng::Ref<eng::Image> imgPlayerUsername;
    eng::Ref<eng::Image> imgEnemyUsername;
    eng::Ref<eng::Text> lblUsername;
    eng::Ref<eng::Text> lblEnemyUsername;
    eng::Ref<eng::CanvasGroup> canvasGroup;
    std::vector<eng::Ref<eng::RectTransform>> dots;                  // animated in this order
    std::array<eng::Ref<eng::RectTransform>, 2> vsBackgroundsPivot;  // 0 the player's half, 1 the opponent's
    float searchingTime = 3.0f;                     // upper bound of the search, seconds (the lower bound is 1)
    float matchFoundTime = 2.0f;                    // from OpponentFound to the start of the match, seconds
    std::vector<const eng::Sprite*> vsRankSprites;  // versus halves, by rank
    std::array<eng::Ref<eng::Image>, 2> vsBackgrounds;
    eng::Ref<eng::RectTransform> imgVS;
    eng::Ref<eng::RectTransform> imgBackground;
    eng::Ref<eng::RectTransform> searchScreen;
    std::vector<eng::Ref<eng::ParticleEffect>> linesPS;
    // Each side's rank on the versus screen: its badge and its name (0 the
    // player's, 1 the opponent's); badges by rank.
    std::vector<const eng::Sprite*> badgeSprites;
    std::array<eng::Ref<eng::Image>, 2> vsRankBadges;
    std::array<eng::Ref<eng::Text>, 2> vsRankNames;

    AIStats oppStat;
    eng::RoutineId routine = 0;  // the running SearchingAnim

    void Toggle(bool toggle);
    void SearchForOpponent();
    void OpponentFound();
    void StartGame();

    // The opponent's rank drawn for a player's rank (uniform, upper bound
    // exclusive): 0 -> 0; 1 -> 0..2; 2 -> 1..2; 3 -> 2..4; 4 -> 3..5;
    // 5 and any other value -> 4..6.
    static std::int32_t DrawOpponentRank(std::int32_t playerRank);

    // The match controller's profile, or none while no arena scene is loaded.
    static PlayerStats* Stats() { return MatchStats(); }

    static void Reflect(eng::TypeBuilder<UIMatchmaker>& t);

private:
    eng::Routine SearchingAnim();
};

}  // namespace ba
