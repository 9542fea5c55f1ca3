/*
 * Keeps components sorted by order in a main list, while new ones wait in a sorted side list until
 * Tidy merges them. Each listed component's slot tells its list and position, so Remove can blank
 * the entry without a search. Blanking instead of erasing keeps main list positions still until
 * Tidy runs with no walk in progress.
 */
#include "engine/core/update_list.h"

#include <algorithm>

namespace eng {

void UpdateList::Add(Component* c) {
    if (Contains(c)) return;
    const Entry e{c->order_, c};
    // Mostly the newest components (appended); a re-enabled one goes to its place.
    auto at = std::upper_bound(added_.begin(), added_.end(), e.order,
                               [](std::uint64_t o, const Entry& x) { return o < x.order; });
    const std::size_t first = static_cast<std::size_t>(at - added_.begin());
    added_.insert(at, e);
    // Entries from the insertion point on have moved by one, so their components need new slots.
    for (std::size_t k = first; k < added_.size(); ++k)
        if (added_[k].c) SlotOf(added_[k].c) = AddedSlot(k);
}

void UpdateList::Remove(Component* c) {
    std::int32_t& slot = SlotOf(c);
    if (slot == kNone) return;
    if (slot >= 0) {
        items_[static_cast<std::size_t>(slot)].c = nullptr;
        ++holes_;
    } else {
        // The blanked entry keeps its order, so the binary searches in Add and NextAdded still
        // work.
        added_[AddedIndex(slot)].c = nullptr;
        ++addedHoles_;
    }
    slot = kNone;
}

const UpdateList::Entry* UpdateList::NextAdded(std::uint64_t after) const {
    auto it = std::upper_bound(added_.begin(), added_.end(), after,
                               [](std::uint64_t o, const Entry& x) { return o < x.order; });
    while (it != added_.end() && !it->c) ++it;
    return it == added_.end() ? nullptr : &*it;
}

void UpdateList::Tidy() {
    if (walking_ > 0 || (holes_ == 0 && added_.empty())) return;
    // Close the gaps, keeping the order.
    std::size_t first = items_.size();  // first position whose entry changed
    std::size_t w = 0;
    for (std::size_t r = 0; r < items_.size(); ++r) {
        if (!items_[r].c) continue;
        if (w != r) {
            items_[w] = items_[r];
            first = std::min(first, w);
        }
        ++w;
    }
    items_.resize(w);
    first = std::min(first, w);
    // Merge the side list in from the back.
    const std::size_t adding = added_.size() - addedHoles_;
    if (adding > 0) {
        items_.resize(w + adding);
        // Filling from the back needs no second buffer. With orders 1, 4 and an added 3, the 4
        // moves to position 2, the 3 lands at 1 and the 1 stays, so only slots from 1 on are
        // rewritten.
        std::size_t i = w, k = w + adding, j = added_.size();
        while (j > 0) {
            const Entry& a = added_[j - 1];
            if (!a.c) {
                --j;
            } else if (i > 0 && items_[i - 1].order > a.order) {
                items_[--k] = items_[--i];
            } else {
                items_[--k] = a;
                --j;
            }
        }
        first = std::min(first, i);
    }
    for (std::size_t p = first; p < items_.size(); ++p) SlotOf(items_[p].c) = static_cast<std::int32_t>(p);
    added_.clear();
    holes_ = addedHoles_ = 0;
}

}  // namespace eng
