#pragma once
// The records the save store holds: the ten element kinds that arrays and
// dictionaries may carry, the 3D vector, the array and dictionary wrappers,
// and the rows of the save front's inspection lists.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/io/decimal.h"

namespace ba {

// Order = index of the matching alternative in ValueList and ArrayList.
enum class ElementKind : std::uint8_t { Bool, Char, Byte, Int16, Int32, Int64, Single, Double, Decimal, String };
inline constexpr int kElementKindCount = 10;

// The file's kind tags ("System.Int32", ...).
std::string_view KindTag(ElementKind kind);
std::optional<ElementKind> KindFromTag(std::string_view tag);

template <class T>
struct ElementKindOf;
template <>
struct ElementKindOf<bool> {
    static constexpr ElementKind value = ElementKind::Bool;
};
template <>
struct ElementKindOf<char16_t> {
    static constexpr ElementKind value = ElementKind::Char;
};
template <>
struct ElementKindOf<std::uint8_t> {
    static constexpr ElementKind value = ElementKind::Byte;
};
template <>
struct ElementKindOf<std::int16_t> {
    static constexpr ElementKind value = ElementKind::Int16;
};
template <>
struct ElementKindOf<std::int32_t> {
    static constexpr ElementKind value = ElementKind::Int32;
};
template <>
struct ElementKindOf<std::int64_t> {
    static constexpr ElementKind value = ElementKind::Int64;
};
template <>
struct ElementKindOf<float> {
    static constexpr ElementKind value = ElementKind::Single;
};
template <>
struct ElementKindOf<double> {
    static constexpr ElementKind value = ElementKind::Double;
};
template <>
struct ElementKindOf<eng::Decimal> {
    static constexpr ElementKind value = ElementKind::Decimal;
};
template <>
struct ElementKindOf<std::string> {
    static constexpr ElementKind value = ElementKind::String;
};

// The store admits exactly the ten kinds the file carries.
template <class T>
concept SaveElement = requires {
    ElementKindOf<T>::value;
};

// An array's elements: shared with the caller that saved them.
template <class T>
using SharedList = std::shared_ptr<std::vector<T>>;
using ArrayList =
    std::variant<SharedList<bool>, SharedList<char16_t>, SharedList<std::uint8_t>, SharedList<std::int16_t>,
                 SharedList<std::int32_t>, SharedList<std::int64_t>, SharedList<float>, SharedList<double>,
                 SharedList<eng::Decimal>, SharedList<std::string>>;
// A dictionary's values: owned copies.
using ValueList =
    std::variant<std::vector<bool>, std::vector<char16_t>, std::vector<std::uint8_t>, std::vector<std::int16_t>,
                 std::vector<std::int32_t>, std::vector<std::int64_t>, std::vector<float>, std::vector<double>,
                 std::vector<eng::Decimal>, std::vector<std::string>>;

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3() = default;
    Vec3(float _x, float _y, float _z) : x(_x), y(_y), z(_z) {}
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct ArrayWrapper {
    ArrayList array;  // never holds a null list
    ElementKind type() const { return static_cast<ElementKind>(array.index()); }
    std::size_t size() const;

    template <SaveElement T>
    static ArrayWrapper Of(SharedList<T> arr) {
        if (!arr) arr = std::make_shared<std::vector<T>>();
        return ArrayWrapper{ArrayList(std::in_place_type<SharedList<T>>, std::move(arr))};
    }
    // A fresh empty list of the given kind.
    static ArrayWrapper Empty(ElementKind kind);
};

struct DictionaryWrapper {
    std::vector<std::string> keys;
    ValueList values;  // values[i] belongs to keys[i]
    ElementKind dictionaryType() const { return static_cast<ElementKind>(values.index()); }
    static DictionaryWrapper Empty(ElementKind kind);
};

struct ShowBool {
    std::string key;
    bool data = false;
};
struct ShowInt {
    std::string key;
    std::int32_t data = 0;
};
struct ShowLong {
    std::string key;
    std::int64_t data = 0;
};
struct ShowFloat {
    std::string key;
    float data = 0;
};
struct ShowString {
    std::string key;
    std::string data;
};
struct ShowVector3 {
    std::string key;
    Vec3 data;
};

}  // namespace ba
