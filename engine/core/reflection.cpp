/*
 * Keeps the process-wide registry of type descriptions, looks up types and their members, and
 * converts field values to and from text. Publish adds entries and the Registry lookups read them
 * under one mutex; entries are not removed here, so the returned pointers stay usable after the
 * lock is released. The vector and colour conversions are built on the float ones, through
 * ParseFloats. InRange tests a parsed value against a FieldRange and writes its message only on
 * failure.
 */
#include "engine/core/reflection.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/real_text.h"

namespace eng {
namespace {

// byType owns the descriptions; ordered points to the same objects in the order they were
// published, and both change together under the mutex.
struct RegistryData {
    std::mutex mutex;
    std::map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    std::vector<const TypeInfo*> ordered;
};

// The registry is created on first use and not deleted, so destructors of other statics can still
// use it at exit.
RegistryData& Data() {
    static RegistryData* d = new RegistryData();
    return *d;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

template <int N>
bool ParseFloats(std::string_view s, float (&out)[N]) {
    for (int i = 0; i < N; ++i) {
        auto comma = s.find(',');
        // Demands exactly N - 1 commas. With N = 3, "1,2" fails at i = 1 because no comma is left
        // too early, and "1,2,3,4" fails at i = 2 because one remains. Earlier elements of out may
        // already be written by then, so callers pass a local array.
        if ((comma == std::string_view::npos) != (i == N - 1)) return false;
        if (!ParseValue(Trim(s.substr(0, comma)), out[i])) return false;
        if (comma != std::string_view::npos) s.remove_prefix(comma + 1);
    }
    return true;
}

}  // namespace

// The first description of a type wins: a later one is deleted with its Owner and the caller gets
// the stored one. This keeps one address per type, which IsA depends on.
TypeInfo& Registry::Publish(std::type_index type, Owner<TypeInfo> info) {
    RegistryData& d = Data();
    std::lock_guard lock(d.mutex);
    auto it = d.byType.find(type);
    if (it != d.byType.end()) return *it->second;
    TypeInfo* p = info.get();
    // The index is the position in ordered, so it must be taken before the push_back below.
    p->index = d.ordered.size();
    d.byType.emplace(type, std::unique_ptr<TypeInfo>(info.release()));
    d.ordered.push_back(p);
    return *p;
}

const TypeInfo* Registry::Find(std::type_index type) {
    RegistryData& d = Data();
    std::lock_guard lock(d.mutex);
    auto it = d.byType.find(type);
    return it == d.byType.end() ? nullptr : it->second.get();
}

// Full names are tried across all types before short ones, so an exact full name is not hidden by
// another type's short name. If several types share a short name, the first published is returned.
const TypeInfo* Registry::FindByName(std::string_view name) {
    RegistryData& d = Data();
    std::lock_guard lock(d.mutex);
    for (const TypeInfo* t : d.ordered)
        if (t->fullName == name) return t;
    for (const TypeInfo* t : d.ordered)
        if (t->name == name) return t;
    return nullptr;
}

// Returns a copy of the list, so the caller can walk it without the lock; types published later
// are not in it.
std::vector<const TypeInfo*> Registry::All() {
    RegistryData& d = Data();
    std::lock_guard lock(d.mutex);
    return d.ordered;
}

// Searches from the derived type up through its bases, so a method declared again in a derived
// type hides the base's.
const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

std::string DescribeComponent(const Component* component) {
    if (!component || !component->IsAlive()) return "null";
    const TypeInfo* type = component->Type();
    return component->gameObject().name() + " (" + (type ? type->fullName : std::string("?")) + ")";
}

std::string FormatValue(bool v) { return v ? "true" : "false"; }
std::string FormatValue(int v) { return std::to_string(v); }
// The shortest text that reads back as the same value (1.23456788, not
// %g's 1.23457), so that an edit of the text stores what it shows; whole
// numbers without the ".0" ("2").
std::string FormatValue(float v) {
    std::string s = RealText::Format(v);
    // "2.0" becomes "2" and "-0.0" becomes "-0". The size test comes first because size() - 2
    // would wrap around on a shorter text.
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0 && s.find('e') == std::string::npos)
        s.resize(s.size() - 2);
    return s;
}
std::string FormatValue(const std::string& v) { return v; }
std::string FormatValue(Vec2 v) { return FormatValue(v.x) + "," + FormatValue(v.y); }
std::string FormatValue(Vec3 v) { return FormatValue(v.x) + "," + FormatValue(v.y) + "," + FormatValue(v.z); }
std::string FormatValue(Color v) {
    return FormatValue(v.r) + "," + FormatValue(v.g) + "," + FormatValue(v.b) + "," + FormatValue(v.a);
}

bool ParseValue(std::string_view s, bool& out) {
    s = Trim(s);
    if (s == "true" || s == "True" || s == "1") {
        out = true;
        return true;
    }
    if (s == "false" || s == "False" || s == "0") {
        out = false;
        return true;
    }
    return false;
}
bool ParseValue(std::string_view s, int& out) {
    s = Trim(s);
    int v = 0;
    // from_chars stops at the first character it cannot use, so p must also reach the end: "12px"
    // is refused, as is a number too large for int. out changes only on success.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return false;
    out = v;
    return true;
}
bool ParseValue(std::string_view s, float& out) {
    s = Trim(s);
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return false;
    out = v;
    return true;
}
bool ParseValue(std::string_view s, std::string& out) {
    out = std::string(s);
    return true;
}
bool ParseValue(std::string_view s, Vec2& out) {
    // Parsing into a local array leaves out untouched when a later part fails, as in "1,x".
    float f[2];
    if (!ParseFloats(s, f)) return false;
    out = {f[0], f[1]};
    return true;
}
bool ParseValue(std::string_view s, Vec3& out) {
    float f[3];
    if (!ParseFloats(s, f)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}
bool ParseValue(std::string_view s, Color& out) {
    float f[4];
    if (!ParseFloats(s, f)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool FieldRange::Holds(double v) const {
    if (v != v) return false;  // not a number is in no range
    // Only the lower bound can be exclusive: with min 0 and minExclusive, 0 fails and 0.001
    // passes, while max itself is accepted.
    return (minExclusive ? v > min : v >= min) && v <= max;
}

std::string FieldRange::Describe() const {
    auto text = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return std::string(buf);
    };
    const bool low = min > -std::numeric_limits<double>::infinity();
    const bool high = max < std::numeric_limits<double>::infinity();
    if (low && high) return "from " + text(min) + " to " + text(max);
    if (low) return (minExclusive ? "greater than " : "at least ") + text(min);
    if (high) return "at most " + text(max);
    return "any number";
}

namespace {

bool NumberInRange(double v, const FieldRange& r, std::string& problem) {
    if (r.Holds(v)) return true;
    problem = "must be " + r.Describe();
    return false;
}

}  // namespace

bool InRange(int v, const FieldRange& r, std::string& problem) { return NumberInRange(v, r, problem); }
bool InRange(float v, const FieldRange& r, std::string& problem) { return NumberInRange(v, r, problem); }

bool InRange(const std::vector<float>& v, const FieldRange& r, std::string& problem) {
    if (v.size() < r.minCount) {
        problem = "needs at least " + std::to_string(r.minCount) + (r.minCount == 1 ? " entry" : " entries");
        return false;
    }
    // Stops at the first bad entry, counting from zero: {0.5, 2} in a range of 0 to 1 reports
    // "entry 1 must be from 0 to 1".
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!r.Holds(v[i])) {
            problem = "entry " + std::to_string(i) + " must be " + r.Describe();
            return false;
        }
    return true;
}

}  // namespace eng
