#pragma once
// Exact tests between the primitive shapes of the physics world. Touching
// counts as overlapping. Ray functions take a unit direction and report the
// first entry at distance >= 0; a ray that starts inside a shape does not hit
// it (as in most engines: a query from inside a collider ignores it).
#include "engine/core/math.h"

namespace eng::geom {

struct Obb {
    Vec3 center{};
    Quat rotation{};
    Vec3 half{};
};

// The point tests run for every candidate of a query: inline.
inline Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len2 = ab.SqrLength();
    if (len2 <= 0.0f) return a;
    float t = Clamp01(Vec3::Dot(p - a, ab) / len2);
    return a + ab * t;
}
inline float SqrDistPointSegment(Vec3 p, Vec3 a, Vec3 b) { return (p - ClosestOnSegment(p, a, b)).SqrLength(); }
// Distance squared from a point to an axis-aligned box centred at the origin.
inline float SqrDistPointLocalBox(Vec3 p, Vec3 h) {
    Vec3 q{Clamp(p.x, -h.x, h.x), Clamp(p.y, -h.y, h.y), Clamp(p.z, -h.z, h.z)};
    return (p - q).SqrLength();
}
inline float SqrDistPointObb(Vec3 p, const Obb& box) {
    return SqrDistPointLocalBox(box.rotation.Inverse() * (p - box.center), box.half);
}
float SqrDistSegmentObb(Vec3 a, Vec3 b, const Obb& box);
bool ObbOverlap(const Obb& a, const Obb& b);

struct RayHitInfo {
    float distance = 0;
    Vec3 normal{};
};
bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, RayHitInfo& hit);
bool RayObb(Vec3 o, Vec3 d, const Obb& box, RayHitInfo& hit);
bool RayCapsule(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float r, RayHitInfo& hit);

}  // namespace eng::geom
