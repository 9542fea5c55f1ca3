/*
 * Gives runtime element kinds their file tags and empty containers. A kind serves as a plain
 * index: the same number picks the tag in kTags and the alternative in ValueList and ArrayList, so
 * all of these must keep one order.
 */
#include "src/saver/save_records.h"

#include <array>

namespace ba {
namespace {
constexpr std::array<std::string_view, kElementKindCount> kTags = {
    "System.Boolean", "System.Char",   "System.Byte",   "System.Int16",   "System.Int32",
    "System.Int64",   "System.Single", "System.Double", "System.Decimal", "System.String"};

// Turns a runtime index into a compile-time alternative: kind 2 passes I = 0 and 1 and stops at 2.
// The last alternative ends the recursion untested, so a larger kind lands there.
template <std::size_t I = 0>
ValueList EmptyValues(std::size_t kind) {
    if constexpr (I + 1 < std::variant_size_v<ValueList>)
        if (kind != I) return EmptyValues<I + 1>(kind);
    return ValueList(std::in_place_index<I>);
}

template <std::size_t I = 0>
ArrayList EmptyArray(std::size_t kind) {
    if constexpr (I + 1 < std::variant_size_v<ArrayList>)
        if (kind != I) return EmptyArray<I + 1>(kind);
    using List = typename std::variant_alternative_t<I, ArrayList>::element_type;
    // A new list per call, so two empty wrappers share nothing.
    return ArrayList(std::in_place_index<I>, std::make_shared<List>());
}
}  // namespace

std::string_view KindTag(ElementKind kind) { return kTags[static_cast<std::size_t>(kind)]; }

std::optional<ElementKind> KindFromTag(std::string_view tag) {
    for (std::size_t i = 0; i < kTags.size(); ++i)
        if (kTags[i] == tag) return static_cast<ElementKind>(i);
    return std::nullopt;
}

std::size_t ArrayWrapper::size() const {
    return std::visit([](const auto& list) { return list->size(); }, array);
}

ArrayWrapper ArrayWrapper::Empty(ElementKind kind) { return ArrayWrapper{EmptyArray(static_cast<std::size_t>(kind))}; }

DictionaryWrapper DictionaryWrapper::Empty(ElementKind kind) {
    return DictionaryWrapper{{}, EmptyValues(static_cast<std::size_t>(kind))};
}

}  // namespace ba
