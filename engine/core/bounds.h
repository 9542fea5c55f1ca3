#pragma once
// Axis-aligned box: a centre and half-extents ("extents"), in world units.
// Contains and Intersects include the faces, so two boxes sharing a face
// both contain a point on it.
#include "engine/core/math.h"
#include "engine/core/scene_value.h"

namespace eng {

struct Bounds {
    Vec3 center{};
    Vec3 extents{};  // half the size on each axis; never negative once built by the helpers

    static Bounds FromCenterSize(Vec3 c, Vec3 size) { return {c, size * 0.5f}; }
    static Bounds FromMinMax(Vec3 lo, Vec3 hi) {
        Vec3 e = (hi - lo) * 0.5f;
        return {lo + e, e};
    }

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    void SetMinMax(Vec3 lo, Vec3 hi) { *this = FromMinMax(lo, hi); }

    bool Contains(Vec3 p) const {
        Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    // Grows the box to hold p; the centre moves with it.
    void Encapsulate(Vec3 p) { SetMinMax(Vec3::Min(min(), p), Vec3::Max(max(), p)); }
    void Encapsulate(const Bounds& o) { SetMinMax(Vec3::Min(min(), o.min()), Vec3::Max(max(), o.max())); }
    // Grows the size by amount on every axis (half of it on each side).
    void Expand(float amount) { extents += Vec3{amount, amount, amount} * 0.5f; }
    // Nearest point of the box to p (p itself when inside).
    Vec3 ClosestPoint(Vec3 p) const {
        Vec3 lo = min(), hi = max();
        return {Clamp(p.x, lo.x, hi.x), Clamp(p.y, lo.y, hi.y), Clamp(p.z, lo.z, hi.z)};
    }
    float SqrDistance(Vec3 p) const { return (ClosestPoint(p) - p).SqrLength(); }

    constexpr bool operator==(const Bounds&) const = default;
};

// Tuning data holds a box as {"center": [x, y, z], "extents": [x, y, z]},
// both given, extents never negative.
template <>
struct SceneValue<Bounds> {
    static bool Read(const SceneJson& in, Bounds& out, std::string& problem);
};

}  // namespace eng
