/*
 * Turns pointer callbacks into touched, tapped and per-frame hold events. A press over the
 * interactable button stores that pointer's id; the release of the same pointer ends the hold and
 * counts as a tap only if it is still over the button. While an id is stored, Update raises the
 * hold event.
 */
#include "src/joypad/touch_joypad_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"

namespace ba {

void TouchJoypadButton::OnPointerDown(eng::PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.IsHovering(&gameObject()) && IsInteractable()) {
        pressedByPointerId = eventData.pointerId;
        ButtonTouched();
    }
}

void TouchJoypadButton::OnPointerUp(eng::PointerEventData& eventData) {
    Selectable::OnPointerUp(eventData);
    // With two fingers down, the later press owns the id, so lifting the first one ends no hold
    // here.
    if (pressedByPointerId != eventData.pointerId) return;
    pressedByPointerId.reset();
    if (eventData.IsHovering(&gameObject()) && IsInteractable()) ButtonTapped();
}

void TouchJoypadButton::OnPointerExit(eng::PointerEventData& eventData) {
    Selectable::OnPointerExit(eventData);
    // Unless unpressedByMoveFinger is set, the hold survives the finger sliding off and ends with
    // that pointer's release.
    if (pressedByPointerId == eventData.pointerId && unpressedByMoveFinger) {
        pressedByPointerId.reset();
        InstantClearState();
    }
}

void TouchJoypadButton::OnSelect(eng::BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    eng::EventSystem* events = eng::EventSystem::current();
    if (events && events->alreadySelecting()) deselectPending_ = true;
    else DropSelection();
}

void TouchJoypadButton::DropSelection() {
    deselectPending_ = false;
    eng::EventSystem* events = eng::EventSystem::current();
    if (events && events->currentSelectedGameObject() == &gameObject()) events->SetSelectedGameObject(nullptr);
}

void TouchJoypadButton::Update() {
    if (deselectPending_) DropSelection();
    if (pressedByPointerId && IsInteractable()) ButtonRapidFire();
}

void TouchJoypadButton::OnDisable() {
    Selectable::OnDisable();
    // A button that goes away while held is no longer held.
    pressedByPointerId.reset();
}

}  // namespace ba
