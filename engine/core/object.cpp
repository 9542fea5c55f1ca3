/*
 * Gives each Object a slot in the current engine's table, taking a freed slot before growing the
 * table. MarkDead clears the alive flags, and the destructor returns the slot for reuse.
 */
#include "engine/core/object.h"

#include "engine/core/engine.h"
#include "engine/core/engine_state.h"

namespace eng {

Object::Object() : table_(&Engine::Current().state().slots) {
    SlotTable& t = *table_;
    if (!t.freeList.empty()) {
        slot_ = t.freeList.back();
        t.freeList.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[slot_].alive = true;
    generation_ = t.slots[slot_].generation;
}

Object::~Object() {
    SlotTable& t = *table_;
    t.slots[slot_].alive = false;
    // Must change before the slot is reused: a handle holding generation 1 then fails against 2.
    ++t.slots[slot_].generation;
    t.freeList.push_back(slot_);
}

void Object::MarkDead() {
    alive_ = false;
    table_->slots[slot_].alive = false;
}

void Object::Destroy(Object* object) {
    // Null and already dead objects are ignored.
    if (!object || !object->IsAlive()) return;
    object->RequestDestroy();
}

}  // namespace eng
