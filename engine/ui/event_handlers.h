#pragma once
// Interfaces a component implements to receive UI events. The event system
// sends each event to the nearest object, from the hit object up through its
// ancestors, that has an enabled component implementing the interface, and
// calls every such component on that object.
//
//     class Knob : public eng::Component, public eng::IPointerDownHandler {
//         void OnPointerDown(eng::PointerEventData& e) override { ... }
//     };
#include "engine/ui/event_data.h"

namespace eng {

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
// Up over the object that took the down, without a drag taken by another object in between.
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// At the press, on the object that would receive the drag (to reset velocities).
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
// Once the pointer moved beyond the drag threshold while pressed.
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
struct IScrollHandler : virtual IEventSystemHandler {
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
struct ISelectHandler : virtual IEventSystemHandler {
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
struct IDeselectHandler : virtual IEventSystemHandler {
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};
// Each frame, on the selected object.
struct IUpdateSelectedHandler : virtual IEventSystemHandler {
    virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};

// Sending events by hand (tests, the joypad, the console).
namespace ExecuteEvents {

// Whether object has an enabled component (on an active object) implementing H.
template <class H>
bool CanHandle(const GameObject& object) {
    if (!object.IsAlive() || !object.activeInHierarchy()) return false;
    for (const auto& c : object.components())
        if (c->IsAlive() && c->enabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// object or its nearest ancestor that can handle H, or none.
template <class H>
GameObject* GetEventHandler(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (CanHandle<H>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Calls fn on every enabled component of object implementing H; true when any did.
// Components added by a handler are not called in this pass.
template <class H, class D, class A>
bool Execute(GameObject* object, A& data, void (H::*fn)(D&)) {
    if (!object || !object->IsAlive() || !object->activeInHierarchy()) return false;
    bool any = false;
    const std::size_t n = object->components().size();
    for (std::size_t i = 0; i < n && i < object->components().size(); ++i) {
        Component* c = object->components()[i].get();
        if (!c->IsAlive() || !c->enabled()) continue;
        if (H* h = dynamic_cast<H*>(c)) {
            (h->*fn)(data);
            any = true;
        }
    }
    return any;
}

// Execute on the nearest handler from object upward; returns that object or none.
template <class H, class D, class A>
GameObject* ExecuteHierarchy(GameObject* object, A& data, void (H::*fn)(D&)) {
    GameObject* target = GetEventHandler<H>(object);
    if (target) Execute(target, data, fn);
    return target;
}

}  // namespace ExecuteEvents
}  // namespace eng
