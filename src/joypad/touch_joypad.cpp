/*
 * Turns the pointer record that holds a joystick into a direction, and moves the socket and knob
 * to match. Take starts a hold, PlaceKnob follows the pointer during it, and Release (with an
 * event) or Reset (without) ends it. The direction is not stored here: each read asks the manager
 * for the holding record.
 */
#include "src/joypad/touch_joypad.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "src/joypad/touch_joypad_manager.h"

namespace ba {

eng::Vec2 TouchJoypad::Direction() const {
    if (!active || !manager) return {};
    const TouchData* holder = manager->FindHolder(this);
    if (!holder) return {};
    eng::Vec2 d = holder->Direction();
    // Cut per axis without rescaling: with a dead zone of 0.1, (0.05, 0.8) reads as (0, 0.8).
    if (std::fabs(d.x) < deadzone || restrictHorizontal) d.x = 0;
    if (std::fabs(d.y) < deadzone || restrictVertical) d.y = 0;
    return d;
}

bool TouchJoypad::Visible() const { return socket && socket->gameObject().activeSelf(); }

void TouchJoypad::SetVisible(bool visible) {
    if (socket) socket->gameObject().SetActive(visible);
}

std::string TouchJoypad::DebugText() const {
    if (debugText && debugText->gameObject().activeInHierarchy()) return debugText->text();
    return {};
}

void TouchJoypad::SetDebugText(const std::string& text) {
    if (debugText && debugText->gameObject().activeInHierarchy()) debugText->SetText(text);
}

eng::RectTransform* TouchJoypad::RectArea() {
    if (!rect) rect = GetComponent<eng::RectTransform>();
    return rect.get();
}

void TouchJoypad::JoypadEventUpdate() {
    const eng::Vec2 d = Direction();
    if (std::fabs(d.x) <= deadzone && std::fabs(d.y) <= deadzone) return;
    if (d.SqrLength() < 1e-10f) return;
    joypadEvent.Raise(this, d);
}

void TouchJoypad::Take(eng::Vec2 p) {
    active = true;
    SetVisible(visibleWhenActive);
    if (socket) socket->SetPosition({p.x, p.y, 0});
    JoypadStartedEvent();
    isOn = true;
}

void TouchJoypad::Release() {
    // Raised before Reset, so listeners still see the joystick active and the knob where it was
    // left.
    JoypadReleasedEvent();
    isOn = false;
    Reset();
}

void TouchJoypad::Reset() {
    active = false;
    if (socket) socket->SetAnchoredPosition(initialPosition);
    if (knob) knob->SetLocalPosition({0, 0, 0});
    SetVisible(visibleWhenInactive);
}

void TouchJoypad::PlaceKnob(eng::Vec2 pointInitial, eng::Vec2 pointCurrent, float radiusPixels) {
    if (!knob) return;
    const eng::Vec2 delta = pointCurrent - pointInitial;
    const float length = delta.Length();
    // With a radius of 100 and a drag of 300 pixels, the knob stops 100 pixels from the start, in
    // the drag's direction.
    const eng::Vec2 at =
        (length > 0 && length > radiusPixels) ? pointInitial + delta * (radiusPixels / length) : pointCurrent;
    knob->SetPosition({at.x, at.y, 0});
    if (restrictHorizontal || restrictVertical) {
        // The restriction applies along the socket's own axes, so it is done in local space after
        // the screen position is set.
        eng::Vec3 local = knob->localPosition();
        if (restrictHorizontal) local.x = 0;
        if (restrictVertical) local.y = 0;
        local.z = 0;
        knob->SetLocalPosition(local);
    }
}

}  // namespace ba
