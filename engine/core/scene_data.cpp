/*
 * Turns JSON values into typed values and applies JSON objects to reflected objects. Apply hands
 * its object to ApplyOne, which looks up each key the caller does not claim with FindField, gets
 * the object through SceneDataTarget::Self and lets the field's reader store the value; a nested
 * struct goes through ApplyOne again. The SceneValue readers report a misfit by returning false
 * with a problem text, which ApplyOne completes into a message. Messages pass through Say, which
 * keeps the lines already said and the two counters.
 */
#include "engine/core/scene_data.h"

#include "engine/core/scene_json.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/json_limits.h"
#include "engine/core/log.h"

namespace eng {

// --- values of the core kinds ---------------------------------------------

namespace {

// Goes through double so that the range is tested before narrowing: 1e39 is above the float
// maximum of about 3.4e38 and is refused. Integers count as numbers, and out is written only on
// success.
bool Number(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(v);
    return true;
}

// The length must be exactly N, so [1, 2] is no Vec3. A bad element ends the loop with the earlier
// ones already in out, which is why the callers read into a local array and copy it after success.
template <std::size_t N>
bool Numbers(const nlohmann::json& j, float (&out)[N]) {
    if (!j.is_array() || j.size() != N) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (!Number(j[i], out[i])) return false;
    return true;
}

}  // namespace

bool SceneValue<bool>::Read(const SceneJson& in, bool& out, std::string& problem) {
    const nlohmann::json& j = in.value;
    if (!j.is_boolean()) {
        problem = "must be true or false";
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool SceneValue<int>::Read(const SceneJson& in, int& out, std::string& problem) {
    const nlohmann::json& j = in.value;
    // A float without a fraction counts as whole, so 3.0 is taken and 3.5 is not. Infinity equals
    // its own floor, hence the isfinite test.
    const bool whole = j.is_number_integer() || (j.is_number_float() && std::isfinite(j.get<double>()) &&
                                                 j.get<double>() == std::floor(j.get<double>()));
    if (!whole) {
        problem = "must be a whole number";
        return false;
    }
    // The limits are compared in double, before the cast: with a 32-bit int, 2147483648 is refused
    // here because int cannot hold it. Values below the minimum get the same message.
    const double v = j.get<double>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        problem = "is too large for a whole number of this field";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool SceneValue<float>::Read(const SceneJson& in, float& out, std::string& problem) {
    const nlohmann::json& j = in.value;
    if (!Number(j, out)) {
        problem = "must be a number";
        return false;
    }
    return true;
}

bool SceneValue<std::string>::Read(const SceneJson& in, std::string& out, std::string& problem) {
    const nlohmann::json& j = in.value;
    if (!j.is_string()) {
        problem = "must be a text";
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool SceneValue<Vec2>::Read(const SceneJson& in, Vec2& out, std::string& problem) {
    const nlohmann::json& j = in.value;
    float v[2];
    if (!Numbers(j, v)) {
        problem = "must be [x, y]";
        return false;
    }
    out = {v[0], v[1]};
    return true;
}

bool SceneValue<Vec3>::Read(const SceneJson& in, Vec3& out, std::string& problem) {
    const nlohmann::json& j = in.value;
    float v[3];
    if (!Numbers(j, v)) {
        problem = "must be [x, y, z]";
        return false;
    }
    out = {v[0], v[1], v[2]};
    return true;
}

bool SceneValue<Color>::Read(const SceneJson& in, Color& out, std::string& problem) {
    const nlohmann::json& j = in.value;
    float v[4];
    if (!Numbers(j, v)) {
        problem = "must be [r, g, b, a]";
        return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool SceneValue<std::vector<float>>::Read(const SceneJson& in, std::vector<float>& out, std::string& problem) {
    const nlohmann::json& j = in.value;
    // Set ahead of the checks so that both failing exits carry it, and cleared on success. An
    // empty array is accepted and gives an empty vector.
    problem = "must be an array of numbers";
    if (!j.is_array()) return false;
    out.clear();
    for (const auto& e : j) {
        float v = 0;
        if (!Number(e, v)) return false;
        out.push_back(v);
    }
    problem.clear();
    return true;
}

// --- the loader --------------------------------------------------------------

void* SceneDataTarget::Self(const TypeInfo& declaring) const {
    // A field's address is worked out from the type that declares it, so a component is first
    // converted to that type; a type without a conversion gives null. A struct has one address
    // whichever type is asked.
    if (component_) return declaring.fromComponent ? declaring.fromComponent(*component_) : nullptr;
    return self_;
}

SceneDataReader::SceneDataReader(std::string asset) : asset_(std::move(asset)) {}

namespace {

// The value as the designer wrote it, cut short when long.
std::string Shown(const nlohmann::json& v) { return JsonLimits::Excerpt(v, 40); }

// An empty object means the top level, so the key stands alone; "teams[0]" and "spawner" give
// "teams[0].spawner".
std::string Join(const std::string& object, std::string_view key) {
    return object.empty() ? std::string(key) : object + "." + std::string(key);
}

// Finds the field named key among the targets (a type and then its bases).
const FieldInfo* FindField(std::initializer_list<SceneDataTarget> targets, std::string_view key,
                           const SceneDataTarget*& target, const TypeInfo*& declaring) {
    // Targets are searched in the order given, each from its own type up, and the first match
    // wins: a derived field hides a base field of the same name.
    for (const SceneDataTarget& t : targets) {
        // Bases are followed only for components, because Self can convert just those to a base
        // type.
        const bool component = t.type().fromComponent != nullptr;
        for (const TypeInfo* type = &t.type(); type; type = component ? type->base : nullptr)
            for (const FieldInfo& f : type->fields)
                if (f.name == key) {
                    target = &t;
                    declaring = type;
                    return &f;
                }
    }
    return nullptr;
}

// The tuning fields the targets offer, for a hint after an unknown key.
std::string TuningFields(std::initializer_list<SceneDataTarget> targets) {
    std::vector<std::string> names;
    for (const SceneDataTarget& t : targets) {
        const bool component = t.type().fromComponent != nullptr;
        for (const TypeInfo* type = &t.type(); type; type = component ? type->base : nullptr)
            for (const FieldInfo& f : type->fields)
                if (f.markers & Marker::SceneData) names.push_back(f.name);
    }
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

}  // namespace

bool SceneDataReader::Say(std::string_view object, std::string_view problem, bool error) {
    std::string line = "Tuning data " + asset_;
    if (!object.empty()) line.append(", ").append(object);
    line.append(": ").append(problem);
    // The complete line is the key, so the same problem in two objects is said twice, while a
    // repeat for one object is neither logged nor counted.
    if (!said_.insert(line).second) return false;
    if (error) {
        ++errors_;
        Log::Error(line);
    } else {
        ++warnings_;
        Log::Warning(line);
    }
    return true;
}

void SceneDataReader::Error(std::string_view object, std::string_view problem) { Say(object, problem, true); }
void SceneDataReader::Warning(std::string_view object, std::string_view problem) { Say(object, problem, false); }

void SceneDataReader::Apply(const nlohmann::json& data, std::string_view object,
                            std::initializer_list<SceneDataTarget> targets,
                            std::initializer_list<std::string_view> callerKeys) {
    ApplyOne(data, std::string(object), targets, callerKeys);
}

void SceneDataReader::ApplyOne(const nlohmann::json& data, const std::string& object,
                               std::initializer_list<SceneDataTarget> targets,
                               std::initializer_list<std::string_view> callerKeys) {
    if (!data.is_object()) {
        Error(object, "must be an object {...}, not " + Shown(data) + "; nothing of it is read");
        return;
    }
    for (const auto& [key, value] : data.items()) {
        // Caller keys are passed over even when a target has a field of that name.
        if (std::find(callerKeys.begin(), callerKeys.end(), key) != callerKeys.end()) continue;
        const SceneDataTarget* target = nullptr;
        const TypeInfo* declaring = nullptr;
        const FieldInfo* f = FindField(targets, key, target, declaring);
        if (!f) {
            Warning(object,
                    "unknown key \"" + key + "\" (ignored); the tuning fields here are " + TuningFields(targets));
            continue;
        }
        // FindField ignores markers, so a real but unmarked field gets this message and not the
        // one for an unknown key.
        if (!(f->markers & Marker::SceneData)) {
            Warning(object, "\"" + key + "\" is a field of " + declaring->fullName + " but not tuning data (ignored)");
            continue;
        }
        void* self = target->Self(*declaring);
        if (!self || !f->address) continue;
        void* field = f->address(self);
        if (f->nested) {
            // The struct is the only target here and no caller keys apply, while the path grows
            // for messages. A value that is not an object is reported by the inner call.
            ApplyOne(value, Join(object, key), {SceneDataTarget::Struct(*f->nested, field)}, {});
            continue;
        }
        if (!f->read) {
            Error(object, "\"" + key + "\" of " + declaring->fullName + " holds a kind tuning data cannot set");
            continue;
        }
        std::string problem;
        // The problem text must fit between key and value, as in: "count" must be a whole number,
        // not 2.5; it keeps its value. The loop then goes on with the next key.
        if (!f->read(field, SceneJson{value}, f->range, problem))
            Error(object, "\"" + key + "\" " + problem + ", not " + Shown(value) + "; it keeps its value");
    }
}

}  // namespace eng
