#include "engine/core/object.h"

#include "engine/core/log.h"

namespace eng {
namespace {

struct Slot {
    std::uint32_t generation = 1;
    bool alive = false;
};

// Slots are reused through a free list; generations make stale handles fail.
struct SlotTable {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeList;
};

SlotTable& Table() {
    static SlotTable* t = new SlotTable();  // outlives every object, even static ones
    return *t;
}

}  // namespace

Object::Object() {
    SlotTable& t = Table();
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
    SlotTable& t = Table();
    t.slots[slot_].alive = false;
    ++t.slots[slot_].generation;
    t.freeList.push_back(slot_);
}

bool Object::IsAlive() const { return IsAlive(slot_, generation_); }

bool Object::IsAlive(std::uint32_t slot, std::uint32_t generation) {
    const SlotTable& t = Table();
    return slot < t.slots.size() && t.slots[slot].generation == generation && t.slots[slot].alive;
}

void Object::MarkDead() { Table().slots[slot_].alive = false; }

void Object::Destroy(Object* object) {
    if (!object || !object->IsAlive()) return;
    object->RequestDestroy();
}

}  // namespace eng
