#pragma once
// One HUD badge: the rank sprite and the user name of a player.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/render/texture.h"
#include "src/profile/player_stats.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace ba {

class UIPlayerInfo : public eng::Component {
public:
    // Scene-configured.
    std::vector<const eng::Sprite*> rankSprites;  // indexed by rank
    eng::Ref<eng::Image> rankImage;
    eng::Ref<eng::Text> lblUsername;

    void ShowPlayerInfo(std::int32_t rank, std::string_view username);
    void ShowPlayerInfo(const AIStats& oppStats) { ShowPlayerInfo(oppStats.rank, oppStats.name); }

    static void Reflect(eng::TypeBuilder<UIPlayerInfo>& t);
};

}  // namespace ba
