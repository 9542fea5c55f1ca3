#pragma once
// In-place ascending quicksorts over a range of a list or an array.
//
// left and right are inclusive indices; sort a whole sequence of n elements
// with left = 0, right = n - 1. left >= right leaves the range untouched.
// Any std::vector, std::array, C array or std::span works.
//
// Without allocation and n log n at worst: a pattern-defeating quicksort
// (quicksort_core.h). Repeated values come out fully ascending; sorted,
// reversed and few-valued inputs take about linear time.
//
// Keys: the values themselves, or IQuickSortCompatible::GetValue() (called
// afresh for every comparison).
//
// Indices outside the sequence and absent objects are caller errors: they
// log an error and leave the sequence unchanged.
// NaN keys never hang or step outside the range: they end up last.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/log.h"
#include "src/tools/quicksort_core.h"

namespace ba {

namespace SortMethods::detail {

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
    E* begin = arr.data() + left;
    E* end = arr.data() + right + 1;
    if constexpr (std::is_floating_point_v<E>) {
        // NaN is neither below nor above anything, which no order can place.
        end = std::partition(begin, end, [](E x) { return !std::isnan(x); });
    }
    Sort(begin, end);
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
                           IQuickSortCompatible>) void Quick_Sort(Sequence&& arr, int left, int right) {
    detail::Checked(detail::Span(arr), left, right, "Quick_Sort");
}

}  // namespace SortMethods
}  // namespace ba
