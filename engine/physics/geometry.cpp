/*
 * Measures segment-to-box distance, tests two boxes for overlap and finds where rays enter
 * spheres, boxes and capsules. SqrDistSegmentObb and RayObb turn their input into the box's frame,
 * where the box is axis-aligned, while RayCapsule reuses RaySphere for its ends. The functions
 * share no state, and the ray tests write hit only when they return true.
 */
#include "engine/physics/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::geom {
namespace {

float Axis(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

}  // namespace

float SqrDistSegmentObb(Vec3 a, Vec3 b, const Obb& box) {
    // Rotation keeps lengths, so the distance found in the box's frame is also the world distance.
    Quat inv = box.rotation.Inverse();
    Vec3 la = inv * (a - box.center), lb = inv * (b - box.center);
    Vec3 d = lb - la;
    // The distance to a convex set is convex along the segment, so a golden
    // section search finds its minimum; 40 steps narrow t to about 1e-8.
    auto f = [&](float t) { return SqrDistPointLocalBox(la + d * t, box.half); };
    constexpr float kInvPhi = 0.6180339887f;
    float lo = 0.0f, hi = 1.0f;
    float x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 40; ++i) {
        // The minimum lies on the side of the smaller sample, so the other end is cut off. One old
        // sample is reused: from x1 = 0.382 and x2 = 0.618, keeping the left part sets hi to
        // 0.618, makes 0.382 the new x2 and needs only f(0.236).
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInvPhi * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInvPhi * (hi - lo);
            f2 = f(x2);
        }
    }
    // The search samples only inner points, so both ends are tested too, in case the minimum lies
    // exactly on one.
    return std::min({f(0.0f), f(1.0f), f1, f2});
}

bool ObbOverlap(const Obb& a, const Obb& b) {
    // Separating axis test over the 15 candidate axes (Gottschalk; the epsilon
    // keeps near-parallel edge pairs from producing a false separation).
    Vec3 au[3] = {a.rotation * Vec3::Right(), a.rotation * Vec3::Up(), a.rotation * Vec3::Forward()};
    Vec3 bu[3] = {b.rotation * Vec3::Right(), b.rotation * Vec3::Up(), b.rotation * Vec3::Forward()};
    float ae[3] = {a.half.x, a.half.y, a.half.z};
    float be[3] = {b.half.x, b.half.y, b.half.z};
    float R[3][3], AbsR[3][3];
    constexpr float kEps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // R holds b's axes expressed in a's frame, so the tests below need no further
            // rotation.
            R[i][j] = Vec3::Dot(au[i], bu[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kEps;
        }
    Vec3 tw = b.center - a.center;
    float t[3] = {Vec3::Dot(tw, au[0]), Vec3::Dot(tw, au[1]), Vec3::Dot(tw, au[2])};
    // Face normals of a. Two unrotated unit cubes 1.2 apart on x give 1.2 > 0.5 + 0.5, so they are
    // separate; at 1.0 apart the strict comparison counts them as touching.
    for (int i = 0; i < 3; ++i) {
        float ra = ae[i];
        float rb = be[0] * AbsR[i][0] + be[1] * AbsR[i][1] + be[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    // Face normals of b; the columns of R project the centre offset onto them.
    for (int i = 0; i < 3; ++i) {
        float ra = ae[0] * AbsR[0][i] + ae[1] * AbsR[1][i] + ae[2] * AbsR[2][i];
        float rb = be[i];
        if (std::fabs(t[0] * R[0][i] + t[1] * R[1][i] + t[2] * R[2][i]) > ra + rb) return false;
    }
    // Cross products of an edge of a with an edge of b. These axes are not unit length, but the
    // offset and both radii scale alike, so the comparison still holds.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ae[i1] * AbsR[i2][j] + ae[i2] * AbsR[i1][j];
            float rb = be[j1] * AbsR[i][j2] + be[j2] * AbsR[i][j1];
            float sep = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(sep) > ra + rb) return false;
        }
    }
    return true;
}

bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, RayHitInfo& hit) {
    Vec3 oc = o - c;
    float cc = oc.SqrLength() - r * r;
    if (cc <= 0.0f) return false;  // starts inside
    float b = Vec3::Dot(oc, d);
    // r^2 minus the squared distance from the centre to the line, measured
    // directly: b * b - cc loses every digit for a far sphere.
    Vec3 perp = oc - d * b;
    float disc = r * r - perp.SqrLength();
    if (disc < 0.0f) return false;
    // The nearer root is the entry. From z = -5 along +z towards a unit sphere at the origin, b =
    // -5 and disc = 1, so t = 5 - 1 = 4.
    float t = -b - std::sqrt(disc);
    if (t < 0.0f) return false;
    hit.distance = t;
    // A zero radius has no surface direction and would divide by zero, so the normal faces back
    // along the ray.
    hit.normal = r > 0.0f ? ((o + d * t) - c) / r : -d;
    return true;
}

bool RayObb(Vec3 o, Vec3 d, const Obb& box, RayHitInfo& hit) {
    Quat inv = box.rotation.Inverse();
    Vec3 lo = inv * (o - box.center), ld = inv * d;
    // Intersects the ray's ranges between the three pairs of faces: the latest entry is the hit
    // and the earliest exit bounds it. With h = 1, a start at -3 and direction +1, one axis gives
    // the range 2 to 4, entered through the -h face.
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float oi = Axis(lo, i), di = Axis(ld, i), h = Axis(box.half, i);
        // A ray parallel to these faces never crosses them, so only its start position decides;
        // dividing by di could give infinity or NaN.
        if (std::fabs(di) < 1e-12f) {
            if (oi < -h || oi > h) return false;
            continue;
        }
        float t1 = (-h - oi) / di, t2 = (h - oi) / di;
        float s = -1.0f;  // entering through the -h face
        // A negative direction meets the +h face first, so the range and the normal's sign are
        // both flipped.
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0.0f) return false;  // behind, or starting inside
    Vec3 n{};
    if (axis == 0) n.x = sign;
    if (axis == 1) n.y = sign;
    if (axis == 2) n.z = sign;
    hit.distance = tmin;
    hit.normal = box.rotation * n;
    return true;
}

bool RayCapsule(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float r, RayHitInfo& hit) {
    if (SqrDistPointSegment(o, a, b) <= r * r) return false;  // starts inside
    // The capsule is the union of its two end spheres and the cylinder
    // between them; the first entry into the union is the nearest of the three.
    bool found = false;
    RayHitInfo best{std::numeric_limits<float>::infinity(), {}}, h;
    if (RaySphere(o, d, a, r, h) && h.distance < best.distance) {
        best = h;
        found = true;
    }
    if (RaySphere(o, d, b, r, h) && h.distance < best.distance) {
        best = h;
        found = true;
    }
    Vec3 ba = b - a, oa = o - a;
    float baba = ba.SqrLength();
    if (baba > 1e-12f) {
        float bard = Vec3::Dot(ba, d), baoa = Vec3::Dot(ba, oa);
        float rdoa = Vec3::Dot(d, oa), oaoa = oa.SqrLength();
        // Close to zero when the ray runs along the capsule's axis. Such a ray can only enter
        // through an end sphere, and the division by k2 below would be unstable.
        float k2 = baba - bard * bard;
        if (k2 > 1e-9f * baba) {
            float k1 = baba * rdoa - baoa * bard;
            float k0 = baba * oaoa - baoa * baoa - r * r * baba;
            float disc = k1 * k1 - k2 * k0;
            if (disc >= 0.0f) {
                float t = (-k1 - std::sqrt(disc)) / k2;
                // Position along the axis, scaled by baba; outside 0..baba the hit lies on the
                // endless cylinder beyond the caps. For a = (0,0,0), b = (0,2,0), r = 0.5 and a
                // ray from (-3,1,0) along +x, t = (12 - 2) / 4 = 2.5 and y = 2 of 4, halfway up.
                float y = baoa + t * bard;
                if (t >= 0.0f && y >= 0.0f && y <= baba && t < best.distance) {
                    Vec3 p = oa + d * t;
                    best.distance = t;
                    best.normal = r > 0.0f ? (p - ba * (y / baba)) / r : -d;
                    found = true;
                }
            }
        }
    }
    if (found) hit = best;
    return found;
}

}  // namespace eng::geom
