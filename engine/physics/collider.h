#pragma once
// A collider: one sphere, capsule or box in a PhysicsWorld, on one layer.
//
// The world owns its colliders (create them with PhysicsWorld::AddSphere,
// AddCapsule, AddBox; free them with PhysicsWorld::Remove). A collider knows
// nothing of scene objects: whoever owns it moves it with SetPose each frame
// and may hang a pointer or a number on it (owner, userData) to find its way
// back from a query result. A disabled collider is never found.
#include <cstdint>

#include "engine/core/bounds.h"
#include "engine/core/math.h"

namespace eng {

class ColliderComponent;
class GameObject;
class PhysicsWorld;

enum class ColliderShape : std::uint8_t { Sphere, Capsule, Box };

// Unique within a world, never reused, increasing in creation order; 0 is no collider.
using ColliderId = std::uint32_t;

class Collider {
public:
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;

    ColliderId id() const { return id_; }
    ColliderShape shape() const { return shape_; }
    PhysicsWorld& world() const { return *world_; }

    int layer() const { return layer_; }
    // Logs an error and keeps the old layer for an index outside 0..31.
    void SetLayer(int layer);
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);

    // Pose of the owner in world space. The shape's centre is offset from the
    // position by center(), in the owner's rotated and scaled frame.
    Vec3 position() const { return position_; }
    Quat rotation() const { return rotation_; }
    Vec3 scale() const { return scale_; }
    void SetPosition(Vec3 p);
    void SetRotation(Quat r);
    // Scales the shape: a sphere's radius by the largest axis, a capsule's
    // radius by the larger of x and z and its height by y, a box per axis.
    void SetScale(Vec3 s);
    void SetPose(Vec3 p, Quat r);
    void SetPose(Vec3 p, Quat r, Vec3 s);

    // Shape, in the owner's local frame (metres before scale). Negative sizes
    // are taken as zero.
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c);
    float radius() const { return radius_; }  // sphere and capsule
    void SetRadius(float r);
    float height() const { return height_; }  // capsule: total, end caps included, along local y
    void SetHeight(float h);
    Vec3 halfExtents() const { return half_; }  // box
    void SetHalfExtents(Vec3 h);

    // World-space axis-aligned box around the shape.
    const Bounds& bounds() const { return bounds_; }
    // World-space shape, as the queries see it.
    Vec3 worldCenter() const { return worldCenter_; }
    float worldRadius() const { return worldRadius_; }
    Vec3 worldHalfExtents() const { return worldHalf_; }
    // Capsule: the two end points of its core segment.
    Vec3 segmentA() const { return segA_; }
    Vec3 segmentB() const { return segB_; }

    // The collider component that owns this collider, or null when it was
    // made straight in a world; gameObject() is that component's object.
    ColliderComponent* component() const { return component_; }
    GameObject* gameObject() const;

    // What this collider belongs to (not owned, never touched by the world).
    void* owner() const { return owner_; }
    void SetOwner(void* o) { owner_ = o; }
    std::uint64_t userData() const { return userData_; }
    void SetUserData(std::uint64_t v) { userData_ = v; }

private:
    friend class PhysicsWorld;
    friend class ColliderComponent;
    Collider(PhysicsWorld* world, ColliderId id, std::uint32_t slot, ColliderShape shape)
        : world_(world), id_(id), slot_(slot), shape_(shape) {}
    void Changed();
    void UpdateWorldShape();

    PhysicsWorld* world_;
    ColliderId id_;
    std::uint32_t slot_;
    ColliderShape shape_;
    bool enabled_ = true;
    int layer_ = 0;

    Vec3 position_{};
    Quat rotation_{};
    Vec3 scale_{1, 1, 1};
    Vec3 center_{};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Vec3 half_{0.5f, 0.5f, 0.5f};

    Vec3 worldCenter_{};
    float worldRadius_ = 0.5f;
    Vec3 worldHalf_{0.5f, 0.5f, 0.5f};
    Vec3 segA_{}, segB_{};
    Bounds bounds_{};

    // Grid cells the bounds cover (inclusive), valid while inGrid_.
    int cx0_ = 0, cz0_ = 0, cx1_ = -1, cz1_ = -1;
    bool inGrid_ = false;
    bool oversized_ = false;  // kept in the world's list of colliders checked by every query

    ColliderComponent* component_ = nullptr;
    void* owner_ = nullptr;
    std::uint64_t userData_ = 0;
};

}  // namespace eng
