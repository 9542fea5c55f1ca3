#pragma once
// The quicksort behind SortMethods: a pattern-defeating quicksort (after
// Orson Peters' pdqsort), ascending, in place, allocation-free, n log n in the
// worst case and linear on the patterns that real data has.
//
// - Ranges under 24 elements go to insertion sort.
// - Pivot: the median of first, middle and last; above 128 elements the
//   ninther (the median of three such medians).
// - Sorted runs: a range that is ascending or descending as a whole costs
//   one pass; a partition that moved nothing is followed by an insertion
//   sort of both sides that gives up after 8 moves, so nearly sorted input
//   stays near linear.
// - Many ties: when the pivot equals the element just left of the range (so
//   nothing in the range is smaller), the keys equal to it are gathered on
//   the left and never looked at again.
// - A partition that leaves a side under an eighth of the range is bad: a few
//   elements are swapped around to break the pattern, and after log2(n) bad
//   partitions the range goes to heap sort.
// - Number keys are partitioned without branches on the comparisons (after
//   Edelkamp and Weiss's BlockQuicksort): offsets of misplaced elements are
//   gathered a block of 64 at a time, then swapped in one go.
//
// Keys are the elements themselves (numbers) or IQuickSortCompatible's
// GetValue(), called for every comparison. Number keys form a strict order
// (NaN is moved out by the caller), so scans may run on until a sentinel
// that the pivot choice guarantees. GetValue() may answer differently from
// one call to the next, so object scans also stop where they meet: then the
// order may be wrong but no index leaves the range.
#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace ba {

// Objects take part in sorting through the 32-bit key they answer.
class IQuickSortCompatible {
public:
    virtual ~IQuickSortCompatible() = default;
    virtual std::int32_t GetValue() const = 0;
};

namespace SortMethods::detail {

// How an element yields its key. A plain key is the element itself, copied
// and compared with < as a strict order: its scans may run on to sentinels
// and its partitions go without branches.
template <class E>
struct KeyOf;
template <class E>
requires std::is_arithmetic_v<E>
struct KeyOf<E> {
    static constexpr bool kPlain = true;
    static E Get(E e) { return e; }
    static bool Present(E) { return true; }
};
template <class E>
requires std::derived_from<E, IQuickSortCompatible>
struct KeyOf<E*> {
    static constexpr bool kPlain = false;
    static std::int32_t Get(const E* e) { return e->GetValue(); }
    static bool Present(const E* e) { return e != nullptr; }
};
template <class E>
requires std::derived_from<E, IQuickSortCompatible>
struct KeyOf<E> {
    static constexpr bool kPlain = false;
    static std::int32_t Get(const E& e) { return e.GetValue(); }
    static bool Present(const E&) { return true; }
};

template <class E>
auto Key(const E& e) {
    return KeyOf<E>::Get(e);
}
template <class E>
bool Less(const E& a, const E& b) {
    return Key(a) < Key(b);
}

// Numbers compare consistently; GetValue() need not.
template <class E>
inline constexpr bool kTrusted = KeyOf<E>::kPlain;

inline constexpr std::ptrdiff_t kInsertionSortThreshold = 24;
inline constexpr std::ptrdiff_t kNintherThreshold = 128;
inline constexpr std::ptrdiff_t kPartialInsertionLimit = 8;
inline constexpr int kBlock = 64;

template <class E>
void InsertionSort(E* begin, E* end) {
    if (begin == end) return;
    for (E* cur = begin + 1; cur < end; ++cur) {
        if (!Less(*cur, cur[-1])) continue;
        E tmp = std::move(*cur);
        E* sift = cur;
        do {
            *sift = std::move(sift[-1]);
            --sift;
        } while (sift != begin && Less(tmp, sift[-1]));
        *sift = std::move(tmp);
    }
}

// Insertion sort of a range whose left neighbour is not greater than any of
// its elements: that neighbour stops every shift.
template <class E>
void UnguardedInsertionSort(E* begin, E* end) {
    if constexpr (!kTrusted<E>) {
        InsertionSort(begin, end);
    } else {
        if (begin == end) return;
        for (E* cur = begin + 1; cur < end; ++cur) {
            if (!(*cur < cur[-1])) continue;
            E tmp = *cur;
            E* sift = cur;
            do {
                *sift = sift[-1];
                --sift;
            } while (tmp < sift[-1]);
            *sift = tmp;
        }
    }
}

// Insertion sort that gives up once it has moved elements more than
// kPartialInsertionLimit places in all; true when the range is sorted.
template <class E>
bool PartialInsertionSort(E* begin, E* end) {
    if (begin == end) return true;
    std::ptrdiff_t moved = 0;
    for (E* cur = begin + 1; cur < end; ++cur) {
        if (Less(*cur, cur[-1])) {
            E tmp = std::move(*cur);
            E* sift = cur;
            do {
                *sift = std::move(sift[-1]);
                --sift;
            } while (sift != begin && Less(tmp, sift[-1]));
            *sift = std::move(tmp);
            moved += cur - sift;
        }
        if (moved > kPartialInsertionLimit) return false;
    }
    return true;
}

template <class E>
void Sort2(E* a, E* b) {
    if (Less(*b, *a)) std::iter_swap(a, b);
}
template <class E>
void Sort3(E* a, E* b, E* c) {
    Sort2(a, b);
    Sort2(b, c);
    Sort2(a, b);
}

template <class E>
void HeapSort(E* begin, E* end) {
    auto less = [](const E& a, const E& b) { return Less(a, b); };
    std::make_heap(begin, end, less);
    std::sort_heap(begin, end, less);
}

// Scans of the partitions. A trusted order runs on to the sentinel that the
// pivot choice or the last swap left; otherwise a scan stops where it meets
// `bound`, which gives the same split whenever the order is consistent.
template <class E, class K>
E* UpWhileBelow(E* i, E* bound, K pivot) {
    if constexpr (kTrusted<E>) {
        while (Key(*++i) < pivot) {}
    } else {
        while (++i < bound && Key(*i) < pivot) {}
    }
    return i;
}
template <class E, class K>
E* DownWhileNotBelow(E* j, E* bound, K pivot) {
    if constexpr (kTrusted<E>) {
        while (!(Key(*--j) < pivot)) {}
    } else {
        while (--j > bound && !(Key(*j) < pivot)) {}
    }
    return j;
}
template <class E, class K>
E* DownWhileAbove(E* j, E* bound, K pivot) {
    if constexpr (kTrusted<E>) {
        while (pivot < Key(*--j)) {}
    } else {
        while (--j > bound && pivot < Key(*j)) {}
    }
    return j;
}
template <class E, class K>
E* UpWhileNotAbove(E* i, E* bound, K pivot) {
    if constexpr (kTrusted<E>) {
        while (!(pivot < Key(*++i))) {}
    } else {
        while (++i < bound && !(pivot < Key(*i))) {}
    }
    return i;
}

struct Split {
    std::ptrdiff_t pivot;     // offset of the pivot's final place from begin
    bool alreadyPartitioned;  // no element had to move
};

// Pivot *begin. Keys below it go left, keys equal to or above it right;
// the pivot ends in its final place.
template <class E>
Split PartitionRight(E* begin, E* end) {
    const auto pivot = Key(*begin);
    E* first = UpWhileBelow(begin, end - 1, pivot);
    E* last = end;
    // Nothing below the pivot yet: nothing stops the scan down but first.
    if (first - 1 == begin) {
        while (first < last && !(Key(*--last) < pivot)) {}
    } else {
        last = DownWhileNotBelow(last, first, pivot);
    }
    const bool alreadyPartitioned = first >= last;
    while (first < last) {
        std::iter_swap(first, last);
        first = UpWhileBelow(first, last, pivot);
        last = DownWhileNotBelow(last, first, pivot);
    }
    E* pivotPos = first - 1;
    std::iter_swap(begin, pivotPos);
    return {pivotPos - begin, alreadyPartitioned};
}

// Swaps the elements at the gathered offsets pairwise: as a cycle of moves,
// or with plain swaps when both sides found as many (a descending range,
// where a cycle would undo itself).
template <class E>
void SwapOffsets(E* first, E* last, const unsigned char* offsetsL, const unsigned char* offsetsR, int num,
                 bool useSwaps) {
    if (useSwaps) {
        for (int i = 0; i < num; ++i) std::iter_swap(first + offsetsL[i], last - offsetsR[i]);
    } else if (num > 0) {
        E* l = first + offsetsL[0];
        E* r = last - offsetsR[0];
        E tmp = *l;
        *l = *r;
        for (int i = 1; i < num; ++i) {
            l = first + offsetsL[i];
            *r = *l;
            r = last - offsetsR[i];
            *l = *r;
        }
        *r = tmp;
    }
}

// PartitionRight for number keys: the comparisons only feed offset counts.
template <class E>
Split PartitionRightBranchless(E* begin, E* end) {
    const E pivot = *begin;
    E* first = begin;
    E* last = end;
    while (*++first < pivot) {}
    if (first - 1 == begin) {
        while (first < last && !(*--last < pivot)) {}
    } else {
        while (!(*--last < pivot)) {}
    }
    const bool alreadyPartitioned = first >= last;
    if (!alreadyPartitioned) {
        std::iter_swap(first, last);
        ++first;
        // [begin+1, first) below the pivot, [last, end) not below, between unknown.
        alignas(64) unsigned char offsetsLStore[kBlock];
        alignas(64) unsigned char offsetsRStore[kBlock];
        unsigned char* offsetsL = offsetsLStore;
        unsigned char* offsetsR = offsetsRStore;
        int numL = 0, numR = 0, startL = 0, startR = 0;
        auto fillLeft = [&](int count) {
            startL = 0;
            E* it = first;
            for (int i = 0; i < count; ++i, ++it) {
                offsetsL[numL] = static_cast<unsigned char>(i);
                numL += !(*it < pivot);
            }
        };
        auto fillRight = [&](int count) {
            startR = 0;
            E* it = last;
            for (int i = 0; i < count;) {
                offsetsR[numR] = static_cast<unsigned char>(++i);
                numR += *--it < pivot;
            }
        };
        auto exchange = [&]() {
            const int num = std::min(numL, numR);
            SwapOffsets(first, last, offsetsL + startL, offsetsR + startR, num, numL == numR);
            numL -= num;
            numR -= num;
            startL += num;
            startR += num;
        };
        // Whole blocks, unrolled by eight: the loop control no longer
        // competes with the comparisons.
        auto fillLeftBlock = [&]() {
            startL = 0;
            E* it = first;
            for (int i = 0; i < kBlock; i += 8, it += 8) {
                for (int u = 0; u < 8; ++u) {
                    offsetsL[numL] = static_cast<unsigned char>(i + u);
                    numL += !(it[u] < pivot);
                }
            }
        };
        auto fillRightBlock = [&]() {
            startR = 0;
            E* it = last;
            for (int i = 0; i < kBlock; i += 8, it -= 8) {
                for (int u = 1; u <= 8; ++u) {
                    offsetsR[numR] = static_cast<unsigned char>(i + u);
                    numR += it[-u] < pivot;
                }
            }
        };
        while (last - first > 2 * kBlock) {
            if (numL == 0) fillLeftBlock();
            if (numR == 0) fillRightBlock();
            exchange();
            if (numL == 0) first += kBlock;
            if (numR == 0) last -= kBlock;
        }
        // What is left: a pending block of one side, the rest to the other.
        int sizeL = 0, sizeR = 0;
        const int unknown = static_cast<int>(last - first) - ((numR || numL) ? kBlock : 0);
        if (numR) {
            sizeL = unknown;
            sizeR = kBlock;
        } else if (numL) {
            sizeL = kBlock;
            sizeR = unknown;
        } else {
            sizeL = unknown / 2;
            sizeR = unknown - sizeL;
        }
        if (unknown && !numL) fillLeft(sizeL);
        if (unknown && !numR) fillRight(sizeR);
        exchange();
        if (numL == 0) first += sizeL;
        if (numR == 0) last -= sizeR;
        // One side still holds misplaced elements: move them to the border.
        if (numL) {
            offsetsL += startL;
            while (numL--) std::iter_swap(first + offsetsL[numL], --last);
            first = last;
        }
        if (numR) {
            offsetsR += startR;
            while (numR--) {
                std::iter_swap(last - offsetsR[numR], first);
                ++first;
            }
            last = first;
        }
    }
    E* pivotPos = first - 1;
    std::iter_swap(begin, pivotPos);
    return {pivotPos - begin, alreadyPartitioned};
}

// Pivot *begin, which nothing in the range is below: keys equal to it go
// left, keys above it right. Answers the offset of the pivot's final place.
template <class E>
std::ptrdiff_t PartitionLeft(E* begin, E* end) {
    const auto pivot = Key(*begin);
    E* first = begin;
    E* last = DownWhileAbove(end, begin, pivot);
    if (last + 1 == end) {
        while (first < last && !(pivot < Key(*++first))) {}
    } else {
        first = UpWhileNotAbove(first, last, pivot);
    }
    while (first < last) {
        std::iter_swap(first, last);
        last = DownWhileAbove(last, first, pivot);
        first = UpWhileNotAbove(first, last, pivot);
    }
    std::iter_swap(begin, last);
    return last - begin;
}

template <class E>
void Loop(E* begin, E* end, int badAllowed, bool leftmost) {
    for (;;) {
        const std::ptrdiff_t size = end - begin;
        if (size < kInsertionSortThreshold) {
            if (leftmost) InsertionSort(begin, end);
            else UnguardedInsertionSort(begin, end);
            return;
        }
        // The pivot goes to *begin; the choice leaves a key not below it
        // further right, the sentinel of the first scan.
        const std::ptrdiff_t s2 = size / 2;
        if (size > kNintherThreshold) {
            Sort3(begin, begin + s2, end - 1);
            Sort3(begin + 1, begin + (s2 - 1), end - 2);
            Sort3(begin + 2, begin + (s2 + 1), end - 3);
            Sort3(begin + (s2 - 1), begin + s2, begin + (s2 + 1));
            std::iter_swap(begin, begin + s2);
        } else {
            Sort3(begin + s2, begin, end - 1);
        }
        // The left neighbour is the pivot of an earlier split, not above
        // anything here: a pivot equal to it means a run of ties to skip.
        if (!leftmost && !Less(begin[-1], *begin)) {
            begin += PartitionLeft(begin, end) + 1;
            continue;
        }
        Split split;
        if constexpr (kTrusted<E>) split = PartitionRightBranchless(begin, end);
        else split = PartitionRight(begin, end);
        E* pivotPos = begin + split.pivot;
        const std::ptrdiff_t sizeL = pivotPos - begin, sizeR = end - (pivotPos + 1);
        if (sizeL < size / 8 || sizeR < size / 8) {
            if (--badAllowed == 0) {
                HeapSort(begin, end);
                return;
            }
            // Break the pattern that made the split bad.
            if (sizeL >= kInsertionSortThreshold) {
                std::iter_swap(begin, begin + sizeL / 4);
                std::iter_swap(pivotPos - 1, pivotPos - sizeL / 4);
                if (sizeL > kNintherThreshold) {
                    std::iter_swap(begin + 1, begin + (sizeL / 4 + 1));
                    std::iter_swap(begin + 2, begin + (sizeL / 4 + 2));
                    std::iter_swap(pivotPos - 2, pivotPos - (sizeL / 4 + 1));
                    std::iter_swap(pivotPos - 3, pivotPos - (sizeL / 4 + 2));
                }
            }
            if (sizeR >= kInsertionSortThreshold) {
                std::iter_swap(pivotPos + 1, pivotPos + (1 + sizeR / 4));
                std::iter_swap(end - 1, end - sizeR / 4);
                if (sizeR > kNintherThreshold) {
                    std::iter_swap(pivotPos + 2, pivotPos + (2 + sizeR / 4));
                    std::iter_swap(pivotPos + 3, pivotPos + (3 + sizeR / 4));
                    std::iter_swap(end - 2, end - (1 + sizeR / 4));
                    std::iter_swap(end - 3, end - (2 + sizeR / 4));
                }
            }
        } else if (split.alreadyPartitioned && PartialInsertionSort(begin, pivotPos) &&
                   PartialInsertionSort(pivotPos + 1, end)) {
            return;  // both sides were (nearly) sorted already
        }
        Loop(begin, pivotPos, badAllowed, leftmost);
        begin = pivotPos + 1;
        leftmost = false;
    }
}

// True when [begin, end) was one ascending or descending run, now ascending.
template <class E>
bool SortedAsOneRun(E* begin, E* end) {
    E* i = begin + 1;
    while (i < end && !Less(*i, i[-1])) ++i;
    if (i == end) return true;
    if (i != begin + 1) return false;
    while (i < end && !Less(i[-1], *i)) ++i;
    if (i != end) return false;
    std::reverse(begin, end);
    return true;
}

// Sorts [begin, end) ascending by key. Number keys must not hold NaN.
template <class E>
void Sort(E* begin, E* end) {
    if (end - begin < 2 || SortedAsOneRun(begin, end)) return;
    const int badAllowed = std::bit_width(static_cast<std::size_t>(end - begin)) - 1;
    Loop(begin, end, badAllowed, true);
}

}  // namespace SortMethods::detail
}  // namespace ba
