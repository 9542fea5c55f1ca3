#pragma once
// How a settings control shows its state: an on/off toggle's plate is lit in
// the accent colour while on and dark while off (its label dimmed), so that
// ON is the brighter one whatever the pointer did to it; the Controls choice
// has a neutral plate and names the mode.
#include <string_view>

#include "engine/core/math.h"
#include "src/profile/game_settings.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace ba {

inline constexpr eng::Color kToggleOnPlate{0.16f, 0.62f, 0.36f, 1};
inline constexpr eng::Color kToggleOffPlate{0.14f, 0.15f, 0.19f, 1};

// "SOUND: ON" on a lit plate, or "SOUND: OFF" on a dark one.
void ShowToggle(eng::Image* plate, eng::Text* label, std::string_view what, bool on);
// "CONTROLS: GLIDE" / "CONTROLS: FOLLOW FINGER".
void ShowControls(eng::Text* label, ControlMode mode);
// The other mode, stored.
void SwitchControls();

}  // namespace ba
