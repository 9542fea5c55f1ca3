#pragma once
// Scene objects and the handles that know when their object is gone.
//
// Every GameObject and Component is an Object with a slot in its engine's
// table (objects are made with an engine current on the thread). Destroy()
// marks the slot dead at once, so every Ref to it compares as gone from that
// moment; the memory is freed at the end of the frame. Refs are checked
// against the current engine's table: without an engine they read as gone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

// Every Object's slot: alive flag and generation. Slots are reused through a
// free list; generations make stale handles fail.
struct SlotTable {
    struct Slot {
        std::uint32_t generation = 1;
        bool alive = false;
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeList;
};

namespace detail {
// The slot table of this thread's current engine, or null (kept by Engine):
// a handle's check reads it without a call.
inline thread_local const SlotTable* currentSlots = nullptr;
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t SlotIndex() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }
    // False once Destroy was called on this object or on its owner. (The
    // object's own flag: while it exists, its slot's generation is its own.)
    bool IsAlive() const { return alive_; }

    // Destroys a GameObject (with its children and components) or a single
    // Component at the end of this frame; handles see it gone at once.
    static void Destroy(Object* object);
    // Whether the object of that slot and generation is alive in the current engine.
    static bool IsAlive(std::uint32_t slot, std::uint32_t generation) {
        const SlotTable* t = detail::currentSlots;
        return t && slot < t->slots.size() && t->slots[slot].generation == generation && t->slots[slot].alive;
    }

protected:
    void MarkDead();
    friend class Engine;
    friend struct EngineState;
    friend class GameObject;

private:
    SlotTable* table_;  // the engine's, which outlives every object in it
    std::uint32_t slot_;
    std::uint32_t generation_;
    bool alive_ = true;  // mirrors the slot's alive flag
    virtual void RequestDestroy() = 0;
};

// A non-owning handle: empty, or an object that may have been destroyed since.
// get() returns nullptr once the object is destroyed (the engine's "cache
// empty or object destroyed" test is simply !ref).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT(google-explicit-constructor): handles stand in for pointers
        if (p) {
            ptr_ = p;
            slot_ = p->SlotIndex();
            gen_ = p->Generation();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return (ptr_ && Object::IsAlive(slot_, gen_)) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void Reset() { ptr_ = nullptr; }

private:
    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0, gen_ = 0;
};

}  // namespace eng
