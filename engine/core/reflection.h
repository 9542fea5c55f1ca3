#pragma once
// The reflection registry: components declare their public fields and
// methods (with markers such as ConsoleField or DebugField) next to their own
// code, and types may declare public static fields. The debugger overlay, the
// console and the scene data loader (scene_data.h) all read this one registry.
//
// A type opts in with a static member function:
//     static void Reflect(eng::TypeBuilder<MyComponent>& t) {
//         t.Name("ba.MyComponent").Base<ba::CachedTransform>()
//          .Field("speed", &MyComponent::speed, eng::Marker::ConsoleField)
//          .Field("range", &MyComponent::range, eng::Marker::SceneData, eng::FieldRange::Above(0))
//          .Method("Fire", &MyComponent::Fire, eng::Marker::ConsoleFunction);
//     }
// Components are registered when first added to an object; other types with
// Registry::Ensure<T>() at start-up. A plain struct may reflect too (its own
// fields, no bases): the scene data loader fills it, and a field of such a
// struct type is read from a nested JSON object. A type whose static fields
// must be found by name before any instance exists registers at program start:
//     const eng::RegisterAtStart<SaveManager> kSaveManagerType;  // in its .cpp
//
// The registry is shared by every engine of the process: a type is described
// once, by whichever thread first needs it (registration is thread-safe), and
// its description never changes afterwards. Static fields declared with
// Static() on an EngineLocal read the current engine's value.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <ratio>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/function.h"
#include "engine/core/math.h"
#include "engine/core/owner.h"
#include "engine/core/scene_value.h"

namespace eng {

class Component;

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, Other };

namespace Marker {
inline constexpr std::uint32_t None = 0;
inline constexpr std::uint32_t ConsoleField = 1u << 0;
inline constexpr std::uint32_t ConsoleFunction = 1u << 1;
inline constexpr std::uint32_t DebugField = 1u << 2;
inline constexpr std::uint32_t SceneData = 1u << 3;  // set from scene tuning data (scene_data.h)
}  // namespace Marker

// Limits a tuning field declares; the scene data loader refuses a value
// outside them. Numbers are checked, and each number of a list; minCount is
// the fewest entries a list may have.
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;
    std::size_t minCount = 0;

    static FieldRange AtLeast(double v) { return {v, std::numeric_limits<double>::infinity(), false, 0}; }
    static FieldRange Above(double v) { return {v, std::numeric_limits<double>::infinity(), true, 0}; }
    static FieldRange Between(double lo, double hi) { return {lo, hi, false, 0}; }
    static FieldRange Entries(std::size_t n) {
        FieldRange r;
        r.minCount = n;
        return r;
    }
    FieldRange& WithEntries(std::size_t n) {
        minCount = n;
        return *this;
    }

    bool Holds(double v) const;
    // "greater than 0", "from 1 to 30", "at least 0".
    std::string Describe() const;
};

// The kinds of the core that tuning data can hold.
#define BA_SCENE_VALUE(Type)                                                    \
    template <>                                                                 \
    struct SceneValue<Type> {                                                   \
        static bool Read(const SceneJson& in, Type& out, std::string& problem); \
    }
BA_SCENE_VALUE(bool);
BA_SCENE_VALUE(int);
BA_SCENE_VALUE(float);
BA_SCENE_VALUE(std::string);
BA_SCENE_VALUE(Vec2);
BA_SCENE_VALUE(Vec3);
BA_SCENE_VALUE(Color);
BA_SCENE_VALUE(std::vector<float>);
#undef BA_SCENE_VALUE

// The range check of a value just read; kinds without numbers always pass.
bool InRange(int v, const FieldRange& r, std::string& problem);
bool InRange(float v, const FieldRange& r, std::string& problem);
bool InRange(const std::vector<float>& v, const FieldRange& r, std::string& problem);
template <class V>
bool InRange(const V&, const FieldRange&, std::string&) {
    return true;
}

struct TypeInfo;

// A value as text: "true"/"false", decimal numbers, "x,y,z", "r,g,b,a".
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Other;
    std::uint32_t markers = 0;
    // Components only (a plain struct's fields read "<object>" and never parse).
    InplaceFunction<std::string(const Component&)> get;
    // Parses text into the field; false (and the field unchanged) when it does not parse.
    InplaceFunction<bool(Component&, std::string_view)> set;

    // For the scene data loader. address: the field inside an object of the
    // declaring type. read: reads and range-checks a JSON value into the field
    // at that address (false, the field unchanged, and the reason in problem);
    // absent for kinds tuning data cannot hold. nested: the reflected struct
    // a field of struct type holds, read from a JSON object instead.
    FieldRange range;
    InplaceFunction<void*(void* self)> address;
    InplaceFunction<bool(void* field, const SceneJson& value, const FieldRange& range, std::string& problem)> read;
    const TypeInfo* nested = nullptr;
};

struct MethodInfo {
    std::string name;
    std::uint32_t markers = 0;
    InplaceFunction<void(Component&)> invoke;
};

struct StaticFieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Other;
    InplaceFunction<std::string()> get;
};

struct TypeInfo {
    std::string name;      // short name, e.g. "LevelManager"
    std::string fullName;  // with its namespace, e.g. "ba.LevelManager"
    // The name under the maker's package path, e.g. "com.Morlo.Saver.SaveManager"
    // ("ObjectPooler" for the global path); empty when it has none.
    std::string packageName;
    std::size_t index = 0;  // its place in the order of registration: a dense key for tables by type
    const TypeInfo* base = nullptr;
    // The object of this type inside a component (null for a plain struct).
    void* (*fromComponent)(Component&) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<StaticFieldInfo> statics;

    // Searches this type, then its bases.
    const MethodInfo* FindMethod(std::string_view n) const;
    const FieldInfo* FindField(std::string_view n) const;
    bool IsA(const TypeInfo& other) const;
};

std::string FormatValue(bool v);
std::string FormatValue(int v);
std::string FormatValue(float v);
std::string FormatValue(const std::string& v);
std::string FormatValue(Vec2 v);
std::string FormatValue(Vec3 v);
std::string FormatValue(Color v);
// A component held by a static field, as text: "object name (type)", or "null".
std::string DescribeComponent(const Component* component);

// The text of a static field's value: the kinds above as FormatValue writes
// them, other numbers in decimal, texts as they are, a duration with its unit
// ("12h"), a component pointer as DescribeComponent writes it, a handle or
// holder (anything with get()) as what it holds, a sequence as "[a; b]",
// anything else "<object>".
template <class V>
std::string StaticText(const V& v);

bool ParseValue(std::string_view s, bool& out);
bool ParseValue(std::string_view s, int& out);
bool ParseValue(std::string_view s, float& out);
bool ParseValue(std::string_view s, std::string& out);
bool ParseValue(std::string_view s, Vec2& out);
bool ParseValue(std::string_view s, Vec3& out);
bool ParseValue(std::string_view s, Color& out);

template <class V>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<V, bool>) return FieldKind::Bool;
    else if constexpr (std::is_same_v<V, int>) return FieldKind::Int;
    else if constexpr (std::is_same_v<V, float>) return FieldKind::Float;
    else if constexpr (std::is_same_v<V, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<V, Vec2>) return FieldKind::Vec2;
    else if constexpr (std::is_same_v<V, Vec3>) return FieldKind::Vec3;
    else if constexpr (std::is_same_v<V, Color>) return FieldKind::Color;
    else return FieldKind::Other;
}

template <class T>
class TypeBuilder;

class Registry {
public:
    template <class T>
    static TypeInfo& Ensure();
    static const TypeInfo* Find(std::type_index type);
    // By full name, or by short name when no full name matches.
    static const TypeInfo* FindByName(std::string_view name);
    // Every registered type, in the order of registration (a copy: other
    // threads may register more meanwhile).
    static std::vector<const TypeInfo*> All();

private:
    template <class T>
    static Owner<TypeInfo> Build();
    // Keeps the first description of a type and returns the one kept.
    static TypeInfo& Publish(std::type_index type, Owner<TypeInfo> info);
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    TypeBuilder& Name(const std::string& fullName) {
        info_.fullName = fullName;
        auto dot = fullName.find_last_of(".:");
        info_.name = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
        return *this;
    }
    // The maker's package path the type lives in ("" for the global path);
    // call after Name.
    TypeBuilder& Package(std::string_view path) {
        info_.packageName = path.empty() ? info_.name : std::string(path) + "." + info_.name;
        return *this;
    }
    template <class B>
    TypeBuilder& Base() {
        info_.base = &Registry::Ensure<B>();
        return *this;
    }
    template <class V>
    TypeBuilder& Field(std::string name, V T::*member, std::uint32_t markers = Marker::None, FieldRange range = {}) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = KindOf<V>();
        f.markers = markers;
        f.range = range;
        if constexpr (KindOf<V>() != FieldKind::Other && std::is_base_of_v<Component, T>) {
            f.get = [member](const Component& c) { return FormatValue(static_cast<const T&>(c).*member); };
            f.set = [member](Component& c, std::string_view s) {
                V v{};
                if (!ParseValue(s, v)) return false;
                static_cast<T&>(c).*member = v;
                return true;
            };
        } else {
            f.get = [](const Component&) { return std::string("<object>"); };
            f.set = [](Component&, std::string_view) { return false; };
        }
        f.address = [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); };
        if constexpr (SceneReadable<V>) {
            f.read = [](void* field, const SceneJson& j, const FieldRange& r, std::string& problem) {
                V v{};
                if (!SceneValue<V>::Read(j, v, problem) || !InRange(v, r, problem)) return false;
                *static_cast<V*>(field) = std::move(v);
                return true;
            };
        } else if constexpr (requires(TypeBuilder<V> & b) { V::Reflect(b); } && !std::is_base_of_v<Component, V>) {
            f.nested = &Registry::Ensure<V>();
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }
    TypeBuilder& Method(std::string name, void (T::*method)(), std::uint32_t markers = Marker::None) {
        info_.methods.push_back({std::move(name), markers, [method](Component& c) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    // A public static field, read where it lives each time it is shown: a
    // plain variable, or an EngineLocal (read in the current engine).
    template <class V>
    requires(!std::invocable<V*>) TypeBuilder& Static(std::string name, V* variable) {
        StaticFieldInfo s;
        s.name = std::move(name);
        if constexpr (requires { V::kEngineLocal; }) s.kind = KindOf<typename V::value_type>();
        else s.kind = KindOf<std::remove_cv_t<V>>();
        s.get = [variable] { return StaticText(*variable); };
        info_.statics.push_back(std::move(s));
        return *this;
    }
    // A public static field whose value a function reads (one kept in another
    // form, or reached through an accessor).
    template <class F>
    requires std::invocable<F> TypeBuilder& Static(std::string name, F read) {
        StaticFieldInfo s;
        s.name = std::move(name);
        s.kind = KindOf<std::remove_cvref_t<std::invoke_result_t<F>>>();
        s.get = [read] { return StaticText(read()); };
        info_.statics.push_back(std::move(s));
        return *this;
    }

private:
    TypeInfo& info_;
};

namespace detail {
template <class V>
concept ComponentPointer =
    std::is_pointer_v<V> && std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<V>>>;
// A handle or holder read through get(): Ref, a smart pointer, a value kept per engine.
template <class V>
concept ReadThroughGet = requires(const V& v) {
    v.get();
};
template <class V>
concept Duration = requires {
    typename V::rep;
    typename V::period;
}
&&requires(const V& v) { v.count(); };
template <class V>
concept Sequence = requires(const V& v) {
    std::begin(v);
    std::end(v);
};

template <class Period>
constexpr const char* DurationUnit() {
    if constexpr (std::is_same_v<Period, std::ratio<3600>>) return "h";
    else if constexpr (std::is_same_v<Period, std::ratio<60>>) return "min";
    else if constexpr (std::is_same_v<Period, std::ratio<1>>) return "s";
    else if constexpr (std::is_same_v<Period, std::milli>) return "ms";
    else return " ticks";
}
}  // namespace detail

template <class V>
std::string StaticText(const V& v) {
    using T = std::remove_cv_t<V>;
    if constexpr (KindOf<T>() != FieldKind::Other) {
        return FormatValue(v);
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        return v ? std::string(v) : std::string("null");
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<long long>(v));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) return std::to_string(static_cast<long long>(v));
        else return std::to_string(static_cast<unsigned long long>(v));
    } else if constexpr (std::is_floating_point_v<T>) {
        return FormatValue(static_cast<float>(v));
    } else if constexpr (detail::Duration<T>) {
        return std::to_string(static_cast<long long>(v.count())) + detail::DurationUnit<typename T::period>();
    } else if constexpr (detail::ComponentPointer<T>) {
        return DescribeComponent(v);
    } else if constexpr (detail::ReadThroughGet<T>) {
        return StaticText(v.get());
    } else if constexpr (detail::Sequence<T>) {
        std::string out = "[";
        for (const auto& e : v) {
            if (out.size() > 1) out += "; ";
            out += StaticText(e);
        }
        return out + "]";
    } else {
        return "<object>";
    }
}

template <class T>
concept SelfReflecting = requires(TypeBuilder<T>& b) {
    T::Reflect(b);
};

template <class T>
Owner<TypeInfo> Registry::Build() {
    auto info = MakeOwner<TypeInfo>();
    if constexpr (std::is_base_of_v<Component, T>)
        info->fromComponent = [](Component& c) -> void* { return static_cast<T*>(&c); };
    TypeBuilder<T> b(*info);
    if constexpr (SelfReflecting<T>) T::Reflect(b);
    if (info->fullName.empty()) b.Name(typeid(T).name());
    return info;
}

template <class T>
TypeInfo& Registry::Ensure() {
    // Built outside the registry's lock (a base type registers itself on the
    // way) and published whole; the function-local static makes other threads
    // wait for it.
    static TypeInfo& info = Publish(std::type_index(typeid(T)), Build<T>());
    return info;
}

// Registers T when the program starts (declare one at namespace scope in T's
// own source file, which every program that uses T links).
template <class T>
struct RegisterAtStart {
    RegisterAtStart() { Registry::Ensure<T>(); }
};

}  // namespace eng
