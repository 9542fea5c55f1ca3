#pragma once
// The UI event system: each frame it raycasts the pointer and every touch
// against the UI and sends enter/exit, down/up/click, potential-drag,
// begin-drag/drag/end-drag and scroll events to the handlers of
// event_handlers.h; it keeps the current selection.
//
// It runs in the engine's EarlyUpdate frame hook (after input is sampled,
// before any component's Update), so components see this frame's events
// done. While there are touches, touches are processed (pointer id = finger
// id) and the mouse is not; otherwise the mouse's primary button (pointer
// id -1). Only the current event system of the engine (the most recently
// enabled one) processes input.
//
// Clicks: up over the object that took the down (its click handler), when
// no drag was taken by a different object in between. A drag begins once the
// pointer moved pixelDragThreshold pixels from the press point.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/input_types.h"
#include "engine/ui/event_data.h"

namespace eng {

class EventSystem final : public Component {
public:
    EventSystem();
    ~EventSystem() override;

    // The current event system, or none.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Sends OnDeselect to the old selection and OnSelect to the new one. A
    // change asked for by one of those handlers is carried out right after.
    void SetSelectedGameObject(GameObject* object);
    bool alreadySelecting() const { return selecting_; }

    int pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    // Whether the pointer (-1: the mouse; a finger id: that touch) was over a
    // UI raycast target at the last processing. While touches drive the
    // mouse, -1 answers for the first touch.
    bool IsPointerOverGameObject(int pointerId = kMouseLeftPointerId) const;

    // Raycast at eventData.position; results cleared and filled topmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    // The processing state of a pointer (its data of the last frame), or none.
    const PointerEventData* GetPointerData(int pointerId) const;

    // One processing pass; the frame hook calls it once per frame.
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct PointerState {
        bool inUse = false;
        bool pressed = false;
        PointerEventData data;
    };
    PointerState* State(int pointerId, bool create);
    void ProcessTouches();
    void ProcessMouse();
    void ProcessPress(PointerState& s, bool pressedNow, bool releasedNow);
    void ProcessMove(PointerState& s);
    void ProcessDrag(PointerState& s);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void ReleasePointer(PointerState& s);  // lifts a pointer that vanished
    void DeselectIfSelectionChanged(GameObject* pressed, BaseEventData& data);
    void Raycast(PointerEventData& data);

    std::array<PointerState, kMaxTouches + 1> pointers_;
    std::vector<RaycastResult> hits_;
    Ref<GameObject> selected_;
    Ref<GameObject> pendingSelection_;
    bool hasPending_ = false;
    BaseEventData baseData_;
    bool selecting_ = false;
    int mouseStandIn_ = kMouseLeftPointerId;  // pointer that stands for the mouse this frame
    int dragThreshold_ = 10;
};

}  // namespace eng
