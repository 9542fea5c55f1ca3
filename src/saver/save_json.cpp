/*
 * Turns a store into indented JSON text and such text back into a store. Writing walks the
 * sections once and appends each value to a single string, passing the depth down for the indent.
 * Reading goes in three steps: the parser feeds an event builder that makes an ordered document,
 * the top-level names are checked, and each section is converted by the type its map holds.
 * Conversion errors are thrown as one small type and become a message at the entry point; the
 * caller's store is replaced only after the last step succeeds.
 */
#include "src/saver/save_json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/json_limits.h"
#include "engine/core/real_text.h"
#include "engine/core/utf.h"

namespace ba {
namespace {

using Json = nlohmann::ordered_json;

// ---- writing ------------------------------------------------------------------
// Straight to text: a JSON document built first would look every key up in
// its ordered objects, which is quadratic in the number of keys.

class TextWriter {
public:
    std::string out;

    void Indent(int depth) {
        out += '\n';
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
    }
    // The library's dump does the quoting and escaping. Bytes that are not valid UTF-8 come out as
    // the replacement character; with dump's default handler they would throw and end the whole
    // export.
    void Text(std::string_view s) {
        out += Json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    template <class T>
    void Integer(T v) {
        // The longest 64-bit integers take 20 characters, such as -9223372036854775808, so
        // to_chars cannot run out of room and its error code needs no check.
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, res.ptr);
    }
    template <class T>
    void Real(T v) {
        // JSON has no literals for these three, so they go out as texts. RealFromJson accepts
        // exactly these spellings, so a change here needs the same change there.
        if (std::isnan(v)) out += "\"NaN\"";
        else if (std::isinf(v)) out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        else eng::RealText::Append(out, v);
    }
    template <class T>
    void Value(const T& v, int depth) {
        // The order of the tests matters: bool and char16_t are integral types too and have to be
        // taken out before the Integer fallback. Decimals are written as texts, so a JSON reader
        // cannot round them through a binary real.
        if constexpr (std::is_same_v<T, bool>) out += v ? "true" : "false";
        else if constexpr (std::is_same_v<T, char16_t>) Char(v);
        else if constexpr (std::is_same_v<T, eng::Decimal>) Text(v.ToString());
        else if constexpr (std::is_floating_point_v<T>) Real(v);
        else if constexpr (std::is_same_v<T, std::string>) Text(v);
        else if constexpr (std::is_same_v<T, Vec3>) List(std::vector<float>{v.x, v.y, v.z}, depth);
        else Integer(v);
    }
    template <class L>
    void List(const L& list, int depth) {
        if (list.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        bool first = true;
        for (const auto& v : list) {
            if (!first) out += ',';
            first = false;
            Indent(depth + 1);
            // A std::vector<bool> may hand out a proxy object instead of a bool. The cast to the
            // list's value type makes Value see a real bool and choose its true/false branch.
            Value(static_cast<typename L::value_type>(v), depth + 1);
        }
        Indent(depth);
        out += ']';
    }
    // Starts the new line itself but writes no comma, so the caller has to add one between two
    // members.
    void Member(const char* name, int depth) {
        Indent(depth);
        Text(name);
        out += ": ";
    }

private:
    // A single UTF-16 unit is at most U+FFFF, which needs no more than three UTF-8 bytes, hence
    // the size of the buffer.
    void Char(char16_t c) {
        std::uint8_t bytes[3];
        std::size_t n = eng::Utf::EncodeUnit(c, bytes);
        Text(std::string_view(reinterpret_cast<const char*>(bytes), n));
    }
};

// The section's name stands at depth 1 and its keys at depth 2. The callback writes just the
// value, after the colon, and must indent whatever it nests from depth 2 on.
template <class V, class WriteValue>
void WriteSection(TextWriter& w, const char* name, const OrderedMap<V>& map, WriteValue&& value) {
    w.Member(name, 1);
    if (map.empty()) {
        w.out += "{}";
        return;
    }
    w.out += '{';
    bool first = true;
    for (const auto& [key, v] : map) {
        if (!first) w.out += ',';
        first = false;
        w.Indent(2);
        w.Text(key);
        w.out += ": ";
        value(v);
    }
    w.Indent(1);
    w.out += '}';
}

// ---- reading --------------------------------------------------------------------

// A number with a fraction or an exponent is kept as its text (in a binary
// value, which JSON text can never produce) until its kind is known: it is
// then read straight into a float or a double, never through the other.
constexpr std::uint8_t kNumberText = 0x4E;

// The characters are stored unchanged: 1.50 becomes the four bytes of "1.50". The subtype marks
// the value so that IsNumberText can recognise it.
Json NumberText(const std::string& text) {
    return Json::binary(std::vector<std::uint8_t>(text.begin(), text.end()), kNumberText);
}

bool IsNumberText(const Json& j) {
    return j.is_binary() && j.get_binary().has_subtype() && j.get_binary().subtype() == kNumberText;
}

// Call it only when IsNumberText holds, since get_binary throws on other types. The view points
// into j and lasts only as long as that value stays in place.
std::string_view NumberTextOf(const Json& j) {
    const auto& b = j.get_binary();
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

// Builds the document by appending to each object, never looking a key up
// (the parser's own builder does, which is quadratic for ordered objects);
// a key given twice in one object is refused here.
class LinearBuilder {
public:
    // Holds a reference to the root, which must outlive the builder. The parser calls the handlers
    // below in document order; one that returns false stops the parse and makes sax_parse return
    // false.
    explicit LinearBuilder(Json& root) : root_(root) {}

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(Json(v)); }
    // The double the parser has already made is dropped: going through it could round a float
    // twice. Integers too large for 64 bits also arrive here, because the parser falls back to a
    // real for them.
    bool number_float(Json::number_float_t, const std::string& text) { return Put(NumberText(text)); }
    bool string(std::string& v) { return Put(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& k) {
        // The set belongs to the innermost open object, so the same key may appear again in
        // another object. It keeps its own copy, which leaves k free to be moved from below.
        if (!open_.back().keys.insert(k).second) {
            // Gives the full path, for example "int.gold_p1: key appears twice" for a second
            // gold_p1 inside the "int" section.
            error_ = Where() + (Where().empty() ? "" : ".") + k + ": key appears twice";
            return false;
        }
        // Kept until the value's own event arrives; Append and Open then take the name from here.
        key_ = std::move(k);
        return true;
    }
    // Reached for errors the parser finds itself. When key or Open refuses, the parse stops
    // without a call to this, so their more exact message is kept.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = std::string("not valid JSON (") + e.what() + ")";
        return false;
    }
    const std::string& error() const { return error_; }

private:
    struct Level {
        // Points into the document being built. It stays valid because only the innermost
        // container grows: a parent gets no new element, and so does not reallocate, while one of
        // its children is open.
        Json* value;
        std::string name;  // the key it stands under, for messages
        std::unordered_set<std::string> keys;
    };

    // Stores v under the innermost open container, or as the root when none is open, and returns
    // its final address, which Open needs for the new level.
    Json* Append(Json v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& parent = *open_.back().value;
        if (parent.is_array()) {
            auto& a = parent.get_ref<Json::array_t&>();
            a.push_back(std::move(v));
            return &a.back();
        }
        auto& o = parent.get_ref<Json::object_t&>();
        // Calls the emplace_back of the vector beneath the ordered map, since the map's own
        // emplace would search the keys first. It is up to key() to have refused duplicates before
        // this point.
        o.Json::object_t::Container::emplace_back(key_, std::move(v));
        return &o.back().second;
    }
    bool Put(Json v) {
        Append(std::move(v));
        return true;
    }
    bool Open(Json v) {
        // Tested before anything is appended, so kMaxDepth levels may be open at once and the next
        // one is refused.
        if (open_.size() >= eng::JsonLimits::kMaxDepth) {
            error_ = Where() + (Where().empty() ? "" : ": ") + "nests deeper than " +
                     std::to_string(eng::JsonLimits::kMaxDepth) + " levels";
            return false;
        }
        // Only a child of an object has a name. Inside an array key_ still holds the last key
        // read, so without the test an array nested in "values" would be reported as
        // "values.values".
        std::string name = open_.empty() ? std::string() : (open_.back().value->is_object() ? key_ : std::string());
        Json* at = Append(std::move(v));
        open_.push_back({at, std::move(name), {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }
    // Joins the names of the open levels with dots, for example "array.scores_p1.values". The root
    // and array elements have empty names and are skipped, so a message points to the nearest
    // named container.
    std::string Where() const {
        std::string w;
        for (const Level& l : open_) {
            if (l.name.empty()) continue;
            if (!w.empty()) w += '.';
            w += l.name;
        }
        return w;
    }

    Json& root_;
    std::vector<Level> open_;
    std::string key_;
    std::string error_;
};

// Not derived from std::exception; StoreFromJsonText catches it by its own type and passes the
// message on.
struct Failure {
    std::string message;
};

// Being noreturn, it may end a function that returns a value, and code after a failed check can
// rely on that check.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw Failure{where + ": " + what}; }

template <class T>
T RealFromJson(const Json& j, const std::string& where) {
    constexpr const char* kRange =
        std::is_same_v<T, float> ? "out of range for a 32-bit real" : "out of range for a 64-bit real";
    if (IsNumberText(j)) {
        T v{};
        // The parser has already checked the syntax of this text, so a failure is reported as one
        // of range.
        if (!eng::RealText::Parse(NumberTextOf(j), v)) Fail(where, kRange);
        return v;
    }
    // Unsigned has to come first, because is_number_integer is true for it as well and
    // 18446744073709551615 would turn negative as an int64. Whole numbers too fine for T are
    // rounded: 16777217 becomes 16777216 as a float.
    if (j.is_number_unsigned()) return static_cast<T>(j.get<std::uint64_t>());
    if (j.is_number_integer()) return static_cast<T>(j.get<std::int64_t>());
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<T>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<T>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<T>::infinity();
    }
    Fail(where, "expected a number");
}

template <class T>
T IntegerFromJson(const Json& j, const std::string& where) {
    // True for signed and unsigned integers alike. A number written as 1.0 or 1e3 was kept as text
    // by the builder, so it ends at "expected an integer" even though its value is whole.
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            // Compared as 64-bit unsigned, where the maximum of T always fits. For a byte, 255
            // passes and 256 falls through to the range error.
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(u);
        } else {
            auto s = j.get<std::int64_t>();
            // The lower bound is compared signed, so -32769 is refused for a 16-bit type and -1
            // for an unsigned one. Negative values skip the upper test, where the cast to unsigned
            // would make them huge.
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
        // The one decoded unit has to use up the whole text: "ab" leaves a byte over and is
        // refused.
        if (used == 0 || used != s.size()) Fail(where, "expected exactly one character (one UTF-16 unit)");
        return c;
    } else if constexpr (std::is_same_v<T, eng::Decimal>) {
        std::optional<eng::Decimal> d;
        // Each form reaches the decimal parser as digits, never through a double. Integers beyond
        // 64 bits come in by the number text branch.
        if (j.is_string()) d = eng::Decimal::Parse(j.get_ref<const std::string&>());
        else if (j.is_number_integer()) d = eng::Decimal::Parse(j.dump());
        else if (IsNumberText(j)) d = eng::Decimal::Parse(NumberTextOf(j));
        if (!d) Fail(where, "expected a decimal number as text, e.g. \"-12.50\"");
        return *d;
    } else if constexpr (std::is_floating_point_v<T>) {
        return RealFromJson<T>(j, where);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) Fail(where, "expected a text");
        return j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vec3>) {
        // The components follow the rules for reals, so whole numbers and "NaN" are accepted here
        // too.
        if (!j.is_array() || j.size() != 3) Fail(where, "expected [x, y, z]");
        return Vec3(RealFromJson<float>(j[0], where), RealFromJson<float>(j[1], where),
                    RealFromJson<float>(j[2], where));
    } else {
        return IntegerFromJson<T>(j, where);
    }
}

// Returns a reference into j, so j must outlive its use. The where text names the entry, as in:
// array.scores_p1: missing "type".
const Json& ObjectMember(const Json& j, const char* name, const std::string& where) {
    auto it = j.find(name);
    if (it == j.end()) Fail(where, std::string("missing \"") + name + "\"");
    return *it;
}

template <std::size_t I = 0>
ValueList ListFromJson(std::size_t kind, const Json& values, const std::string& where) {
    // Turns the run-time kind into a compile-time index by counting up: kind 2 passes alternatives
    // 0 and 1 and stops at 2. This needs ElementKind and the alternatives of ValueList to be in
    // the same order. The last alternative does not test kind, so a value beyond it must not be
    // passed in.
    if constexpr (I + 1 < std::variant_size_v<ValueList>)
        if (kind != I) return ListFromJson<I + 1>(kind, values, where);
    using Vec = std::variant_alternative_t<I, ValueList>;
    if (!values.is_array()) Fail(where, "\"values\" must be an array");
    Vec out;
    out.reserve(values.size());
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
    // The number of entries is known here, so the map gets its room once instead of growing step
    // by step.
    map.Reserve(it->size());
    for (const auto& [key, value] : it->get_ref<const Json::object_t&>()) {
        std::string where = std::string(name) + "." + key;
        V v;
        if constexpr (std::is_same_v<V, ArrayWrapper>) {
            if (!value.is_object()) Fail(where, "expected {\"type\": ..., \"values\": [...]}");
            ValueList list = ListFromJson(static_cast<std::size_t>(KindOf(value, where)),
                                          ObjectMember(value, "values", where), where);
            // The list is visited by reference and moved into the shared vector, so its elements
            // are not copied. The alternative held by the variant supplies the element type for
            // ArrayWrapper::Of.
            v = std::visit(
                [](auto& l) {
                    using T = typename std::decay_t<decltype(l)>::value_type;
                    return ArrayWrapper::Of<T>(std::make_shared<std::vector<T>>(std::move(l)));
                },
                list);
        } else if constexpr (std::is_same_v<V, DictionaryWrapper>) {
            if (!value.is_object()) Fail(where, "expected {\"type\": ..., \"keys\": [...], \"values\": [...]}");
            ElementKind kind = KindOf(value, where);
            const Json& keys = ObjectMember(value, "keys", where);
            if (!keys.is_array()) Fail(where, "\"keys\" must be an array of texts");
            // These keys are elements of a JSON array, which the builder's check for repeated
            // object keys does not cover, so duplicates have to be found here.
            OrderedMap<bool> seen;
            v.keys.reserve(keys.size());
            for (const Json& k : keys) {
                if (!k.is_string()) Fail(where, "\"keys\" must be an array of texts");
                if (!seen.TryAdd(k.get<std::string>(), true))
                    Fail(where, "key \"" + k.get<std::string>() + "\" appears twice");
                v.keys.push_back(k.get<std::string>());
            }
            v.values = ListFromJson(static_cast<std::size_t>(kind), ObjectMember(value, "values", where), where);
            // Keys and values belong together by position, so a difference in length would leave
            // some without a partner.
            if (std::visit([](const auto& l) { return l.size(); }, v.values) != v.keys.size())
                Fail(where, "\"keys\" and \"values\" differ in length");
        } else {
            v = ValueFromJson<V>(value, where);
        }
        // The builder refused keys given twice, so this cannot fail.
        map.TryAdd(key, std::move(v));
    }
}

}  // namespace

// Sections stand at depth 1, entries at depth 2 and the members of an array or dictionary entry at
// depth 3; the three lambdas rely on WriteSection having written the key already.
std::string StoreToJsonText(const DataSave& s) {
    TextWriter w;
    w.out += '{';
    auto scalar = [&w](const auto& v) { w.Value(v, 2); };
    auto array = [&w](const ArrayWrapper& a) {
        w.out += '{';
        w.Member("type", 3);
        w.Text(KindTag(a.type()));
        w.out += ',';
        w.Member("values", 3);
        // An array entry holds its list through a pointer, hence the dereference; a dictionary
        // entry below holds its values directly.
        std::visit([&w](const auto& list) { w.List(*list, 3); }, a.array);
        w.Indent(2);
        w.out += '}';
    };
    auto dictionary = [&w](const DictionaryWrapper& d) {
        w.out += '{';
        w.Member("type", 3);
        w.Text(KindTag(d.dictionaryType()));
        w.out += ',';
        w.Member("keys", 3);
        w.List(d.keys, 3);
        w.out += ',';
        w.Member("values", 3);
        std::visit([&w](const auto& list) { w.List(list, 3); }, d.values);
        w.Indent(2);
        w.out += '}';
    };
    bool first = true;
    s.ForEachSection([&](const char* name, const auto& map) {
        if (!first) w.out += ',';
        first = false;
        using V = typename std::remove_cvref_t<decltype(map)>::mapped_type;
        if constexpr (std::is_same_v<V, ArrayWrapper>) WriteSection(w, name, map, array);
        else if constexpr (std::is_same_v<V, DictionaryWrapper>) WriteSection(w, name, map, dictionary);
        else WriteSection(w, name, map, scalar);
    });
    w.out += "\n}\n";
    // out is a member of w and not a local variable, so without the move the whole text would be
    // copied.
    return std::move(w.out);
}

bool StoreFromJsonText(std::string_view text, DataSave& store, std::string& error) {
    try {
        Json json;
        LinearBuilder builder(json);
        if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
            error = builder.error();
            return false;
        }
        // Texts such as 5 or [] are valid JSON and get through the parser, but have no sections to
        // read.
        if (!json.is_object()) Fail("save", "expected one JSON object");
        // Filled in place of the caller's store, so that a failure halfway through leaves that one
        // as it was.
        DataSave s;
        for (const auto& member : json.items()) {
            const std::string& name = member.key();  // a lambda may not capture a structured binding (clang)
            bool known = false;
            std::string expected;
            // One walk both looks for the name and collects the list for the message. Without this
            // check a misspelt section such as "ints" would be dropped silently, as ReadSection
            // only asks for names it knows.
            s.ForEachSection([&](const char* section, const auto&) {
                known = known || name == section;
                expected += (expected.empty() ? "" : ", ") + std::string(section);
            });
            if (!known) Fail(name, "unknown member (expected " + expected + ")");
        }
        s.ForEachSection([&](const char* name, auto& map) { ReadSection(json, name, map); });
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
