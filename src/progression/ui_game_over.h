#pragma once
// The game-over screen: a victory or defeat canvas, the player's badge, the
// experience bar of the rank held before the match with the icons of that
// rank and the next, and a rank-up effect that recolours the bar and the
// victory background once the bar fills.
//
// Timing after the match controller's OnGameOver: presentation at 0.8 s, the
// bar's tween from 1.0 s to 1.25 s, the rank-up effect from the first frame
// the bar reaches 0.98, 0.25 s late.
//
// The numbers of the result are spelt out: "+N XP" and the experience held
// against the requirement, the rank's name (the designer's, from the
// progression table), a RANK UP banner when the rank rose, a line that says
// a defeat earns nothing. At the top of the table the bar shows full in the
// rank's colour and reads TOP RANK: no burst, as nothing rises.
//
// Below the bar the screen says why the match ended (whose units broke into
// whose base, how often) and what happened in it: units lost and destroyed,
// nukes fired, the time. After a rank-up the bar stays full, and the line
// beside it turns to the way ahead: the experience toward the next rank.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/render/texture.h"
#include "engine/ui/gradient.h"
#include "src/match/match_tally.h"
#include "src/progression/screen_helpers.h"

namespace eng {
class CanvasGroup;
class Image;
class ParticleEffect;
class RectTransform;
class Text;
}  // namespace eng

namespace ba {

class UIGameOver : public eng::Component {
public:
    // Scene-configured.
    eng::Ref<eng::CanvasGroup> victoryCanvas;
    eng::Ref<eng::CanvasGroup> defeatCanvas;
    eng::Ref<eng::UIGradient> victoryBackground;
    std::vector<eng::Gradient> rankGradientColors;  // by rank; at least as many keys as the background's
    eng::Ref<eng::ParticleEffect> victoryPS;
    eng::Ref<eng::ParticleEffect> defeatPS;
    eng::Ref<eng::ParticleEffect> rankUpPS;
    std::vector<const eng::Sprite*> rankSprites;  // badge, by rank
    std::vector<const eng::Sprite*> rankIcons;    // bar-end icons, by rank
    eng::Ref<eng::Image> imgUsername;
    eng::Ref<eng::Image> imgXPBar;
    std::array<eng::Ref<eng::Image>, 2> imgRanksIcons;  // 0 the rank held, 1 the next
    eng::Ref<eng::Text> lblUsername;
    eng::Ref<eng::RectTransform> victoryTitle;
    eng::Ref<eng::RectTransform> defeatTitle;
    eng::Ref<eng::RectTransform> btnRestart;
    eng::Ref<eng::RectTransform> xpBar;
    std::array<eng::Ref<eng::RectTransform>, 2> crossLines;
    std::vector<eng::Color> fillColor;            // bar colour, by rank
    eng::Ref<eng::Text> lblRank;                  // the rank's name, in its colour
    eng::Ref<eng::Text> lblXPGain;                // "+10 XP"
    eng::Ref<eng::Text> lblProgress;              // "30 / 50 XP", or TOP RANK
    eng::Ref<eng::RectTransform> rankUpBanner;    // RANK UP, popped in at a rank-up
    eng::Ref<eng::Text> lblDefeat;                // shown at a defeat
    eng::Ref<eng::Image> imgRankEmblem;           // the rank's emblem on the badge; the rank-up burst circles it
    std::vector<const eng::Sprite*> rankEmblems;  // by rank
    eng::Ref<eng::Text> lblWhy;                   // why the match ended
    eng::Ref<eng::Text> lblStats;                 // units lost and destroyed, nukes, time

    bool onRankUp = false;     // the rank-up burst has been played
    bool topRank = false;      // the victory was won at the top of the table
    float fillAmmount = 0.0f;  // target fill of the bar

    // loser: 0 the player's team, 1 the opponent.
    void Init(int loser);
    void RankUpEffect();

    // The match controller's profile, or none while no arena scene is loaded.
    static PlayerStats* Stats() { return MatchStats(); }

    static void Reflect(eng::TypeBuilder<UIGameOver>& t);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Present(int loser);
    void ShowNumbers(bool victory, std::int32_t rank, float requirement);
    void ShowRank(std::int32_t rank);
    void StartBar(float target);
    void ShowWhyAndTally(bool victory);
    void ShowNextRank(std::int32_t rank);

    bool subscribed_ = false;
    MatchTally tally_;  // taken at the game over: frozen units may still shoot after it
};

}  // namespace ba
