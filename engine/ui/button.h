#pragma once
// A push button: onClick is raised on a click while the button is interactable.
#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace eng {

class Button final : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // A click by code (tests, the console): raised when active and interactable.
    void Press();
};

}  // namespace eng
