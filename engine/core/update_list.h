#pragma once
// Internal: the components one per-frame step calls (Update or LateUpdate).
// Not for game code.
//
// Only components that are enabled on an active object are listed: the
// lifecycle puts one in when it sends OnEnable and takes it out when it sends
// OnDisable (or the component goes), so a frame never visits pooled, inactive
// objects. A walk visits the listed components in the order they were added
// to their objects (the order key AddComponent gives each), which is the
// order the engine promises for Update and LateUpdate.
//
// Taking one out is constant time: its slot, stored in the component, is left
// empty. One put in waits in a short side list kept in order. Both are folded
// into the main list by one linear pass before the next walk that is not
// nested in another, so a walk never sees its main list move. During a walk,
// a component put in after the walk's position is still visited by that walk,
// one put in before it waits for the next frame, and one whose order key is
// at or past the walk's limit (made after the walk began) is not visited:
// what one walk over every component in creation order would do.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/component.h"

namespace eng {

class UpdateList {
public:
    // which: the component's slot this list keeps (one per list).
    explicit UpdateList(int which) : which_(which) {}
    UpdateList(const UpdateList&) = delete;
    UpdateList& operator=(const UpdateList&) = delete;

    void Reserve(std::size_t n) {
        items_.reserve(n);
        added_.reserve(n / 4 + 16);
    }
    bool Contains(const Component* c) const { return c->listSlot_[which_] != kNone; }
    // Puts c in (once; again after it was taken out).
    void Add(Component* c);
    // Takes c out, when it is in.
    void Remove(Component* c);
    // Components listed now.
    std::size_t size() const { return items_.size() - holes_ + added_.size() - addedHoles_; }

    // fn(Component*) for each listed component whose order key is below
    // limit, in order of the keys. fn may add and remove components.
    template <class F>
    void Walk(std::uint64_t limit, F&& fn);

private:
    static constexpr std::int32_t kNone = -1;
    // Slots of the side list are stored as -2, -3, ...
    static std::int32_t AddedSlot(std::size_t i) { return -static_cast<std::int32_t>(i) - 2; }
    static std::size_t AddedIndex(std::int32_t slot) { return static_cast<std::size_t>(-slot - 2); }

    struct Entry {
        std::uint64_t order;
        Component* c;  // null: taken out (the key stays, so the list stays in order)
    };
    // Folds the side list and the empty slots into the main list.
    void Tidy();
    std::int32_t& SlotOf(Component* c) const { return c->listSlot_[which_]; }
    const Entry* NextAdded(std::uint64_t after) const;

    int which_;
    std::vector<Entry> items_;  // in order of the keys
    std::vector<Entry> added_;  // put in since the last Tidy, in order of the keys
    std::size_t holes_ = 0, addedHoles_ = 0;
    int walking_ = 0;  // walks in progress (a component may step the engine)
};

template <class F>
void UpdateList::Walk(std::uint64_t limit, F&& fn) {
    Tidy();
    ++walking_;
    std::size_t i = 0;
    std::uint64_t last = 0;  // keys start at 1
    for (;;) {
        while (i < items_.size() && !items_[i].c) ++i;
        Entry next = i < items_.size() ? items_[i] : Entry{std::numeric_limits<std::uint64_t>::max(), nullptr};
        bool fromAdded = false;
        if (!added_.empty()) {  // put in during this walk (rare)
            const Entry* a = NextAdded(last);
            if (a && a->order < next.order) {
                next = *a;
                fromAdded = true;
            }
        }
        if (!next.c || next.order >= limit) break;
        if (!fromAdded) ++i;
        last = next.order;
        fn(next.c);
    }
    --walking_;
}

}  // namespace eng
