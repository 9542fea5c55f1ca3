#pragma once
// A ray: an origin and a unit direction.
#include <optional>

#include "engine/core/math.h"

namespace eng {

struct Ray {
    Vec3 origin{};
    Vec3 direction{0, 0, 1};

    Ray() = default;
    // The direction is normalised; a zero direction stays zero and hits nothing.
    Ray(Vec3 o, Vec3 d) : origin(o), direction(d.Normalized()) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Distance along the ray to the horizontal plane y = planeY, when the ray
// meets it in front of its origin (distance >= 0). A ray lying in the plane or
// parallel to it gives nothing. Useful for dragging on a flat floor.
inline std::optional<float> RayPlaneY(const Ray& ray, float planeY) {
    float dy = ray.direction.y;
    if (std::fabs(dy) < 1e-7f) return std::nullopt;
    float t = (planeY - ray.origin.y) / dy;
    if (!(t >= 0.0f)) return std::nullopt;  // also rejects NaN
    return t;
}

}  // namespace eng
