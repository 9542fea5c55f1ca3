#pragma once
// A button of the touch joypad: touch-down, tap and a per-frame hold signal,
// on top of the selectable control's own press handling. It never stays the
// UI's selection.
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/reflection.h"
#include "engine/ui/selectable.h"

namespace ba {

class TouchJoypadButton : public eng::Selectable {
public:
    // Raise the event (an event without listeners does nothing).
    void ButtonTapped() { buttonTappedEvent.Raise(this); }
    void ButtonTouched() { buttonTouchedEvent.Raise(this); }
    void ButtonRapidFire() { buttonRapidFireEvent.Raise(this); }

    void OnPointerDown(eng::PointerEventData& eventData) override;
    void OnPointerUp(eng::PointerEventData& eventData) override;
    void OnPointerExit(eng::PointerEventData& eventData) override;
    // Clears the UI's selection when it is this button. While the selection
    // change is still being sent it cannot be changed, so it is cleared on
    // this button's next Update instead.
    void OnSelect(eng::BaseEventData& eventData) override;

    eng::Event<TouchJoypadButton*> buttonTappedEvent;
    eng::Event<TouchJoypadButton*> buttonTouchedEvent;
    eng::Event<TouchJoypadButton*> buttonRapidFireEvent;  // every frame while held

    std::string buttonName;
    std::optional<int> pressedByPointerId;
    bool unpressedByMoveFinger = false;

    static void Reflect(eng::TypeBuilder<TouchJoypadButton>& t) {
        t.Name("ba.TouchJoypadButton")
            .Field("buttonName", &TouchJoypadButton::buttonName, eng::Marker::SceneData)
            .Field("unpressedByMoveFinger", &TouchJoypadButton::unpressedByMoveFinger, eng::Marker::SceneData);
    }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void DropSelection();
    bool deselectPending_ = false;
};

}  // namespace ba
