#pragma once
// The physics world: colliders and the queries on them.
//
// Queries write into a buffer the caller owns and return how many colliders
// they wrote, never more than the buffer holds, and allocate nothing. Results
// come in increasing collider id (creation order), so the same scene gives
// the same answer every time. When a buffer comes back full there may be
// more: pass the last id returned as `startAfter` to the same query to get
// the next ones (colliders with a larger id), or simply query again later
// once the caller has dealt with the first ones (they moved away, were
// disabled, or the caller skips them some other way).
//
// A uniform grid over the x-z plane finds the candidates, so a query costs
// about the same in a world of 200 colliders as in one of 2,000 (of the same
// density); up to 40 colliders a query simply tests them all, which is
// cheaper there. A collider that moves within its cells only has its records
// there rewritten; crossing into other cells moves them. Queries keep scratch
// state in the world: one thread at a time.
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/owner.h"
#include "engine/core/ray.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"

namespace eng {

struct RaycastHit {
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;  // along the ray's unit direction
    Collider* collider = nullptr;
};

class PhysicsWorld {
public:
    struct Settings {
        // Edge of a grid cell in metres; about the size of a typical query
        // works best. [Limit: > 0]
        float cellSize = 4.0f;
        // Hash buckets the cells fall into (rounded up to a power of two).
        int bucketCount = 2048;
        // Off: every query tests every collider (for comparisons).
        bool useGrid = true;
    };

    PhysicsWorld();
    explicit PhysicsWorld(const Settings& settings);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // New enabled colliders. The pointer stays valid until Remove or the
    // world's destruction. A bad layer logs an error and uses layer 0.
    Collider* AddSphere(Vec3 position, float radius, int layer = 0);
    // height: total, end caps included, along the local y axis.
    Collider* AddCapsule(Vec3 position, float radius, float height, int layer = 0);
    Collider* AddBox(Vec3 position, Vec3 halfExtents, int layer = 0, Quat rotation = {});
    // Frees the collider; null does nothing. Pointers to it dangle afterwards.
    void Remove(Collider* collider);
    // Makes room so that adding up to n colliders allocates no query scratch later.
    void Reserve(int n);

    int colliderCount() const { return liveCount_; }
    const Settings& settings() const { return settings_; }

    // Queries fill a buffer the caller owns and return how many they wrote:
    // at most results.size(), in order of collider id, only ids above
    // startAfter (pass the last id of a full buffer to read on). 0 when
    // nothing touches; a negative radius or extent logs an error and finds 0.
    // Never allocate once the world is warm. Units are metres.
    //
    // Colliders on a layer of mask that touch the sphere.
    int OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, LayerMask mask = kAllLayers,
                      ColliderId startAfter = 0) const;
    // Colliders on a layer of mask that touch the box (half-extents, rotation).
    int OverlapBox(Vec3 center, Vec3 halfExtents, std::span<Collider*> results, LayerMask mask = kAllLayers,
                   Quat rotation = {}, ColliderId startAfter = 0) const;

    // Nearest collider on a layer of mask that the ray enters within
    // maxDistance (unlimited by default). Colliders the ray starts inside are
    // not hit. A zero direction hits nothing. False: no hit, and hit is left
    // as it was.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                 LayerMask mask = kAllLayers) const;
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = kAllLayers) const {
        return Raycast(Ray(origin, direction), hit, maxDistance, mask);
    }

private:
    friend class Collider;
    struct QueryShape;

    Collider* Add(ColliderShape shape, Vec3 position, int layer);
    void Refresh(Collider& c);  // after a change of pose, shape or enabled
    void GridInsert(Collider& c);
    void GridErase(Collider& c);
    // A collider's record in one grid cell: its box and layer bit beside
    // the slot, so a query rejects most candidates reading the bucket alone.
    struct GridEntry {
        float x0 = 0, z0 = 0, x1 = 0, z1 = 0;  // the box across; height is checked later
        LayerMask bit = 0;
        std::uint32_t slot = 0;
    };
    // A hash bucket keeps its first entries inline, so a query reaches them
    // without following a pointer; crowded buckets spill into chunks of
    // kSpillChunk entries from one pool, linked from the bucket. The pool
    // grows as colliders are added, to hold all their entries even if every
    // cell were crowded, so crowds moving about take chunks and give them
    // back without allocating.
    static constexpr std::uint32_t kInlineEntries = 5;
    static constexpr std::uint32_t kSpillChunk = 16;
    static constexpr std::uint32_t kNoChunk = ~0u;
    // Cell coordinates are clamped to +-this, so that far-away or huge values
    // cannot overflow the arithmetic; beyond it everything shares edge cells.
    static constexpr float kMaxCellCoord = 1 << 20;
    struct alignas(64) GridBucket {
        std::uint32_t count = 0;
        std::uint32_t spill = kNoChunk;  // first chunk of the entries past the inline ones
        GridEntry entries[kInlineEntries];
    };
    static_assert(sizeof(GridBucket) == 128);
    std::uint32_t BucketIndex(int cx, int cz) const;
    GridEntry& EntryAt(std::uint32_t bucket, std::uint32_t i) const;
    void BucketPush(std::uint32_t bucket, const GridEntry& e);
    // Spill chunks for up to n grid entries spread over crowded cells.
    void ReserveSpills(std::size_t entries);
    std::uint32_t TakeChunk();
    void BucketErase(std::uint32_t bucket, std::uint32_t slot);
    void GridUpdate(Collider& c);
    bool CellRange(const Bounds& b, int& x0, int& z0, int& x1, int& z1) const;
    std::uint32_t NextStamp() const;
    int Overlap(const QueryShape& q, std::span<Collider*> results, LayerMask mask, ColliderId startAfter) const;
    int Emit(std::span<Collider*> results) const;

    // What a query reads of a collider, dense per slot: box, layer bit (0
    // while disabled or removed), id and world shape. The first cache line
    // holds everything a sphere or capsule test needs; boxes also read boxes_.
    struct alignas(64) Proxy {
        float x0 = 0, z0 = 0, x1 = 0, z1 = 0, y0 = 0, y1 = 0;
        LayerMask bit = 0;
        ColliderId id = 0;
        ColliderShape shape = ColliderShape::Sphere;
        float radius = 0;
        Vec3 a{};  // sphere and box: centre; capsule: one end of the core
        Vec3 b{};  // capsule: the other end
    };
    static_assert(sizeof(Proxy) == 64);
    struct BoxShape {
        Quat rotation{};
        Vec3 half{};
    };

    Settings settings_;
    float invCell_ = 0.25f;
    std::uint32_t bucketMask_ = 0;
    std::vector<Owner<Collider>> slots_;  // null where removed
    std::vector<Proxy> proxies_;          // per slot
    std::vector<BoxShape> boxes_;         // per slot, used by boxes
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> oversized_;  // slots of enabled colliders outside the grid
    mutable std::vector<GridBucket> buckets_;
    mutable std::vector<GridEntry> spillPool_;  // kSpillChunk entries per chunk
    std::vector<std::uint32_t> chunkNext_;      // per chunk: the next of its bucket, or of the free list
    std::uint32_t freeChunk_ = kNoChunk;
    mutable std::vector<std::uint32_t> stamps_;      // per slot: last query that saw it
    mutable std::vector<std::uint64_t> hits_;        // found by the current query: id << 32 | slot
    mutable std::vector<std::uint32_t> candidates_;  // slots near the current query
    mutable std::uint32_t stamp_ = 0;
    ColliderId nextId_ = 1;
    int liveCount_ = 0;
    Bounds gridBounds_{};  // grows to hold every collider ever put in the grid
    bool gridEmpty_ = true;
};

}  // namespace eng
