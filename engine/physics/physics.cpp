/*
 * Connects the static Physics calls to the current engine's PhysicsState, which owns the world and
 * the list of enabled collider components. The world is made on first use, and a frame hook syncs
 * the listed components. Each component stores its own list index, so joining and leaving need no
 * search.
 */
#include "engine/physics/physics.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider_components.h"
#include "engine/physics/physics_state.h"

namespace eng {

PhysicsState::PhysicsState(Engine& engine) {
    enabled_.reserve(1024);
    layerNames_[kDefaultLayer] = "Default";
    layerNames_[kCharacterLayer] = "Character";
    // The hook captures this, so the state must stay at the same address while the hook can run.
    engine.AddFrameHook(FramePhase::EarlyUpdate, [this] { SyncAll(); });
}

PhysicsWorld& PhysicsState::world() {
    if (!world_) world_ = std::make_unique<PhysicsWorld>(settings_);
    return *world_;
}

void PhysicsState::Enabled(ColliderComponent* c) {
    // A second call must not list the component twice, as syncIndex_ can track only one place.
    if (c->syncIndex_ >= 0) return;
    c->syncIndex_ = static_cast<int>(enabled_.size());
    enabled_.push_back(c);
}

// Fills the gap with the last entry, so order is not kept: removing A from [A, B, C] leaves [C, B]
// with C at 0. The -1 is written last because c may itself be the last entry.
void PhysicsState::Disabled(ColliderComponent* c) {
    int i = c->syncIndex_;
    if (i < 0) return;
    ColliderComponent* last = enabled_.back();
    enabled_[static_cast<std::size_t>(i)] = last;
    last->syncIndex_ = i;
    enabled_.pop_back();
    c->syncIndex_ = -1;
}

PhysicsWorld& Physics::World() { return PhysicsState::Get().world(); }

bool Physics::Configure(const PhysicsWorld::Settings& settings) {
    PhysicsState& s = PhysicsState::Get();
    // Colliders point back to their world, so only an empty one may be dropped. The next world()
    // call builds a new one, and references taken from World() earlier become invalid.
    if (s.world_ && s.world_->colliderCount() > 0) {
        Log::Error("Physics::Configure: the world already holds colliders; settings unchanged");
        return false;
    }
    s.world_.reset();
    s.settings_ = settings;
    return true;
}

int Physics::OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, LayerMask mask,
                           ColliderId startAfter) {
    return World().OverlapSphere(center, radius, results, mask, startAfter);
}

int Physics::OverlapBox(Vec3 center, Vec3 halfExtents, std::span<Collider*> results, LayerMask mask, Quat rotation,
                        ColliderId startAfter) {
    return World().OverlapBox(center, halfExtents, results, mask, rotation, startAfter);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask) {
    return World().Raycast(ray, hit, maxDistance, mask);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
    return World().Raycast(Ray(origin, direction), hit, maxDistance, mask);
}

void PhysicsState::SyncAll() {
    // Disabled components are not listed; they catch up through the Sync in OnEnable.
    for (std::size_t i = 0; i < enabled_.size(); ++i) enabled_[i]->Sync();
}

void Physics::SyncTransforms() { PhysicsState::Get().SyncAll(); }

}  // namespace eng
