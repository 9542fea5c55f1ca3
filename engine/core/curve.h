#pragma once
// Keyframed curves, real to real, evaluated with cubic Hermite segments.
//
// Between two keys the curve follows the outgoing tangent of the left key and
// the incoming tangent of the right key (slopes, value per unit of time).
// Before the first key and after the last the curve holds the end value. An
// infinite tangent makes the segment a step that holds the left value.
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/scene_value.h"

namespace eng {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time (equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1), clamped outside.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // 0 for a curve without keys; the key's value for a single key.
    float Evaluate(float time) const;

    int AddKey(Keyframe key);  // returns the index it landed at
    void AddKey(float time, float value) { AddKey(Keyframe{time, value, 0, 0}); }
    std::span<const Keyframe> keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

    // Accepts {"keys": [...]} or a bare array; each key either
    // {"time": t, "value": v, "inTangent": a, "outTangent": b} (tangents
    // optional, 0) or [t, v] / [t, v, in, out]. On failure returns false,
    // leaves out alone and says why in error.
    static bool FromJson(const nlohmann::json& j, AnimationCurve& out, std::string& error);
    nlohmann::json ToJson() const;

private:
    std::vector<Keyframe> keys_;
};

// Tuning data holds a curve in FromJson's form.
template <>
struct SceneValue<AnimationCurve> {
    static bool Read(const SceneJson& in, AnimationCurve& out, std::string& problem);
};

}  // namespace eng
