/*
 * Turns left clicks and presses by code into onClick, both through the checks in Press.
 */
#include "engine/ui/button.h"

namespace eng {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Raise();
}

}  // namespace eng
