/*
 * Keeps three flags (pointer inside, pointer down, selected) that pointer and selection events set
 * and clear, and derives one visual state from them and from whether the control is interactable.
 * Each handler changes its flag first and then calls ApplyState, which recomputes the state and
 * tints the target graphic. Selection itself belongs to the EventSystem: Select only requests it,
 * and hasSelection_ follows in OnSelect and OnDeselect.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace eng {

void Selectable::Awake() {
    // A graphic assigned before this point is kept.
    if (!target_) target_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(); }

void Selectable::OnDisable() { InstantClearState(); }

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    if (!on && hasSelection_) {
        // Gives up the selection only if the event system still holds this object, so another
        // control's selection is not cleared by mistake.
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* g) {
    // The old graphic would otherwise keep the tint of the last state. A null g is allowed and
    // leaves nothing to tint.
    if (Graphic* old = target_.get(); old && old != g) old->SetTint(Color::White());
    target_ = g;
    ApplyState();
}

// The order of the tests is the priority. A control that is selected, hovered and held reads
// Pressed; on release it reads Selected, and Highlighted appears only once it is deselected.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyState() {
    Graphic* g = target_.get();
    if (!g) return;
    if (transition_ != Transition::ColorTint) {
        // White removes a tint left from before the transition was switched off.
        g->SetTint(Color::White());
        return;
    }
    switch (currentSelectionState()) {
        case SelectionState::Normal: g->SetTint(colors_.normalColor); break;
        case SelectionState::Highlighted: g->SetTint(colors_.highlightedColor); break;
        case SelectionState::Pressed: g->SetTint(colors_.pressedColor); break;
        case SelectionState::Selected: g->SetTint(colors_.selectedColor); break;
        case SelectionState::Disabled: g->SetTint(colors_.disabledColor); break;
    }
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    if (!es || es->alreadySelecting()) {
        if (es) es->SetSelectedGameObject(&gameObject());  // carried out after the running change
        return;
    }
    es->SetSelectedGameObject(&gameObject());
}

void Selectable::InstantClearState() {
    pointerDown_ = false;
    pointerInside_ = false;
    hasSelection_ = false;
    ApplyState();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    // Selecting comes before the flag is set, so the last tint applied is the pressed one. The
    // flag is recorded even when the control is not interactable; the state still reads Disabled
    // then.
    if (IsInteractable()) Select();
    pointerDown_ = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    pointerDown_ = false;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    ApplyState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    ApplyState();
}

}  // namespace eng
