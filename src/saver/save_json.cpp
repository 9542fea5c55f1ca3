#include "src/saver/save_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/utf.h"

namespace ba {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSections[] = {"bool", "byte", "short", "int", "long", "float", "string", "vector3", "array", "dictionary"};

// The double whose shortest text is the float's shortest text (0.1f -> 0.1).
Json RealToJson(double v, bool single) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (!single) return v;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

std::string CharToText(char16_t c) {
    std::uint8_t bytes[3];
    std::size_t n = eng::Utf::EncodeUnit(c, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), n);
}

template <class T>
Json ValueToJson(const T& v) {
    if constexpr (std::is_same_v<T, char16_t>) return CharToText(v);
    else if constexpr (std::is_same_v<T, eng::Decimal>) return v.ToString();
    else if constexpr (std::is_same_v<T, float>) return RealToJson(v, true);
    else if constexpr (std::is_same_v<T, double>) return RealToJson(v, false);
    else if constexpr (std::is_same_v<T, Vec3>) return Json::array({RealToJson(v.x, true), RealToJson(v.y, true), RealToJson(v.z, true)});
    else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int16_t>) return static_cast<int>(v);
    else return v;
}

template <class List>
Json ListToJson(const List& list) {
    Json out = Json::array();
    for (const auto& v : list) out.push_back(ValueToJson(static_cast<typename List::value_type>(v)));
    return out;
}

// --- reading -------------------------------------------------------------

struct Failure {
    std::string message;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw Failure{where + ": " + what}; }

double RealFromJson(const Json& j, const std::string& where) {
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<double>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
    }
    Fail(where, "expected a number");
}

float SingleFromJson(const Json& j, const std::string& where) {
    double v = RealFromJson(j, where);
    if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        Fail(where, "out of range for a 32-bit real");
    return static_cast<float>(v);
}

template <class T>
T IntegerFromJson(const Json& j, const std::string& where) {
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(u);
        } else {
            auto s = j.get<std::int64_t>();
            if (s >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                (s < 0 || static_cast<std::uint64_t>(s) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                return static_cast<T>(s);
        }
        Fail(where, "integer out of range");
    }
    Fail(where, "expected an integer");
}

template <class T>
T ValueFromJson(const Json& j, const std::string& where) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) Fail(where, "expected true or false");
        return j.get<bool>();
    } else if constexpr (std::is_same_v<T, char16_t>) {
        if (!j.is_string()) Fail(where, "expected a one-character text");
        const auto& s = j.get_ref<const std::string&>();
        char16_t c = 0;
        std::size_t used = eng::Utf::DecodeUnit({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}, c);
        if (used == 0 || used != s.size()) Fail(where, "expected exactly one character (one UTF-16 unit)");
        return c;
    } else if constexpr (std::is_same_v<T, eng::Decimal>) {
        std::optional<eng::Decimal> d;
        if (j.is_string()) d = eng::Decimal::Parse(j.get_ref<const std::string&>());
        else if (j.is_number_integer()) d = eng::Decimal::Parse(j.dump());
        if (!d) Fail(where, "expected a decimal number as text, e.g. \"-12.50\"");
        return *d;
    } else if constexpr (std::is_same_v<T, float>) {
        return SingleFromJson(j, where);
    } else if constexpr (std::is_same_v<T, double>) {
        return RealFromJson(j, where);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) Fail(where, "expected a text");
        return j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vec3>) {
        if (!j.is_array() || j.size() != 3) Fail(where, "expected [x, y, z]");
        return Vec3(SingleFromJson(j[0], where), SingleFromJson(j[1], where), SingleFromJson(j[2], where));
    } else {
        return IntegerFromJson<T>(j, where);
    }
}

const Json& ObjectMember(const Json& j, const char* name, const std::string& where) {
    auto it = j.find(name);
    if (it == j.end()) Fail(where, std::string("missing \"") + name + "\"");
    return *it;
}

template <std::size_t I = 0>
ValueList ListFromJson(std::size_t kind, const Json& values, const std::string& where) {
    if constexpr (I + 1 < std::variant_size_v<ValueList>)
        if (kind != I) return ListFromJson<I + 1>(kind, values, where);
    using Vec = std::variant_alternative_t<I, ValueList>;
    if (!values.is_array()) Fail(where, "\"values\" must be an array");
    Vec out;
    for (std::size_t i = 0; i < values.size(); ++i)
        out.push_back(ValueFromJson<typename Vec::value_type>(values[i], where + "[" + std::to_string(i) + "]"));
    return ValueList(std::in_place_index<I>, std::move(out));
}

ElementKind KindOf(const Json& entry, const std::string& where) {
    const Json& t = ObjectMember(entry, "type", where);
    if (!t.is_string()) Fail(where, "\"type\" must be a kind tag such as \"System.Int32\"");
    auto kind = KindFromTag(t.get_ref<const std::string&>());
    if (!kind) Fail(where, "unknown kind tag \"" + t.get<std::string>() + "\"");
    return *kind;
}

template <class V>
void ReadSection(const Json& root, const char* name, OrderedMap<V>& map) {
    auto it = root.find(name);
    if (it == root.end()) return;
    if (!it->is_object()) Fail(name, "must be an object from key to value");
    for (const auto& [key, value] : it->items()) {
        std::string where = std::string(name) + "." + key;
        V v;
        if constexpr (std::is_same_v<V, ArrayWrapper>) {
            if (!value.is_object()) Fail(where, "expected {\"type\": ..., \"values\": [...]}");
            ValueList list = ListFromJson(static_cast<std::size_t>(KindOf(value, where)), ObjectMember(value, "values", where), where);
            v = std::visit([](auto& l) {
                using T = typename std::decay_t<decltype(l)>::value_type;
                return ArrayWrapper::Of<T>(std::make_shared<std::vector<T>>(std::move(l)));
            }, list);
        } else if constexpr (std::is_same_v<V, DictionaryWrapper>) {
            if (!value.is_object()) Fail(where, "expected {\"type\": ..., \"keys\": [...], \"values\": [...]}");
            ElementKind kind = KindOf(value, where);
            const Json& keys = ObjectMember(value, "keys", where);
            if (!keys.is_array()) Fail(where, "\"keys\" must be an array of texts");
            OrderedMap<bool> seen;
            for (const Json& k : keys) {
                if (!k.is_string()) Fail(where, "\"keys\" must be an array of texts");
                if (!seen.TryAdd(k.get<std::string>(), true)) Fail(where, "key \"" + k.get<std::string>() + "\" appears twice");
                v.keys.push_back(k.get<std::string>());
            }
            v.values = ListFromJson(static_cast<std::size_t>(kind), ObjectMember(value, "values", where), where);
            if (std::visit([](const auto& l) { return l.size(); }, v.values) != v.keys.size())
                Fail(where, "\"keys\" and \"values\" differ in length");
        } else {
            v = ValueFromJson<V>(value, where);
        }
        if (!map.TryAdd(key, std::move(v))) Fail(where, "key appears twice");
    }
}

}  // namespace

Json StoreToJson(const DataSave& s) {
    Json out = Json::object();
    for (const char* name : kSections) out[name] = Json::object();
    auto put = [&](const char* name, const auto& map) {
        Json& section = out[name];
        for (const auto& [k, v] : map) section[k] = ValueToJson(v);
    };
    put("bool", s.boolSave);
    put("byte", s.byteSave);
    put("short", s.shortSave);
    put("int", s.intSave);
    put("long", s.longSave);
    put("float", s.floatSave);
    put("string", s.stringSave);
    put("vector3", s.vector3Save);
    for (const auto& [k, w] : s.arraySave)
        out["array"][k] = Json{{"type", KindTag(w.type())}, {"values", std::visit([](const auto& l) { return ListToJson(*l); }, w.array)}};
    for (const auto& [k, d] : s.dictionarySave)
        out["dictionary"][k] = Json{{"type", KindTag(d.dictionaryType())},
                                    {"keys", d.keys},
                                    {"values", std::visit([](const auto& l) { return ListToJson(l); }, d.values)}};
    return out;
}

bool StoreFromJson(const Json& json, DataSave& store, std::string& error) {
    try {
        if (!json.is_object()) Fail("save", "expected one JSON object");
        for (const auto& [name, value] : json.items()) {
            bool known = false;
            for (const char* s : kSections) known = known || name == s;
            if (!known) Fail(name, "unknown member (expected bool, byte, short, int, long, float, string, vector3, array, dictionary)");
        }
        DataSave s;
        ReadSection(json, "bool", s.boolSave);
        ReadSection(json, "byte", s.byteSave);
        ReadSection(json, "short", s.shortSave);
        ReadSection(json, "int", s.intSave);
        ReadSection(json, "long", s.longSave);
        ReadSection(json, "float", s.floatSave);
        ReadSection(json, "string", s.stringSave);
        ReadSection(json, "vector3", s.vector3Save);
        ReadSection(json, "array", s.arraySave);
        ReadSection(json, "dictionary", s.dictionarySave);
        store = std::move(s);
        return true;
    } catch (const Failure& f) {
        error = f.message;
        return false;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace ba
