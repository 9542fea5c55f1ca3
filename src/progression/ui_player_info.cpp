/*
 * Fills one HUD badge with the sprite for a rank and a clipped user name; without an image the
 * name is still set.
 */
#include "src/progression/ui_player_info.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/progression/screen_helpers.h"

namespace ba {

void UIPlayerInfo::Reflect(eng::TypeBuilder<UIPlayerInfo>& t) { t.Name("ba.UIPlayerInfo"); }

void UIPlayerInfo::ShowPlayerInfo(std::int32_t rank, std::string_view username) {
    if (rankImage) rankImage->SetSprite(RankEntry(rankSprites, rank));
    SetClippedText(lblUsername.get(), username);
}

}  // namespace ba
