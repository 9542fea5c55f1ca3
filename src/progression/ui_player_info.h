#pragma once
// One HUD badge: the rank sprite and the user name of a player.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/ui/sprite.h"
#include "src/progression/player_stats.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace ba {

class UIPlayerInfo : public eng::Component {
public:
    // Scene-configured.
    std::vector<eng::Sprite> rankSprites;  // indexed by rank
    eng::Ref<eng::Image> rankImage;
    eng::Ref<eng::Text> lblUsername;

    void ShowPlayerInfo(std::int32_t rank, std::string_view username);
    void ShowPlayerInfo(const AIStats& oppStats) { ShowPlayerInfo(oppStats.rank, oppStats.name); }

    static void Reflect(eng::TypeBuilder<UIPlayerInfo>& t);
};

// rankSprites[rank], or the last entry for a rank beyond the table (and
// none for a negative one), so a stored rank outside the table never reads
// past its end.
eng::Sprite SpriteForRank(const std::vector<eng::Sprite>& table, std::int32_t rank);

}  // namespace ba
