#pragma once
// In-place ascending quicksorts over a range of a list or an array.
//
// left and right are inclusive indices; sort a whole sequence of n elements
// with left = 0, right = n - 1. left >= right leaves the range untouched.
// Any std::vector, std::array, C array or std::span works.
//
// Keys: the values themselves, or IQuickSortCompatible::GetValue() (called
// afresh for every comparison). The split keeps equal keys on both sides and
// puts the pivot in its final place, so repeated values come out fully
// ascending and an input of one repeated value sorts in n log n time.
// The pivot is the median of the range's first, middle and last elements,
// moved to the front: presorted input stays n log n, and the smaller side is
// sorted first with the larger one looped on, so the stack stays shallow.
//
// Indices outside the sequence and absent objects are caller errors: they
// log an error and leave the sequence unchanged.
// NaN keys never hang or step outside the range; their order is unspecified.
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/log.h"

namespace ba {

// Objects take part in sorting through the 32-bit key they answer.
class IQuickSortCompatible {
public:
    virtual ~IQuickSortCompatible() = default;
    virtual std::int32_t GetValue() const = 0;
};

namespace SortMethods::detail {

template <class E>
struct KeyOf;
template <class E>
    requires std::is_arithmetic_v<E>
struct KeyOf<E> {
    static E Get(E e) { return e; }
    static bool Present(E) { return true; }
};
template <class E>
    requires std::derived_from<E, IQuickSortCompatible>
struct KeyOf<E*> {
    static std::int32_t Get(const E* e) { return e->GetValue(); }
    static bool Present(const E* e) { return e != nullptr; }
};
template <class E>
    requires std::derived_from<E, IQuickSortCompatible>
struct KeyOf<E> {
    static std::int32_t Get(const E& e) { return e.GetValue(); }
    static bool Present(const E&) { return true; }
};

inline constexpr int kSmallRange = 16;

template <class E>
auto Key(const E& e) { return KeyOf<E>::Get(e); }

template <class E>
void InsertionSort(E* a, int lo, int hi) {
    for (int i = lo + 1; i <= hi; ++i)
        for (int j = i; j > lo && Key(a[j]) < Key(a[j - 1]); --j) std::swap(a[j], a[j - 1]);
}

// Moves the median of first, middle and last to a[lo].
template <class E>
void MedianToFront(E* a, int lo, int hi) {
    const int mid = lo + (hi - lo) / 2;
    if (Key(a[mid]) < Key(a[lo])) std::swap(a[mid], a[lo]);
    if (Key(a[hi]) < Key(a[lo])) std::swap(a[hi], a[lo]);
    if (Key(a[hi]) < Key(a[mid])) std::swap(a[hi], a[mid]);
    std::swap(a[lo], a[mid]);
}

// Pivot a[lo]; both scans stop on keys equal to it and swap them, so ties
// move on instead of stalling. Answers p with a[p] the pivot, nothing
// greater before p and nothing smaller after it.
template <class E>
int Partition(E* a, int lo, int hi) {
    const auto pivot = Key(a[lo]);
    int i = lo, j = hi + 1;
    for (;;) {
        do { ++i; } while (i < hi && Key(a[i]) < pivot);
        do { --j; } while (j > lo && pivot < Key(a[j]));
        if (i >= j) break;
        std::swap(a[i], a[j]);
    }
    std::swap(a[lo], a[j]);
    return j;
}

template <class E>
void Sort(E* a, int left, int right) {
    while (right - left >= kSmallRange) {
        MedianToFront(a, left, right);
        const int p = Partition(a, left, right);
        if (p - left < right - p) {
            Sort(a, left, p - 1);
            left = p + 1;
        } else {
            Sort(a, p + 1, right);
            right = p - 1;
        }
    }
    if (left < right) InsertionSort(a, left, right);
}

// Any sequence as a span of dynamic extent.
template <class Sequence>
auto Span(Sequence& s) {
    auto fixed = std::span(s);
    return std::span<typename decltype(fixed)::element_type>(fixed);
}

template <class E>
void Checked(std::span<E> arr, int left, int right, const char* who) {
    if (left >= right) return;
    if (left < 0 || static_cast<std::size_t>(right) >= arr.size()) {
        eng::Log::Error(std::string(who) + ": range [" + std::to_string(left) + ", " + std::to_string(right) +
                        "] is outside a sequence of " + std::to_string(arr.size()) + " elements");
        return;
    }
    for (int i = left; i <= right; ++i)
        if (!KeyOf<E>::Present(arr[static_cast<std::size_t>(i)])) {
            eng::Log::Error(std::string(who) + ": element " + std::to_string(i) + " is absent");
            return;
        }
    Sort(arr.data(), left, right);
}

}  // namespace SortMethods::detail

namespace SortMethods {

// 64-bit reals. tolerance is accepted for callers that pass one; the split
// is exact, so values closer than it are ordered too and any tolerance
// (negative included) gives the same, fully ascending result.
template <class Sequence>
    requires std::same_as<typename decltype(std::span(std::declval<Sequence&>()))::element_type, double>
void Quick_Sort64(Sequence&& arr, int left, int right, double tolerance) {
    (void)tolerance;
    detail::Checked(detail::Span(arr), left, right, "Quick_Sort64");
}

// 32-bit reals; tolerance as for Quick_Sort64.
template <class Sequence>
    requires std::same_as<typename decltype(std::span(std::declval<Sequence&>()))::element_type, float>
void Quick_Sort32(Sequence&& arr, int left, int right, float tolerance) {
    (void)tolerance;
    detail::Checked(detail::Span(arr), left, right, "Quick_Sort32");
}

// 32-bit signed integers, or IQuickSortCompatible objects (held directly or
// by pointer) ordered by GetValue().
template <class Sequence>
    requires(std::same_as<typename decltype(std::span(std::declval<Sequence&>()))::element_type, std::int32_t> ||
             std::derived_from<std::remove_pointer_t<typename decltype(std::span(std::declval<Sequence&>()))::element_type>,
                               IQuickSortCompatible>)
void Quick_Sort(Sequence&& arr, int left, int right) {
    detail::Checked(detail::Span(arr), left, right, "Quick_Sort");
}

}  // namespace SortMethods
}  // namespace ba
