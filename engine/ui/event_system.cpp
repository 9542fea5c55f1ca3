/*
 * Turns one frame of touch or mouse input into UI events. Process picks the input source, and each
 * pointer then goes through raycast, press or release, hover and drag, in that order, with its
 * state kept in a slot of pointers_ between frames. Targets are held as handles and read again
 * after handlers run, since a handler may destroy objects. Selection is separate state shared by
 * all pointers: a press may clear it, and the selected object gets an update event at the end of
 * Process.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_raycast.h"
#include "engine/ui/ui_state.h"

namespace eng {
namespace {

std::vector<EventSystem*>& Systems() { return UiState::Get().eventSystems; }

constexpr float kDoubleClickTime = 0.3f;

// Nearest ancestor shared by both objects, counting the objects themselves: if b lies below a, the
// result is a. Null for separate trees, which makes the hover walks run up to the top.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = &a->transform(); ta; ta = ta->parent())
        for (Transform* tb = &b->transform(); tb; tb = tb->parent())
            if (ta == tb) return &ta->gameObject();
    return nullptr;
}

bool IsEnd(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

EventSystem::EventSystem() : baseData_(this) {
    for (PointerState& p : pointers_) p.data = PointerEventData(this);
    hits_.reserve(64);
}

EventSystem::~EventSystem() {
    auto& v = Systems();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

EventSystem* EventSystem::current() {
    auto& v = Systems();
    return v.empty() ? nullptr : v.back();
}

void EventSystem::OnEnable() {
    auto& v = Systems();
    // Erasing first moves a system that is already listed to the back, so current() returns the
    // one enabled last and the list holds no duplicates.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    v.push_back(this);
}

void EventSystem::OnDisable() {
    // Leaving the list before the pointers are released means handlers called below no longer see
    // this system as current().
    auto& v = Systems();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    for (PointerState& s : pointers_)
        if (s.inUse) ReleasePointer(s);
}

// Finds the slot of a pointer id, or with create claims a free one. Returns null when every slot
// is taken, and the callers then skip that pointer.
EventSystem::PointerState* EventSystem::State(int pointerId, bool create) {
    for (PointerState& s : pointers_)
        if (s.inUse && s.data.pointerId == pointerId) return &s;
    if (!create) return nullptr;
    for (PointerState& s : pointers_)
        if (!s.inUse) {
            // A freed slot still holds the data of its last pointer, so press, hover and click
            // state are cleared before it serves a new id.
            s.inUse = true;
            s.pressed = false;
            s.data.pointerId = pointerId;
            s.data.button = PointerButton::Left;
            s.data.Reset();
            s.data.eligibleForClick = false;
            s.data.dragging = false;
            s.data.clickCount = 0;
            s.data.pointerEnter.Reset();
            s.data.pointerPress.Reset();
            s.data.rawPointerPress.Reset();
            s.data.pointerDrag.Reset();
            s.data.lastPress.Reset();
            s.data.hovered.clear();
            return &s;
        }
    return nullptr;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    for (const PointerState& s : pointers_)
        if (s.inUse && s.data.pointerId == pointerId) return &s.data;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // On a touch screen the mouse is the first touch (while touches drive it).
    if (pointerId == kMouseLeftPointerId && mouseStandIn_ != kMouseLeftPointerId) pointerId = mouseStandIn_;
    const PointerEventData* d = GetPointerData(pointerId);
    return d && d->pointerEnter;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    UiRaycast::RaycastAll(eventData.position, results);
}

void EventSystem::Raycast(PointerEventData& data) {
    UiRaycast::RaycastAll(data.position, hits_);
    data.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selecting_) {
        // A handler changing the selection: done once this change completes.
        pendingSelection_ = object;
        // A separate flag is needed because a null pending object is a valid request to select
        // nothing.
        hasPending_ = true;
        return;
    }
    selecting_ = true;
    // Each round makes one change and then takes up the latest request made by its handlers. If
    // OnSelect of A asks for B, the second round deselects A and selects B. The limit of 8 stops
    // handlers that keep redirecting each other; a request left after that is dropped.
    for (int guard = 0; guard < 8; ++guard) {
        GameObject* old = selected_.get();
        if (old != object) {
            baseData_.Reset();
            if (old) ExecuteEvents::Execute(old, baseData_, &IDeselectHandler::OnDeselect);
            // Changed between the two events, so OnDeselect still sees the old object as selected
            // and OnSelect already sees the new one.
            selected_ = object;
            baseData_.Reset();
            if (object) ExecuteEvents::Execute(object, baseData_, &ISelectHandler::OnSelect);
        }
        if (!hasPending_) break;
        object = pendingSelection_.get();
        hasPending_ = false;
    }
    hasPending_ = false;
    selecting_ = false;
}

void EventSystem::DeselectIfSelectionChanged(GameObject* pressed, BaseEventData&) {
    // The selection survives a press on the selected object or on a child whose nearest select
    // handler is that object. A press anywhere else, including over nothing, clears it; selecting
    // the new object is left to handlers.
    GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(pressed);
    if (handler != selected_.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
    // An empty pointerEnter can also mean that the entered object was destroyed. Its surviving
    // ancestors are still in hovered and get their exit here, before the new chain is entered from
    // scratch.
    if (!newEnter || !data.pointerEnter) {
        for (std::size_t i = 0; i < data.hovered.size(); ++i)
            if (GameObject* h = data.hovered[i].get())
                ExecuteEvents::Execute(h, data, &IPointerExitHandler::OnPointerExit);
        data.hovered.clear();
        if (!newEnter) {
            data.pointerEnter.Reset();
            return;
        }
    }
    GameObject* oldEnter = data.pointerEnter.get();
    if (oldEnter == newEnter) return;
    // Only the branches below the shared ancestor change: moving from C in A > B > C to D in A > D
    // exits C and B, enters D, and sends A nothing.
    GameObject* common = CommonRoot(oldEnter, newEnter);
    if (oldEnter) {
        for (Transform* t = &oldEnter->transform(); t && &t->gameObject() != common; t = t->parent()) {
            GameObject* g = &t->gameObject();
            ExecuteEvents::Execute(g, data, &IPointerExitHandler::OnPointerExit);
            auto& hv = data.hovered;
            hv.erase(std::remove_if(hv.begin(), hv.end(), [g](const Ref<GameObject>& r) { return r.get() == g || !r; }),
                     hv.end());
        }
    }
    data.pointerEnter = newEnter;
    for (Transform* t = &newEnter->transform(); t && &t->gameObject() != common; t = t->parent()) {
        GameObject* g = &t->gameObject();
        ExecuteEvents::Execute(g, data, &IPointerEnterHandler::OnPointerEnter);
        // Ancestors are recorded whether or not they have an enter handler, so a later exit
        // reaches every object of the chain.
        data.hovered.push_back(g);
    }
}

void EventSystem::ProcessPress(PointerState& s, bool pressedNow, bool releasedNow) {
    PointerEventData& data = s.data;
    GameObject* over = data.pointerCurrentRaycast.gameObject;
    if (pressedNow) {
        data.Reset();
        data.eligibleForClick = true;
        // A zero delta keeps ProcessDrag, called later in the same frame, from starting a drag on
        // the press itself.
        data.delta = {};
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        DeselectIfSelectionChanged(over, data);
        // A touch has no hover before it lands, so the enter event is sent here to come before the
        // down event.
        if (data.pointerEnter.get() != over) HandleEnterExit(data, over);
        GameObject* pressed = ExecuteEvents::ExecuteHierarchy(over, data, &IPointerDownHandler::OnPointerDown);
        // Without a down handler the nearest click handler counts as pressed, so an object that
        // only handles clicks can still match at release.
        if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        float now = Time::unscaledTime();
        // Timed from press to press on the same object: presses at 1.0, 1.2 and 1.6 seconds count
        // 1, 2, 1, because the last gap of 0.4 exceeds the limit.
        if (pressed && pressed == data.lastPress.get() && now - data.clickTime < kDoubleClickTime) ++data.clickCount;
        else data.clickCount = 1;
        data.clickTime = now;
        data.pointerPress = pressed;
        data.lastPress = pressed;
        data.rawPointerPress = over;
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
        if (GameObject* drag = data.pointerDrag.get())
            ExecuteEvents::Execute(drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
        s.pressed = true;
    }
    // Not an else branch: a mouse button that went down and up within one frame runs both blocks.
    if (releasedNow && s.pressed) {
        if (GameObject* press = data.pointerPress.get())
            ExecuteEvents::Execute(press, data, &IPointerUpHandler::OnPointerUp);
        GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        // The handle is read again because the up handler may have destroyed the object. A click
        // needs the click handler under the pointer now to be the very object that took the press.
        if (GameObject* press = data.pointerPress.get(); press && press == upHandler && data.eligibleForClick)
            ExecuteEvents::Execute(press, data, &IPointerClickHandler::OnPointerClick);
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
        if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging)
            ExecuteEvents::Execute(drag, data, &IEndDragHandler::OnEndDrag);
        data.dragging = false;
        data.pointerDrag.Reset();
        s.pressed = false;
    }
}

void EventSystem::ProcessMove(PointerState& s) { HandleEnterExit(s.data, s.data.pointerCurrentRaycast.gameObject); }

void EventSystem::ProcessDrag(PointerState& s) {
    PointerEventData& data = s.data;
    GameObject* drag = data.pointerDrag.get();
    // A still pointer sends no drag events, even in the middle of a drag.
    if (!s.pressed || !drag || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        Vec2 moved = data.position - data.pressPosition;
        float t = static_cast<float>(dragThreshold_);
        // Compares squared lengths to avoid a square root: with a threshold of 10, a move of (6,
        // 8) gives 100 >= 100 and starts the drag.
        if (!data.useDragThreshold || moved.SqrLength() >= t * t) {
            ExecuteEvents::Execute(drag, data, &IBeginDragHandler::OnBeginDrag);
            data.dragging = true;
        }
    }
    if (!data.dragging) return;
    // The drag belongs to another object than the press: the press ends without a click.
    if (GameObject* press = data.pointerPress.get(); press && press != drag) {
        ExecuteEvents::Execute(press, data, &IPointerUpHandler::OnPointerUp);
        // This blocks the click at release. When one object takes both press and drag, this block
        // is skipped and the object can still be clicked.
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    // Read again since the handlers above may have destroyed the target. The frame that begins a
    // drag also sends its first OnDrag.
    if ((drag = data.pointerDrag.get())) ExecuteEvents::Execute(drag, data, &IDragHandler::OnDrag);
}

// Ends a pointer that had no regular release, such as a vanished finger or one cut off by
// OnDisable. Up, end drag and exit events are sent so that handlers can finish, but no click.
void EventSystem::ReleasePointer(PointerState& s) {
    PointerEventData& data = s.data;
    if (s.pressed) {
        if (GameObject* press = data.pointerPress.get())
            ExecuteEvents::Execute(press, data, &IPointerUpHandler::OnPointerUp);
        if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging)
            ExecuteEvents::Execute(drag, data, &IEndDragHandler::OnEndDrag);
    }
    s.pressed = false;
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.pointerDrag.Reset();
    HandleEnterExit(data, nullptr);
    s.inUse = false;
}

void EventSystem::ProcessTouches() {
    std::span<const Touch> touches = Input::touches();
    // Pointers of fingers that vanished without an end are lifted.
    for (PointerState& s : pointers_) {
        if (!s.inUse || s.data.pointerId < 0) continue;
        bool present = false;
        for (const Touch& t : touches) present = present || t.fingerId == s.data.pointerId;
        // Done before the loop below claims slots, so that a new finger can take the one freed
        // here.
        if (!present) ReleasePointer(s);
    }
    for (const Touch& t : touches) {
        if (t.fingerId < 0) continue;  // negative ids are the mouse's
        PointerState* s = State(t.fingerId, true);
        if (!s) continue;
        PointerEventData& data = s->data;
        // At Began the stored position belongs to an earlier use of the slot, so the difference
        // would be a false jump.
        data.delta = t.phase == TouchPhase::Began ? Vec2{} : t.position - data.position;
        data.position = t.position;
        data.scrollDelta = {};
        data.button = PointerButton::Left;
        Raycast(data);
        const bool pressed = t.phase == TouchPhase::Began;
        const bool released = IsEnd(t.phase);
        ProcessPress(*s, pressed, released);
        if (!released) {
            ProcessMove(*s);
            ProcessDrag(*s);
        } else {
            // A lifted finger hovers over nothing, so its objects get their exit and the slot is
            // freed in the same frame.
            HandleEnterExit(data, nullptr);
            s->inUse = false;
        }
    }
}

void EventSystem::ProcessMouse() {
    PointerState* s = State(kMouseLeftPointerId, true);
    if (!s) return;
    PointerEventData& data = s->data;
    Vec2 pos = Input::mousePosition();
    data.delta = pos - data.position;
    data.position = pos;
    data.scrollDelta = Input::mouseScrollDelta();
    data.button = PointerButton::Left;
    const bool pressed = Input::GetMouseButtonDown(0);
    const bool released = Input::GetMouseButtonUp(0);
    // A resting mouse with no button down, over nothing, has no event to
    // send: the UI is not walked. (An element that appears under a resting
    // mouse is entered when the mouse next moves.)
    const bool idle = !pressed && !released && !s->pressed && !Input::GetMouseButton(0) &&
                      data.delta.SqrLength() == 0 && data.scrollDelta.SqrLength() == 0 && !data.pointerEnter &&
                      data.hovered.empty() && !data.pointerDrag;
    if (idle) {
        data.pointerCurrentRaycast = {};  // what a walk finds over nothing
        return;
    }
    Raycast(data);
    // The release comes before the drag step, so movement in the release frame updates the
    // position but sends no further OnDrag.
    ProcessPress(*s, pressed, released);
    ProcessMove(*s);
    ProcessDrag(*s);
    if (data.scrollDelta.SqrLength() > 0) {
        GameObject* over = data.pointerCurrentRaycast.gameObject;
        ExecuteEvents::ExecuteHierarchy(over, data, &IScrollHandler::OnScroll);
    }
}

void EventSystem::Process() {
    mouseStandIn_ = kMouseLeftPointerId;
    // While any touch exists the mouse is not read, which keeps a mouse driven by touches from
    // sending the same gesture twice.
    if (Input::touchCount() > 0) {
        ProcessTouches();
        if (Input::simulateMouseWithTouches()) mouseStandIn_ = Input::touches()[0].fingerId;
    } else {
        // ProcessTouches does not run without touches, so pointers of fingers that vanished last
        // are released here.
        for (PointerState& s : pointers_)
            if (s.inUse && s.data.pointerId >= 0) ReleasePointer(s);
        if (Input::mousePresent()) ProcessMouse();
    }
    // Runs after the pointer events, so a selection made by a press this frame gets its first
    // update now.
    if (GameObject* sel = selected_.get()) {
        baseData_.Reset();
        ExecuteEvents::Execute(sel, baseData_, &IUpdateSelectedHandler::OnUpdateSelected);
    }
}

}  // namespace eng
