/*
 * Builds, evaluates and serialises keyframed curves. Everything rests on keys_ being sorted by
 * time: the constructor sorts, AddKey inserts in place, and Evaluate relies on that order for its
 * binary search. FromJson collects keys and passes them through the constructor, so files may list
 * them in any order, and ToJson writes a form that FromJson reads back. The SceneValue reader
 * wraps FromJson for scene data.
 */
#include "engine/core/curve.h"

#include "engine/core/scene_json.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace eng {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The sort is stable because two keys at one time make a jump, and their order decides which
    // value is left and which is right of it.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below, so the line shrinks to one key holding the end
    // value.
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
    // From (0, 0) to (2, 10) the slope is 5. With that slope at both ends the cubic reduces to the
    // straight line, giving 5 at time 1. The outer tangents stay 0, as nothing is evaluated beyond
    // the end keys.
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, 0, slope}, Keyframe{t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({Keyframe{t0, value, 0, 0}, Keyframe{t1, value, 0, 0}});
}

// A key goes after those with the same time: adding time 1 to keys at 0, 1, 1, 2 returns 3.
// Indices at or past the returned one move up by one.
int AnimationCurve::AddKey(Keyframe key) {
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN fails both range checks below and would make the search return the end iterator, which
    // must not be dereferenced.
    if (std::isnan(time)) return keys_.front().value;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The range checks above leave time strictly between the first and last key, so this finds a
    // key that has another before it.
    auto right =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *right;
    const Keyframe& a = *(right - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // An infinite tangent on either side makes a step; put into the cubic it would give infinity
    // or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    // Position within the segment, 0 to 1. Tangents are slopes per unit of time, so they are
    // multiplied by dt below to fit this scale. With keys (0, 0) and (2, 10) and flat tangents,
    // time 0.5 gives t = 0.25, h01 = 0.15625 and a result of 1.5625.
    float t = (time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1;
    float h10 = t3 - 2 * t2 + t;
    float h01 = -2 * t3 + 3 * t2;
    float h11 = t3 - t2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

namespace {

// Leaves *out untouched when it returns false, and accepts only the exact spellings below.
bool ReadNumber(const nlohmann::json& j, float* out) {
    if (j.is_number()) {
        *out = j.get<float>();
        return true;
    }
    // JSON has no infinity; step tangents are written as strings.
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "inf" || s == "Infinity") {
            *out = INFINITY;
            return true;
        }
        if (s == "-inf" || s == "-Infinity") {
            *out = -INFINITY;
            return true;
        }
    }
    return false;
}

bool ReadKey(const nlohmann::json& k, std::size_t index, Keyframe* key, std::string* error) {
    // Returns false so that each check can report and leave in one statement; the index in the
    // message counts from 0.
    auto fail = [&](const std::string& why) {
        if (error) *error = "curve key " + std::to_string(index) + ": " + why;
        return false;
    };
    if (k.is_array()) {
        if (k.size() != 2 && k.size() != 4) return fail("expected [time, value] or [time, value, in, out]");
        // The two-element form leaves the last two at 0, which gives flat tangents.
        float v[4] = {0, 0, 0, 0};
        for (std::size_t i = 0; i < k.size(); ++i)
            if (!ReadNumber(k[i], &v[i])) return fail("element " + std::to_string(i) + " is not a number");
        *key = {v[0], v[1], v[2], v[3]};
        return true;
    }
    if (!k.is_object()) return fail("expected an object or an array");
    if (!k.contains("time") || !ReadNumber(k["time"], &key->time)) return fail("\"time\" missing or not a number");
    if (!k.contains("value") || !ReadNumber(k["value"], &key->value)) return fail("\"value\" missing or not a number");
    key->inTangent = key->outTangent = 0;
    if (k.contains("inTangent") && !ReadNumber(k["inTangent"], &key->inTangent))
        return fail("\"inTangent\" is not a number");
    if (k.contains("outTangent") && !ReadNumber(k["outTangent"], &key->outTangent))
        return fail("\"outTangent\" is not a number");
    if (!std::isfinite(key->time) || !std::isfinite(key->value)) return fail("time and value must be finite");
    return true;
}

}  // namespace

bool AnimationCurve::FromJson(const nlohmann::json& j, AnimationCurve& out, std::string& error) {
    // Points at the key array in either accepted form, so the rest need not know which one it got.
    const nlohmann::json* arr = &j;
    if (j.is_object()) {
        if (!j.contains("keys")) {
            error = "curve: expected a \"keys\" member";
            return false;
        }
        arr = &j["keys"];
    }
    if (!arr->is_array()) {
        error = "curve: keys must be an array";
        return false;
    }
    std::vector<Keyframe> keys;
    keys.reserve(arr->size());
    for (std::size_t i = 0; i < arr->size(); ++i) {
        Keyframe k;
        if (!ReadKey((*arr)[i], i, &k, &error)) return false;
        keys.push_back(k);
    }
    // Assigned only once every key has been read, so one bad key leaves the caller's curve as it
    // was.
    out = AnimationCurve(std::move(keys));
    return true;
}

nlohmann::json AnimationCurve::ToJson() const {
    nlohmann::json keys = nlohmann::json::array();
    // The JSON library would write an infinite number as null, which ReadNumber rejects, so
    // infinite tangents become strings that it reads back.
    auto num = [](float v) -> nlohmann::json {
        if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
        return v;
    };
    for (const Keyframe& k : keys_)
        keys.push_back(
            {{"time", k.time}, {"value", k.value}, {"inTangent", num(k.inTangent)}, {"outTangent", num(k.outTangent)}});
    return {{"keys", keys}};
}

bool SceneValue<AnimationCurve>::Read(const SceneJson& in, AnimationCurve& out, std::string& problem) {
    const nlohmann::json& j = in.value;
    std::string error;
    if (AnimationCurve::FromJson(j, out, error)) return true;
    // Keeps the inner reason, for example "curve key 2: expected an object or an array".
    problem = "must be a curve {\"keys\": [[time, value], ...]} (" + error + ")";
    return false;
}

}  // namespace eng
