/*
 * Writes a setting's state into the UI elements passed in, and flips the stored control mode; a
 * display changes only when its Show function is called again.
 */
#include "src/progression/setting_toggles.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ba {

// Plate and label may each be null, and the other is still updated.
void ShowToggle(eng::Image* plate, eng::Text* label, std::string_view what, bool on) {
    if (plate) plate->SetColor(on ? kToggleOnPlate : kToggleOffPlate);
    if (!label) return;
    label->SetText(std::string(what) + (on ? ": ON" : ": OFF"));
    label->SetColor(on ? eng::Color::White() : eng::Color{0.62f, 0.64f, 0.7f, 1});
}

void ShowControls(eng::Text* label, ControlMode mode) {
    if (label) label->SetText(std::string("CONTROLS: ") + ControlModeLabel(mode));
}

void SwitchControls() {
    GameSettings::SetControls(GameSettings::Controls() == ControlMode::Glide ? ControlMode::Follow
                                                                             : ControlMode::Glide);
}

}  // namespace ba
