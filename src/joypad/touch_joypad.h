#pragma once
// A virtual joystick on a UI canvas. Its own rectangle is the touch area; a
// pointer that comes down inside it moves the socket under the pointer and
// the knob then follows within a fixed radius. The manager drives it.
//
// The touch area, socket and knob must not be UI raycast targets (images
// with raycastTarget off, or no graphic): a pointer over a raycast target
// counts as "over the UI" and takes no joystick.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace ba {

class TouchJoypadManager;

class TouchJoypad : public eng::Component {
public:
    // (0, 0) when not active; else the holding record's Direction with each
    // component below deadzone, or restricted, set to 0.
    eng::Vec2 Direction() const;

    // The socket's own active flag; false (and writes ignored) without a socket.
    bool Visible() const;
    void SetVisible(bool visible);
    // debugText's text while the label is present and active; else "" and writes do nothing.
    std::string DebugText() const;
    void SetDebugText(const std::string& text);
    // This component's own rectangle, cached on first use.
    eng::RectTransform* RectArea();

    // Raises joypadEvent(this, Direction) when it is beyond the dead zone.
    void JoypadEventUpdate();
    void JoypadStartedEvent() { joypadStarted.Raise(this); }
    void JoypadReleasedEvent() { joypadReleased.Raise(this); }

    // Register handlers with Add/AddCallback on these.
    eng::Event<TouchJoypad*, eng::Vec2> joypadEvent;
    eng::Event<TouchJoypad*> joypadStarted;
    eng::Event<TouchJoypad*> joypadReleased;

    std::string joypadName;
    bool active = false;
    eng::Ref<eng::RectTransform> rect;
    eng::Ref<eng::RectTransform> socket;
    eng::Ref<eng::RectTransform> knob;  // child of the socket
    bool visibleWhenActive = true;
    bool visibleWhenInactive = true;
    eng::Vec2 initialPosition{};  // the socket's anchored position at initialization
    eng::Ref<eng::Text> debugText;
    TouchJoypadManager* manager = nullptr;
    float deadzone = 0.1f;
    bool restrictHorizontal = false;
    bool restrictVertical = false;
    bool isOn = false;

    static void Reflect(eng::TypeBuilder<TouchJoypad>& t) {
        t.Name("ba.TouchJoypad")
            .Field("joypadName", &TouchJoypad::joypadName, eng::Marker::SceneData)
            .Field("deadzone", &TouchJoypad::deadzone, eng::Marker::SceneData)
            .Field("visibleWhenActive", &TouchJoypad::visibleWhenActive, eng::Marker::SceneData)
            .Field("visibleWhenInactive", &TouchJoypad::visibleWhenInactive, eng::Marker::SceneData)
            .Field("restrictHorizontal", &TouchJoypad::restrictHorizontal, eng::Marker::SceneData)
            .Field("restrictVertical", &TouchJoypad::restrictVertical, eng::Marker::SceneData)
            .Field("active", &TouchJoypad::active)
            .Field("isOn", &TouchJoypad::isOn);
    }

    // The manager's steps (public so the manager and tests can drive them).
    // Takes the joystick for a pointer at screen point p (socket under it, events).
    void Take(eng::Vec2 p);
    // Gives it back with the release event.
    void Release();
    // Gives it back silently: inactive, socket home, knob at its origin, inactive look.
    void Reset();
    // Knob under the pointer, no further than radiusPixels from where it began.
    void PlaceKnob(eng::Vec2 pointInitial, eng::Vec2 pointCurrent, float radiusPixels);
};

}  // namespace ba
