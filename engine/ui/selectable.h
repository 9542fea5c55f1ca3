#pragma once
// Base of the controls a pointer can press: an interactable flag (combined
// with the CanvasGroups above it), the pressed/highlighted state, and a
// colour tint of its target graphic per state, applied at once.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/event_handlers.h"

namespace eng {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Own flag, enabled and active, and every CanvasGroup above allows interaction.
    bool IsInteractable() const;

    Graphic* targetGraphic() const { return target_.get(); }
    void SetTargetGraphic(Graphic* g);  // defaults to a graphic on the same object
    Transition transition() const { return transition_; }
    void SetTransition(Transition t) {
        transition_ = t;
        ApplyState();
    }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c) {
        colors_ = c;
        ApplyState();
    }

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return hasSelection_; }

    // Makes this the event system's current selection.
    void Select();
    // Drops the pressed, highlighted and selected looks at once.
    void InstantClearState();
    // Tints the target for the state of the moment (after a group above
    // changed whether it may be used).
    void RefreshState() { ApplyState(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Re-applies the tint of the current state to the target graphic.
    void ApplyState();

    bool interactable_ = true;
    Ref<Graphic> target_;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_{};
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace eng
