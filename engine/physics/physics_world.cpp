/*
 * Keeps colliders in numbered slots and answers which of them touch a sphere or box. A change to a
 * collider goes through Refresh, which copies what queries read into dense per-slot arrays and
 * files the slot either in a hashed x-z grid or in a list of oversized ones. The public overlap
 * calls build a QueryShape and hand it to Overlap, which gathers slots, runs the exact tests and
 * lets Emit sort the hits and write them out. Scratch vectors and the query stamp live in the
 * world and change even in const calls, so two queries must not run at once.
 */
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
// A collider no wider than a cell covers at most four.
constexpr std::size_t kCellsPerSmallCollider = 4;

// Up to this many collider slots a query scans them all: the grid's fixed
// cost (cell range, stamps, candidate list) is worth it only past about
// 40 colliders (bench_world, BM_OverlapGrid beside BM_OverlapBrute).
constexpr std::size_t kScanAllUpTo = 40;

// floor, not a plain cast, keeps cells equally wide across zero: with 4 m cells, -0.5 gives cell
// -1, where truncation would give 0 and merge it with the cell beside it. Clamping comes before
// the cast because converting a float beyond int's range is undefined.
int CellCoord(float v, float invCell, float limit) {
    float c = std::floor(v * invCell);
    return static_cast<int>(Clamp(c, -limit, limit));
}

// Keeps NaN and infinity away from the cell arithmetic. Refresh and Overlap both check this before
// they call CellRange.
bool Finite(const Bounds& b) {
    return std::isfinite(b.center.x) && std::isfinite(b.center.y) && std::isfinite(b.center.z) &&
           std::isfinite(b.extents.x) && std::isfinite(b.extents.y) && std::isfinite(b.extents.z);
}

}  // namespace

// One query in the form the tests need: the exact shape plus the axis-aligned box around it, which
// Overlap uses for cheap rejection. Only the fields of the chosen shape are filled; the other
// keeps its default.
struct PhysicsWorld::QueryShape {
    ColliderShape shape;
    Vec3 center;
    float radius = 0;  // sphere
    geom::Obb box{};   // box
    Bounds bounds{};

    // Exact test against one collider. It compares squared lengths to avoid square roots, and uses
    // <= so that shapes which just meet count as touching.
    bool Touches(const Proxy& c, const BoxShape& bx) const {
        if (shape == ColliderShape::Sphere) {
            switch (c.shape) {
                case ColliderShape::Sphere: {
                    float rr = radius + c.radius;
                    return (c.a - center).SqrLength() <= rr * rr;
                }
                case ColliderShape::Capsule: {
                    // A capsule is its core segment thickened by its radius, so it touches when
                    // the distance from the sphere's centre to the segment is at most both radii
                    // together.
                    float rr = radius + c.radius;
                    return geom::SqrDistPointSegment(center, c.a, c.b) <= rr * rr;
                }
                case ColliderShape::Box:
                    return geom::SqrDistPointObb(center, {c.a, bx.rotation, bx.half}) <= radius * radius;
            }
            return false;
        }
        // The query is a box from here on. Spheres and capsules are measured from their centre or
        // core to the box, then compared with their own radius.
        switch (c.shape) {
            case ColliderShape::Sphere: return geom::SqrDistPointObb(c.a, box) <= c.radius * c.radius;
            case ColliderShape::Capsule: return geom::SqrDistSegmentObb(c.a, c.b, box) <= c.radius * c.radius;
            case ColliderShape::Box: return geom::ObbOverlap(box, {c.a, bx.rotation, bx.half});
        }
        return false;
    }
};

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Settings{}) {}

PhysicsWorld::PhysicsWorld(const Settings& settings) : settings_(settings) {
    // Written as !(x > 0) so that NaN is caught too; infinity needs the second check. Either would
    // spoil invCell_ and with it every cell coordinate.
    if (!(settings_.cellSize > 0.0f) || !std::isfinite(settings_.cellSize)) {
        Log::Error("PhysicsWorld cell size must be positive; using 4");
        settings_.cellSize = 4.0f;
    }
    invCell_ = 1.0f / settings_.cellSize;
    // The upper bound of 2^20 also keeps the doubling below from overflowing. A request of 3000
    // becomes 4096; zero or less becomes one bucket.
    int wanted = std::clamp(settings_.bucketCount, 1, 1 << 20);
    std::uint32_t n = 1;
    while (n < static_cast<std::uint32_t>(wanted)) n <<= 1;
    // Written back because Overlap compares cell counts with the real number of buckets.
    settings_.bucketCount = static_cast<int>(n);
    // Works as a cheap modulo only because n is a power of two.
    bucketMask_ = n - 1;
    buckets_.resize(n);
    Reserve(64);
}

PhysicsWorld::~PhysicsWorld() = default;

// Grows capacity only: no slot is made, and a smaller n than before changes nothing. Spill chunks
// are the exception, as they are created at once and put on the free list.
void PhysicsWorld::Reserve(int n) {
    if (n <= 0) return;
    auto want = static_cast<std::size_t>(n);
    slots_.reserve(want);
    freeSlots_.reserve(want);
    stamps_.reserve(want);
    candidates_.reserve(want);
    proxies_.reserve(want);
    boxes_.reserve(want);
    hits_.reserve(want);
    oversized_.reserve(std::min<std::size_t>(want, 256));
    ReserveSpills(want * kCellsPerSmallCollider);
}

// For 256 entries this asks for 256/6 + 256/16 + 1 = 42 + 16 + 1 = 59 chunks. Growing may move the
// pool, so a reference from EntryAt must not be held across this call.
void PhysicsWorld::ReserveSpills(std::size_t entries) {
    // At worst every crowded bucket holds one entry more than its inline
    // room, in a chunk of its own; and a chunk is rarely full.
    const std::size_t chunks = entries / (kInlineEntries + 1) + entries / kSpillChunk + 1;
    const std::size_t have = chunkNext_.size();
    if (chunks <= have) return;
    spillPool_.resize(chunks * kSpillChunk);
    chunkNext_.resize(chunks);
    // Pushes the new chunks in front of the free list from the highest down, so the lowest new one
    // is handed out first.
    for (std::size_t c = chunks; c-- > have;) {
        chunkNext_[c] = freeChunk_;
        freeChunk_ = static_cast<std::uint32_t>(c);
    }
}

std::uint32_t PhysicsWorld::TakeChunk() {
    // Multiplying by kInlineEntries + 1 cancels the division in ReserveSpills, so the pool at
    // least doubles: 59 chunks ask for 708 entries and give 118 + 44 + 1 = 163.
    if (freeChunk_ == kNoChunk) ReserveSpills(chunkNext_.size() * 2 * (kInlineEntries + 1));  // more than foreseen
    const std::uint32_t c = freeChunk_;
    freeChunk_ = chunkNext_[c];
    // Cuts the chunk off the free list. Walks along a bucket's chain stop at kNoChunk, so without
    // this they would run on into free chunks.
    chunkNext_[c] = kNoChunk;
    return c;
}

// Makes the collider but does not file it: the caller sets the remaining fields, then a setter
// that refreshes. Freed slots are reused last in, first out, while ids keep counting up, so slot
// order says nothing about creation order.
Collider* PhysicsWorld::Add(ColliderShape shape, Vec3 position, int layer) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        proxies_.emplace_back();
        boxes_.emplace_back();
        stamps_.push_back(0);
        // A query records each slot at most once, so room for one hit and one candidate per slot
        // is enough for it never to allocate.
        hits_.reserve(slots_.size());
        candidates_.reserve(slots_.size());
        ReserveSpills(slots_.size() * kCellsPerSmallCollider);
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
    // Stored directly, not through the setter, so the radius is already in place when SetHeight
    // runs.
    c->radius_ = radius >= 0.0f ? radius : 0.0f;
    if (radius < 0.0f) Log::Error("Collider radius must not be negative");
    c->SetHeight(height);
    return c;
}

Collider* PhysicsWorld::AddBox(Vec3 position, Vec3 halfExtents, int layer, Quat rotation) {
    Collider* c = Add(ColliderShape::Box, position, layer);
    // Set before the extents, so the shape is worked out with the final rotation.
    c->rotation_ = rotation;
    c->SetHalfExtents(halfExtents);
    return c;
}

void PhysicsWorld::Remove(Collider* collider) {
    if (!collider) return;
    // The slot must hold this very pointer, so a collider of another world is turned away before
    // anything is changed.
    if (collider->world_ != this || collider->slot_ >= slots_.size() || slots_[collider->slot_].get() != collider) {
        Log::Error("PhysicsWorld::Remove: the collider does not belong to this world");
        return;
    }
    // Disabling first makes Refresh want neither grid nor list, so it takes the slot out of
    // whichever holds it. This must happen while the collider still exists, because its stored
    // cell range tells where its entries are.
    collider->enabled_ = false;
    Refresh(*collider);  // leaves grid and oversized list
    std::uint32_t slot = collider->slot_;
    slots_[slot].reset();
    // Clears the layer bit, so a scan over all slots passes this one by and never reaches the null
    // pointer.
    proxies_[slot] = {};
    stamps_[slot] = 0;
    freeSlots_.push_back(slot);
    --liveCount_;
}

// Gives the inclusive cell range of a box and says whether it is small enough for the grid. With 4
// m cells a box from 0 to 10 on both axes covers cells 0 to 2, nine in all. The range is filled in
// even when the answer is false, which Overlap relies on.
bool PhysicsWorld::CellRange(const Bounds& b, int& x0, int& z0, int& x1, int& z1) const {
    Vec3 lo = b.min(), hi = b.max();
    x0 = CellCoord(lo.x, invCell_, kMaxCellCoord);
    z0 = CellCoord(lo.z, invCell_, kMaxCellCoord);
    x1 = CellCoord(hi.x, invCell_, kMaxCellCoord);
    z1 = CellCoord(hi.z, invCell_, kMaxCellCoord);
    // Widened first: a clamped range can span over two million cells per axis, and the product
    // would overflow an int.
    long long cells = (static_cast<long long>(x1) - x0 + 1) * (static_cast<long long>(z1) - z0 + 1);
    return cells <= kMaxCellsPerCollider;
}

std::uint32_t PhysicsWorld::BucketIndex(int cx, int cz) const {
    // Unsigned on purpose: negative cells convert and products wrap in a defined way. Different
    // cells may land in the same bucket, so queries still compare the box in each entry.
    std::uint32_t h = static_cast<std::uint32_t>(cx) * 73856093u ^ static_cast<std::uint32_t>(cz) * 19349663u;
    return h & bucketMask_;
}

// Finds the i-th entry of a bucket, inline or spilled; i must be below the bucket's count, or
// equal to it once BucketPush has made room. Entry 25 is number 20 past the inline five: one link
// onward, then place 4 in that chunk.
PhysicsWorld::GridEntry& PhysicsWorld::EntryAt(std::uint32_t b, std::uint32_t i) const {
    GridBucket& bucket = buckets_[b];
    if (i < kInlineEntries) return bucket.entries[i];
    std::uint32_t j = i - kInlineEntries, c = bucket.spill;
    for (; j >= kSpillChunk; j -= kSpillChunk) c = chunkNext_[c];
    return spillPool_[c * kSpillChunk + j];
}

// Entries stay packed without gaps, so count alone tells where the next one goes. The 6th entry
// opens the first chunk, the 22nd the second.
void PhysicsWorld::BucketPush(std::uint32_t b, const GridEntry& e) {
    GridBucket& bucket = buckets_[b];
    if (bucket.count < kInlineEntries) {
        bucket.entries[bucket.count] = e;
    } else {
        const std::uint32_t j = bucket.count - kInlineEntries;
        if (j % kSpillChunk == 0) {  // the bucket's chunks are full: link one more at the end
            const std::uint32_t fresh = TakeChunk();
            if (j == 0) {
                bucket.spill = fresh;
            } else {
                std::uint32_t c = bucket.spill;
                while (chunkNext_[c] != kNoChunk) c = chunkNext_[c];
                chunkNext_[c] = fresh;
            }
        }
        // Looked up only after TakeChunk, which may have moved the pool.
        EntryAt(b, bucket.count) = e;
    }
    ++bucket.count;
}

void PhysicsWorld::BucketErase(std::uint32_t b, std::uint32_t slot) {
    // One entry per covered cell: two cells of the collider may share a
    // bucket, so remove exactly one entry each time.
    GridBucket& bucket = buckets_[b];
    for (std::uint32_t i = 0; i < bucket.count; ++i) {
        if (EntryAt(b, i).slot != slot) continue;
        const std::uint32_t last = bucket.count - 1;
        // The last entry fills the gap. This changes the order in the bucket, which is harmless
        // because Emit sorts the hits.
        EntryAt(b, i) = EntryAt(b, last);
        --bucket.count;
        // True when the removed place was the first of its chunk, for example last = 21, where 21
        // - 5 = 16.
        if (last >= kInlineEntries && (last - kInlineEntries) % kSpillChunk == 0) {
            // The last chunk is empty now: back to the free list.
            std::uint32_t* link = &bucket.spill;
            while (chunkNext_[*link] != kNoChunk) link = &chunkNext_[*link];
            // link is the very field that leads to the last chunk, either the bucket's own or one
            // in chunkNext_, so clearing it detaches the chunk in both cases.
            const std::uint32_t emptied = *link;
            *link = kNoChunk;
            chunkNext_[emptied] = freeChunk_;
            freeChunk_ = emptied;
        }
        return;
    }
}

// Needs the collider's stored cell range and its proxy to be up to date, as Refresh ensures before
// calling.
void PhysicsWorld::GridInsert(Collider& c) {
    const Proxy& p = proxies_[c.slot_];
    const GridEntry e{p.x0, p.z0, p.x1, p.z1, p.bit, c.slot_};
    for (int z = c.cz0_; z <= c.cz1_; ++z)
        for (int x = c.cx0_; x <= c.cx1_; ++x) BucketPush(BucketIndex(x, z), e);
    c.inGrid_ = true;
}

void PhysicsWorld::GridUpdate(Collider& c) {
    const Proxy& p = proxies_[c.slot_];
    const GridEntry e{p.x0, p.z0, p.x1, p.z1, p.bit, c.slot_};
    for (int z = c.cz0_; z <= c.cz1_; ++z)
        for (int x = c.cx0_; x <= c.cx1_; ++x) {
            // Two cells of the collider may share a bucket: every entry of the slot is rewritten.
            std::uint32_t b = BucketIndex(x, z);
            for (std::uint32_t i = 0; i < buckets_[b].count; ++i)
                if (GridEntry& g = EntryAt(b, i); g.slot == c.slot_) g = e;
        }
}

// Walks the stored cell range, so it must run before Refresh overwrites that range with the new
// one; otherwise old entries would stay behind.
void PhysicsWorld::GridErase(Collider& c) {
    for (int z = c.cz0_; z <= c.cz1_; ++z)
        for (int x = c.cx0_; x <= c.cx1_; ++x) BucketErase(BucketIndex(x, z), c.slot_);
    c.inGrid_ = false;
}

// Brings proxy, box record and grid or list membership in line with the collider. An enabled
// collider ends up in exactly one of grid and oversized list, a disabled one in neither.
void PhysicsWorld::Refresh(Collider& c) {
    c.UpdateWorldShape();
    Proxy& px = proxies_[c.slot_];
    const Vec3 lo = c.bounds_.min(), hi = c.bounds_.max();
    px.x0 = lo.x;
    px.z0 = lo.z;
    px.x1 = hi.x;
    px.z1 = hi.z;
    px.y0 = lo.y;
    px.y1 = hi.y;
    // With no bit set, a disabled collider fails the mask test of every query.
    px.bit = c.enabled_ ? MaskOfLayer(c.layer_) : 0;
    px.id = c.id_;
    px.shape = c.shape_;
    px.radius = c.worldRadius_;
    px.a = c.shape_ == ColliderShape::Capsule ? c.segA_ : c.worldCenter_;
    px.b = c.segB_;
    boxes_[c.slot_] = {c.rotation_, c.worldHalf_};
    bool wantGrid = false, wantOversized = false;
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    if (c.enabled_) {
        // The order of the tests matters: CellRange is reached only with finite bounds. With 4 m
        // cells, a floor from 0 to 33 on both axes covers 9 x 9 = 81 cells, over the limit of 64,
        // and goes to the list.
        if (settings_.useGrid && Finite(c.bounds_) && CellRange(c.bounds_, x0, z0, x1, z1)) wantGrid = true;
        else wantOversized = true;
    }
    if (c.inGrid_) {
        if (!wantGrid || x0 != c.cx0_ || z0 != c.cz0_ || x1 != c.cx1_ || z1 != c.cz1_) GridErase(c);
        else GridUpdate(c);  // same cells: only the boxes in them change
    }
    // Also reached by a collider that GridErase has just taken out of its old cells, since that
    // call clears inGrid_.
    if (wantGrid && !c.inGrid_) {
        c.cx0_ = x0;
        c.cz0_ = z0;
        c.cx1_ = x1;
        c.cz1_ = z1;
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

// Gives each grid query its own number, so marks from earlier queries need no clearing. Zero is
// never handed out, as it means a slot not yet seen.
std::uint32_t PhysicsWorld::NextStamp() const {
    if (++stamp_ == 0) {  // wrapped: old stamps could match again
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
    return stamp_;
}

// Sorts before cutting to the buffer's size, so a short buffer gets the smallest ids and a
// follow-up query with startAfter skips nothing. The cast below keeps the low half of the key, the
// slot.
int PhysicsWorld::Emit(std::span<Collider*> results) const {
    // By id, the high half. Queries find a few dozen at most: insertion sort.
    if (hits_.size() <= 48) {
        for (std::size_t i = 1; i < hits_.size(); ++i) {
            std::uint64_t v = hits_[i];
            std::size_t j = i;
            for (; j > 0 && hits_[j - 1] > v; --j) hits_[j] = hits_[j - 1];
            hits_[j] = v;
        }
    } else {
        std::sort(hits_.begin(), hits_.end());
    }
    std::size_t n = std::min(hits_.size(), results.size());
    for (std::size_t i = 0; i < n; ++i) results[i] = slots_[static_cast<std::uint32_t>(hits_[i])].get();
    return static_cast<int>(n);
}

// Shared by both overlap queries: a plain scan in small worlds, otherwise the oversized list
// followed by the grid. Both paths end in the same consider test.
int PhysicsWorld::Overlap(const QueryShape& q, std::span<Collider*> results, LayerMask mask,
                          ColliderId startAfter) const {
    hits_.clear();
    if (results.empty() || mask == 0 || !Finite(q.bounds)) return 0;
    const Vec3 qlo = q.bounds.min(), qhi = q.bounds.max();
    auto consider = [&](std::uint32_t slot) {
        const Proxy& p = proxies_[slot];
        // Cheap rejections before the exact test. The comparisons are strict, so boxes that only
        // share an edge go on to Touches.
        if ((p.bit & mask) == 0 || p.id <= startAfter || p.x0 > qhi.x || p.x1 < qlo.x || p.z0 > qhi.z || p.z1 < qlo.z ||
            p.y0 > qhi.y || p.y1 < qlo.y)
            return;
        // With the id in the high half, sorting plain integers sorts by id.
        if (q.Touches(p, boxes_[slot])) hits_.push_back(std::uint64_t{p.id} << 32 | slot);
    };
    // Counts slots, including freed ones, not live colliders.
    if (!settings_.useGrid || slots_.size() <= kScanAllUpTo) {
        for (std::uint32_t s = 0; s < slots_.size(); ++s) consider(s);  // removed slots have no layer bit
        return Emit(results);
    }
    // These are in no bucket, so they need their own pass; nor can they be met again in the grid.
    for (std::uint32_t s : oversized_) consider(s);
    if (!gridEmpty_ && q.bounds.Intersects(gridBounds_)) {
        // Only cells where grid colliders may be: the query box clipped to
        // the box around everything ever put in the grid.
        Bounds clip = Bounds::FromMinMax(Vec3::Max(q.bounds.min(), gridBounds_.min()),
                                         Vec3::Min(q.bounds.max(), gridBounds_.max()));
        int x0, z0, x1, z1;
        CellRange(clip, x0, z0, x1, z1);
        const std::uint32_t stamp = NextStamp();
        std::uint32_t* stamps = stamps_.data();
        // Three passes so that memory is asked for ahead of use: the buckets,
        // then the records of the colliders near the query, then the tests.
        candidates_.clear();
        auto visitEntries = [&](const GridEntry* e, std::uint32_t n) {
            for (std::uint32_t i = 0; i < n; ++i, ++e) {
                // One branch instead of five: about half the entries pass, so
                // the single tests would mispredict often.
                const bool near =
                    ((e->bit & mask) != 0) & (e->x0 <= qhi.x) & (e->x1 >= qlo.x) & (e->z0 <= qhi.z) & (e->z1 >= qlo.z);
                // Only entries that pass are stamped. That is enough, as all entries of a collider
                // carry the same box and bit and are rejected alike.
                if (!near || stamps[e->slot] == stamp) continue;  // or met in another cell already
                stamps[e->slot] = stamp;
                __builtin_prefetch(&proxies_[e->slot]);
                candidates_.push_back(e->slot);
            }
        };
        const GridEntry* pool = spillPool_.data();
        const std::uint32_t* next = chunkNext_.data();
        // Inlined by force: called once per cell, it would otherwise stay a
        // call that reloads everything it captures.
        auto visit = [&](std::uint32_t b) __attribute__((always_inline)) {
            const GridBucket& bucket = buckets_[b];
            const std::uint32_t count = bucket.count;
            visitEntries(bucket.entries, std::min(count, kInlineEntries));
            if (count <= kInlineEntries) return;
            std::uint32_t rest = count - kInlineEntries, c = bucket.spill;
            // Stops with 1 to 16 entries left for the final call. A count of 25 gives 5 inline,
            // then 16, then 4.
            while (rest > kSpillChunk) {
                visitEntries(pool + c * kSpillChunk, kSpillChunk);
                rest -= kSpillChunk;
                c = next[c];
            }
            visitEntries(pool + c * kSpillChunk, rest);
        };
        const long long cells = static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1);
        // With 2048 buckets, a query over 50 x 50 = 2500 cells takes this path. Stamps keep a
        // collider found in several buckets from being listed twice.
        if (cells > settings_.bucketCount) {
            // A query wider than the hash table: visiting every bucket once is cheaper.
            for (std::uint32_t b = 0; b < buckets_.size(); ++b) visit(b);
        } else {
            if (cells <= 64)
                for (int z = z0; z <= z1; ++z)
                    for (int x = x0; x <= x1; ++x) {
                        const char* b = reinterpret_cast<const char*>(&buckets_[BucketIndex(x, z)]);
                        // Two hints, because a bucket is 128 bytes long, two blocks of 64.
                        __builtin_prefetch(b);
                        __builtin_prefetch(b + 64);
                    }
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) visit(BucketIndex(x, z));
        }
        // The bucket entries hold no height or id, so consider checks those here along with the
        // exact shape.
        for (std::uint32_t slot : candidates_) consider(slot);
    }
    return Emit(results);
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, LayerMask mask,
                                ColliderId startAfter) const {
    // Written so that NaN is refused as well. A radius of zero is allowed and tests a single
    // point.
    if (!(radius >= 0.0f)) {
        Log::Error("OverlapSphere radius must not be negative");
        return 0;
    }
    QueryShape q{ColliderShape::Sphere, center};
    q.radius = radius;
    q.bounds = {center, {radius, radius, radius}};
    return Overlap(q, results, mask, startAfter);
}

int PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, std::span<Collider*> results, LayerMask mask, Quat rotation,
                             ColliderId startAfter) const {
    // All three must pass, and NaN fails; a zero extent is allowed and gives a flat box.
    if (!(halfExtents.x >= 0.0f && halfExtents.y >= 0.0f && halfExtents.z >= 0.0f)) {
        Log::Error("OverlapBox half-extents must not be negative");
        return 0;
    }
    QueryShape q{ColliderShape::Box, center};
    q.box = {center, rotation, halfExtents};
    // The box's own axes in world space. Each world extent is the sum of the half-extents weighted
    // by how far their axes lean that way: halves (2, 1, 1) turned 90 degrees about y give extents
    // (1, 1, 2).
    Vec3 ax = rotation * Vec3::Right(), ay = rotation * Vec3::Up(), az = rotation * Vec3::Forward();
    Vec3 h = halfExtents;
    q.bounds = {center,
                {std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z,
                 std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z,
                 std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z}};
    return Overlap(q, results, mask, startAfter);
}

}  // namespace eng
