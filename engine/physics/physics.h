#pragma once
// The current physics world, reachable from game code.
//
// Each engine has one PhysicsWorld, with its layer names and its list of
// enabled collider components; the calls below use the current engine's. It
// is made on first use (the first collider component, query or call to
// World()) with default settings, or with the settings given to Configure
// before that, and freed with its engine once the engine's objects are gone.
// Collider components put their colliders in it; the queries below run
// against it.
//
// Collider components follow their objects' transforms: once per frame, at
// the start of the frame (engine phase EarlyUpdate, so before any Update),
// every enabled collider component copies its object's pose, layer and shape
// fields into its collider. Whatever moved during the previous frame (Update,
// tweens, LateUpdate, navigation agents) is therefore seen by this frame's
// queries. A component also syncs when it is enabled, so a pooled object
// that is activated at its spawn point is found there at once. Call
// SyncTransforms to bring every collider up to date in mid-frame.
#include <limits>
#include <span>

#include "engine/core/ray.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"

namespace eng {

class Physics {
public:
    static PhysicsWorld& World();
    // Settings for the world; only before the world holds any collider (it
    // is then made again). Logs an error and returns false otherwise.
    static bool Configure(const PhysicsWorld::Settings& settings);

    // As PhysicsWorld::OverlapSphere / OverlapBox / Raycast on World().
    static int OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, LayerMask mask = kAllLayers,
                             ColliderId startAfter = 0);
    static int OverlapBox(Vec3 center, Vec3 halfExtents, std::span<Collider*> results, LayerMask mask = kAllLayers,
                          Quat rotation = {}, ColliderId startAfter = 0);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                        LayerMask mask = kAllLayers);
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = kAllLayers);

    // Copies every enabled collider component's transform into its collider now.
    static void SyncTransforms();
};

}  // namespace eng
