/*
 * Reads a Bounds from scene JSON, accepting an object with exactly the two expected keys and
 * leaving the caller's box untouched on failure.
 */
#include "engine/core/bounds.h"

#include "engine/core/scene_json.h"

#include <nlohmann/json.hpp>

#include "engine/core/reflection.h"

namespace eng {

bool SceneValue<Bounds>::Read(const SceneJson& in, Bounds& out, std::string& problem) {
    const nlohmann::json& j = in.value;
    // Set in advance so that each early return reports the whole expected shape; the messages from
    // the nested Vec3 reads are dropped.
    problem = "must be {\"center\": [x, y, z], \"extents\": [x, y, z]}";
    if (!j.is_object() || j.size() != 2 || !j.contains("center") || !j.contains("extents")) return false;
    Bounds b;
    std::string unused;
    if (!SceneValue<Vec3>::Read(SceneJson{j["center"]}, b.center, unused) ||
        !SceneValue<Vec3>::Read(SceneJson{j["extents"]}, b.extents, unused))
        return false;
    if (b.extents.x < 0 || b.extents.y < 0 || b.extents.z < 0) {
        problem = "must not have negative extents";
        return false;
    }
    out = b;
    problem.clear();
    return true;
}

}  // namespace eng
