// Ray casts of the physics world: colliders outside the grid are tested
// directly, the grid is walked cell by cell along the ray (a 2D DDA over
// x-z) and the walk ends at the first cell that lies beyond the nearest hit.
#include <cmath>
#include <limits>

#include "engine/physics/geometry.h"
#include "engine/physics/physics_world.h"

namespace eng {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMaxWalkCells = 1 << 16;

bool RayCollider(const Collider& c, Vec3 o, Vec3 d, geom::RayHitInfo& hit) {
    switch (c.shape()) {
        case ColliderShape::Sphere: return geom::RaySphere(o, d, c.worldCenter(), c.worldRadius(), hit);
        case ColliderShape::Capsule: return geom::RayCapsule(o, d, c.segmentA(), c.segmentB(), c.worldRadius(), hit);
        case ColliderShape::Box: return geom::RayObb(o, d, {c.worldCenter(), c.rotation(), c.worldHalfExtents()}, hit);
    }
    return false;
}

// Parameter range [t0, t1] of the ray inside the box; false when it misses.
bool ClipToBox(Vec3 o, Vec3 d, const Bounds& b, float& t0, float& t1) {
    const float lo[3] = {b.min().x, b.min().y, b.min().z};
    const float hi[3] = {b.max().x, b.max().y, b.max().z};
    const float oo[3] = {o.x, o.y, o.z};
    const float dd[3] = {d.x, d.y, d.z};
    for (int i = 0; i < 3; ++i) {
        if (dd[i] == 0.0f) {
            if (oo[i] < lo[i] || oo[i] > hi[i]) return false;
            continue;
        }
        float a = (lo[i] - oo[i]) / dd[i], c = (hi[i] - oo[i]) / dd[i];
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask) const {
    const Vec3 o = ray.origin, d = ray.direction;
    if (mask == 0 || d.SqrLength() < 0.5f || !(maxDistance >= 0.0f)) return false;
    if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(o.z)) return false;

    float best = maxDistance;
    const Collider* found = nullptr;
    geom::RayHitInfo bestInfo, info;
    auto test = [&](std::uint32_t slot) {
        if ((proxies_[slot].bit & mask) == 0) return;
        const Collider& c = *slots_[slot];
        if (RayCollider(c, o, d, info) && info.distance <= best) {
            // Equal distances go to the older collider, as the overlaps order them.
            if (found && info.distance == best && found->id() < c.id()) return;
            best = info.distance;
            bestInfo = info;
            found = &c;
        }
    };

    if (!settings_.useGrid) {
        for (std::uint32_t s = 0; s < slots_.size(); ++s) test(s);  // removed slots have no layer bit
    } else {
        for (std::uint32_t s : oversized_) test(s);
        float t0 = 0.0f, t1 = best;
        const float reach = 0.5f * kMaxCellCoord * settings_.cellSize;  // well inside the clamped cells
        auto far = [reach](Vec3 q) { return !(std::fabs(q.x) < reach && std::fabs(q.z) < reach); };
        const bool crossesGrid = !gridEmpty_ && ClipToBox(o, d, gridBounds_, t0, t1);
        if (crossesGrid && (far(o + d * t0) || far(o + d * t1) ||
                            !((std::fabs(d.x) + std::fabs(d.z)) * (t1 - t0) * invCell_ < kMaxWalkCells))) {
            // A walk this long, or out where the cells are clamped, would cost
            // more than testing every collider, or go wrong: test them all.
            for (std::uint32_t s = 0; s < slots_.size(); ++s) test(s);
        } else if (crossesGrid) {
            std::uint32_t stamp = NextStamp();
            Vec3 p = o + d * t0;
            int cx = static_cast<int>(std::floor(p.x * invCell_));
            int cz = static_cast<int>(std::floor(p.z * invCell_));
            const float cell = settings_.cellSize;
            // Ray parameter at which the walk crosses the next x and z cell borders.
            int stepX = d.x > 0 ? 1 : (d.x < 0 ? -1 : 0);
            int stepZ = d.z > 0 ? 1 : (d.z < 0 ? -1 : 0);
            float nextX = stepX == 0 ? kInf : ((cx + (stepX > 0 ? 1 : 0)) * cell - o.x) / d.x;
            float nextZ = stepZ == 0 ? kInf : ((cz + (stepZ > 0 ? 1 : 0)) * cell - o.z) / d.z;
            float deltaX = stepX == 0 ? kInf : cell / std::fabs(d.x);
            float deltaZ = stepZ == 0 ? kInf : cell / std::fabs(d.z);
            // Enough steps to cross the clipped span, with a margin for rounding.
            long long guard = 4 + static_cast<long long>((std::fabs(d.x) + std::fabs(d.z)) * (t1 - t0) * invCell_);
            for (long long i = 0; i <= guard; ++i) {
                const std::uint32_t b = BucketIndex(cx, cz);
                for (std::uint32_t k = 0; k < buckets_[b].count; ++k) {
                    const GridEntry& e = EntryAt(b, k);
                    if ((e.bit & mask) != 0 && stamps_[e.slot] != stamp) {
                        stamps_[e.slot] = stamp;
                        test(e.slot);
                    }
                }
                float cellExit = std::min(nextX, nextZ);
                if (cellExit >= std::min(t1, best)) break;
                if (nextX < nextZ) {
                    cx += stepX;
                    nextX += deltaX;
                } else {
                    cz += stepZ;
                    nextZ += deltaZ;
                }
            }
        }
    }
    if (!found) return false;
    hit.distance = best;
    hit.point = o + d * best;
    hit.normal = bestInfo.normal;
    hit.collider = const_cast<Collider*>(found);
    return true;
}

}  // namespace eng
