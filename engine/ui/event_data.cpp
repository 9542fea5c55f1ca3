/*
 * Reserves room for hovered objects and tests whether an object is among them; destroyed entries
 * match nothing.
 */
#include "engine/ui/event_data.h"

namespace eng {

PointerEventData::PointerEventData(EventSystem* system) : BaseEventData(system) { hovered.reserve(16); }

bool PointerEventData::IsHovering(const GameObject* object) const {
    if (!object) return false;
    for (const Ref<GameObject>& h : hovered)
        if (h.get() == object) return true;
    return false;
}

}  // namespace eng
