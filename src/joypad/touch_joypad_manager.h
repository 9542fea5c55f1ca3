#pragma once
// The touch joypad: reads fingers, the mouse's left button and the axes
// "Horizontal"/"Vertical" every frame, lets them take and drive the
// joysticks, and reports each joystick's direction to its listeners.
//
// Units: a screen distance d in pixels is d / screen width * R canvas
// reference units, R = the width of the reference resolution of the
// CanvasScaler on the manager's object (without one, R = screen width: the
// canvas units are pixels). The knob travels at most joypadSocketRadius / 2
// reference units from the socket centre.
//
// Configure touchJoypads and touchJoypadButtons before the manager's object
// is first activated (or call Initialize() again after changing them).
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/single_instance.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "src/joypad/touch_data.h"
#include "src/joypad/touch_joypad.h"
#include "src/joypad/touch_joypad_button.h"

namespace ba {

class TouchJoypadManager : public eng::Component {
public:
    using TouchData = ba::TouchData;

    static constexpr int maxTouches = 5;  // finger ids 0 to 4; others are ignored
    static inline eng::EngineLocal<float> joypadSocketRadius{250.0f};
    static eng::SingleInstance<TouchJoypadManager> instance;

    // The registered manager, else the first one found in the loaded scenes, else none.
    static TouchJoypadManager* Instance();

    // Stops touches from acting as the mouse, makes fresh pointer records and
    // puts every joystick in its inactive state (initialPosition taken from its socket).
    void Initialize();
    // Lets every finger and the mouse go (joysticks silently reset), then
    // deactivates the manager's object. The axes record is left as it is.
    void Disable();
    void Enable();

    // Entry index or name (exact, first match); none when absent, past the
    // end or negative, or for an empty name.
    TouchJoypad* GetJoypad(int joypadIndex) const;
    TouchJoypad* GetJoypad(std::string_view joypadName) const;
    TouchJoypadButton* GetJoypadButton(int buttonIndex) const;
    TouchJoypadButton* GetJoypadButton(std::string_view buttonName) const;

    // The record holding joystick: fingers in order, then the mouse, then the axes.
    const TouchData* FindHolder(const TouchJoypad* joypad) const;

    // R of the units above, and the knob's travel limit in screen pixels.
    float ReferenceWidth();
    float KnobRadiusPixels();

    std::array<TouchData, maxTouches> touchData{};
    TouchData mouseData;
    TouchData controllerData;
    std::vector<eng::Ref<TouchJoypad>> touchJoypads;  // in priority order
    std::vector<eng::Ref<TouchJoypadButton>> touchJoypadButtons;
    eng::Ref<eng::Canvas> canvas;
    eng::Ref<eng::CanvasScaler> canvasScaler;

    static void Reflect(eng::TypeBuilder<TouchJoypadManager>& t) {
        t.Name("ba.TouchJoypadManager")
            .Static("maxTouches", &TouchJoypadManager::maxTouches)
            .Static("joypadSocketRadius", &TouchJoypadManager::joypadSocketRadius)
            .Static("instance", &TouchJoypadManager::instance);
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateFingers();
    void UpdateMouse();
    void UpdateAxes();
    // First inactive joystick whose area contains p goes to record.
    void TryTake(TouchData& record, eng::Vec2 p);
    // Record lets go: points cleared, its joystick released with the event.
    void LetGo(TouchData& record);
    // Record lets go silently: its joystick reset without events.
    void DropSilently(TouchData& record);
    void PlaceKnob(TouchData& record);
    static bool PointerOverUi(int pointerId);

    bool registered_ = false;
    bool warnedNoJoypad_ = false;
};

}  // namespace ba
