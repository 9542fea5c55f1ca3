#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/geometry.h"

namespace eng {
namespace {

// A collider whose box covers more cells than this is kept out of the grid
// and checked by every query instead (floors, walls): cheaper than touching
// hundreds of buckets whenever it moves.
constexpr int kMaxCellsPerCollider = 64;
// Cell coordinates are clamped so that far-away or huge values cannot
// overflow the arithmetic; beyond this everything shares the edge cells.
constexpr float kMaxCellCoord = 1 << 20;
// Room kept in every bucket up front, so that colliders moving between
// cells during a match seldom make a bucket grow.
constexpr std::size_t kBucketReserve = 8;

int CellCoord(float v, float invCell) {
    float c = std::floor(v * invCell);
    return static_cast<int>(Clamp(c, -kMaxCellCoord, kMaxCellCoord));
}

bool Finite(const Bounds& b) {
    return std::isfinite(b.center.x) && std::isfinite(b.center.y) && std::isfinite(b.center.z) &&
           std::isfinite(b.extents.x) && std::isfinite(b.extents.y) && std::isfinite(b.extents.z);
}

geom::Obb ObbOf(const Collider& c) { return {c.worldCenter(), c.rotation(), c.worldHalfExtents()}; }

}  // namespace

struct PhysicsWorld::QueryShape {
    ColliderShape shape;
    Vec3 center;
    float radius = 0;     // sphere
    geom::Obb box{};      // box
    Bounds bounds{};

    bool Touches(const Collider& c) const {
        if (shape == ColliderShape::Sphere) {
            float r = radius;
            switch (c.shape()) {
                case ColliderShape::Sphere: {
                    float rr = r + c.worldRadius();
                    return (c.worldCenter() - center).SqrLength() <= rr * rr;
                }
                case ColliderShape::Capsule: {
                    float rr = r + c.worldRadius();
                    return geom::SqrDistPointSegment(center, c.segmentA(), c.segmentB()) <= rr * rr;
                }
                case ColliderShape::Box:
                    return geom::SqrDistPointObb(center, ObbOf(c)) <= r * r;
            }
            return false;
        }
        switch (c.shape()) {
            case ColliderShape::Sphere:
                return geom::SqrDistPointObb(c.worldCenter(), box) <= c.worldRadius() * c.worldRadius();
            case ColliderShape::Capsule:
                return geom::SqrDistSegmentObb(c.segmentA(), c.segmentB(), box) <=
                       c.worldRadius() * c.worldRadius();
            case ColliderShape::Box:
                return geom::ObbOverlap(box, ObbOf(c));
        }
        return false;
    }
};

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Settings{}) {}

PhysicsWorld::PhysicsWorld(const Settings& settings) : settings_(settings) {
    if (!(settings_.cellSize > 0.0f) || !std::isfinite(settings_.cellSize)) {
        Log::Error("PhysicsWorld cell size must be positive; using 4");
        settings_.cellSize = 4.0f;
    }
    invCell_ = 1.0f / settings_.cellSize;
    int wanted = std::clamp(settings_.bucketCount, 1, 1 << 20);
    std::uint32_t n = 1;
    while (n < static_cast<std::uint32_t>(wanted)) n <<= 1;
    settings_.bucketCount = static_cast<int>(n);
    bucketMask_ = n - 1;
    buckets_.resize(n);
    for (auto& b : buckets_) b.reserve(kBucketReserve);
    Reserve(64);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Reserve(int n) {
    if (n <= 0) return;
    auto want = static_cast<std::size_t>(n);
    slots_.reserve(want);
    freeSlots_.reserve(want);
    stamps_.reserve(want);
    hits_.reserve(want);
    oversized_.reserve(std::min<std::size_t>(want, 256));
}

Collider* PhysicsWorld::Add(ColliderShape shape, Vec3 position, int layer) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        stamps_.push_back(0);
        hits_.reserve(slots_.size());
    }
    slots_[slot].reset(new Collider(this, nextId_++, slot, shape));
    Collider* c = slots_[slot].get();
    ++liveCount_;
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("Collider layer out of range: " + std::to_string(layer) + "; using layer 0");
        layer = 0;
    }
    c->layer_ = layer;
    c->position_ = position;
    return c;
}

Collider* PhysicsWorld::AddSphere(Vec3 position, float radius, int layer) {
    Collider* c = Add(ColliderShape::Sphere, position, layer);
    c->SetRadius(radius);  // refreshes: computes the shape and enters the grid
    return c;
}

Collider* PhysicsWorld::AddCapsule(Vec3 position, float radius, float height, int layer) {
    Collider* c = Add(ColliderShape::Capsule, position, layer);
    c->radius_ = radius >= 0.0f ? radius : 0.0f;
    if (radius < 0.0f) Log::Error("Collider radius must not be negative");
    c->SetHeight(height);
    return c;
}

Collider* PhysicsWorld::AddBox(Vec3 position, Vec3 halfExtents, int layer, Quat rotation) {
    Collider* c = Add(ColliderShape::Box, position, layer);
    c->rotation_ = rotation;
    c->SetHalfExtents(halfExtents);
    return c;
}

void PhysicsWorld::Remove(Collider* collider) {
    if (!collider) return;
    if (collider->world_ != this || collider->slot_ >= slots_.size() ||
        slots_[collider->slot_].get() != collider) {
        Log::Error("PhysicsWorld::Remove: the collider does not belong to this world");
        return;
    }
    collider->enabled_ = false;
    Refresh(*collider);  // leaves grid and oversized list
    std::uint32_t slot = collider->slot_;
    slots_[slot].reset();
    stamps_[slot] = 0;
    freeSlots_.push_back(slot);
    --liveCount_;
}

bool PhysicsWorld::CellRange(const Bounds& b, int& x0, int& z0, int& x1, int& z1) const {
    Vec3 lo = b.min(), hi = b.max();
    x0 = CellCoord(lo.x, invCell_);
    z0 = CellCoord(lo.z, invCell_);
    x1 = CellCoord(hi.x, invCell_);
    z1 = CellCoord(hi.z, invCell_);
    long long cells = (static_cast<long long>(x1) - x0 + 1) * (static_cast<long long>(z1) - z0 + 1);
    return cells <= kMaxCellsPerCollider;
}

std::vector<std::uint32_t>& PhysicsWorld::Bucket(int cx, int cz) const {
    std::uint32_t h = static_cast<std::uint32_t>(cx) * 73856093u ^ static_cast<std::uint32_t>(cz) * 19349663u;
    return buckets_[h & bucketMask_];
}

void PhysicsWorld::GridInsert(Collider& c) {
    for (int z = c.cz0_; z <= c.cz1_; ++z)
        for (int x = c.cx0_; x <= c.cx1_; ++x) Bucket(x, z).push_back(c.slot_);
    c.inGrid_ = true;
}

void PhysicsWorld::GridErase(Collider& c) {
    for (int z = c.cz0_; z <= c.cz1_; ++z)
        for (int x = c.cx0_; x <= c.cx1_; ++x) {
            auto& b = Bucket(x, z);
            // One entry per covered cell: two cells of the collider may share
            // a bucket, so remove exactly one entry each time.
            auto it = std::find(b.begin(), b.end(), c.slot_);
            if (it != b.end()) {
                *it = b.back();
                b.pop_back();
            }
        }
    c.inGrid_ = false;
}

void PhysicsWorld::Refresh(Collider& c) {
    c.UpdateWorldShape();
    bool wantGrid = false, wantOversized = false;
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    if (c.enabled_) {
        if (settings_.useGrid && Finite(c.bounds_) && CellRange(c.bounds_, x0, z0, x1, z1))
            wantGrid = true;
        else
            wantOversized = true;
    }
    if (c.inGrid_ && (!wantGrid || x0 != c.cx0_ || z0 != c.cz0_ || x1 != c.cx1_ || z1 != c.cz1_))
        GridErase(c);
    if (wantGrid && !c.inGrid_) {
        c.cx0_ = x0; c.cz0_ = z0; c.cx1_ = x1; c.cz1_ = z1;
        GridInsert(c);
        if (gridEmpty_) {
            gridBounds_ = c.bounds_;
            gridEmpty_ = false;
        } else {
            gridBounds_.Encapsulate(c.bounds_);
        }
    }
    if (wantOversized != c.oversized_) {
        if (wantOversized) {
            oversized_.push_back(c.slot_);
        } else {
            auto it = std::find(oversized_.begin(), oversized_.end(), c.slot_);
            if (it != oversized_.end()) {
                *it = oversized_.back();
                oversized_.pop_back();
            }
        }
        c.oversized_ = wantOversized;
    }
}

std::uint32_t PhysicsWorld::NextStamp() const {
    if (++stamp_ == 0) {  // wrapped: old stamps could match again
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
    return stamp_;
}

bool PhysicsWorld::Accepts(const Collider& c, LayerMask mask, ColliderId startAfter) const {
    return c.enabled_ && (MaskOfLayer(c.layer_) & mask) != 0 && c.id_ > startAfter;
}

int PhysicsWorld::Emit(std::span<Collider*> results) const {
    std::sort(hits_.begin(), hits_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return slots_[a]->id_ < slots_[b]->id_; });
    std::size_t n = std::min(hits_.size(), results.size());
    for (std::size_t i = 0; i < n; ++i) results[i] = slots_[hits_[i]].get();
    return static_cast<int>(n);
}

int PhysicsWorld::Overlap(const QueryShape& q, std::span<Collider*> results, LayerMask mask,
                          ColliderId startAfter) const {
    hits_.clear();
    if (results.empty() || mask == 0 || !Finite(q.bounds)) return 0;
    auto consider = [&](std::uint32_t slot) {
        const Collider& c = *slots_[slot];
        if (Accepts(c, mask, startAfter) && c.bounds_.Intersects(q.bounds) && q.Touches(c))
            hits_.push_back(slot);
    };
    if (!settings_.useGrid) {
        for (std::uint32_t s = 0; s < slots_.size(); ++s)
            if (slots_[s]) consider(s);
        return Emit(results);
    }
    for (std::uint32_t s : oversized_) consider(s);
    if (!gridEmpty_ && q.bounds.Intersects(gridBounds_)) {
        // Only cells where grid colliders may be: the query box clipped to
        // the box around everything ever put in the grid.
        Bounds clip = Bounds::FromMinMax(Vec3::Max(q.bounds.min(), gridBounds_.min()),
                                         Vec3::Min(q.bounds.max(), gridBounds_.max()));
        int x0, z0, x1, z1;
        bool small = CellRange(clip, x0, z0, x1, z1);
        std::uint32_t stamp = NextStamp();
        if (!small && static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) > settings_.bucketCount) {
            // A query wider than the hash table: visiting every bucket once is cheaper.
            for (const auto& b : buckets_)
                for (std::uint32_t s : b)
                    if (stamps_[s] != stamp) {
                        stamps_[s] = stamp;
                        consider(s);
                    }
        } else {
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x)
                    for (std::uint32_t s : Bucket(x, z))
                        if (stamps_[s] != stamp) {
                            stamps_[s] = stamp;
                            consider(s);
                        }
        }
    }
    return Emit(results);
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, LayerMask mask,
                                ColliderId startAfter) const {
    if (!(radius >= 0.0f)) {
        Log::Error("OverlapSphere radius must not be negative");
        return 0;
    }
    QueryShape q{ColliderShape::Sphere, center};
    q.radius = radius;
    q.bounds = {center, {radius, radius, radius}};
    return Overlap(q, results, mask, startAfter);
}

int PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, std::span<Collider*> results, LayerMask mask,
                             Quat rotation, ColliderId startAfter) const {
    if (!(halfExtents.x >= 0.0f && halfExtents.y >= 0.0f && halfExtents.z >= 0.0f)) {
        Log::Error("OverlapBox half-extents must not be negative");
        return 0;
    }
    QueryShape q{ColliderShape::Box, center};
    q.box = {center, rotation, halfExtents};
    Vec3 ax = rotation * Vec3::Right(), ay = rotation * Vec3::Up(), az = rotation * Vec3::Forward();
    Vec3 h = halfExtents;
    q.bounds = {center,
                {std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z,
                 std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z,
                 std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z}};
    return Overlap(q, results, mask, startAfter);
}

}  // namespace eng
