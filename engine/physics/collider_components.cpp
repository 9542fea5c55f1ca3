/*
 * Keeps one physics collider in step with each collider component on a scene object. Construction
 * makes the collider disabled; OnEnable syncs it, switches it on and joins the PhysicsState list,
 * and OnDisable undoes the last two. Sync reads the object's pose and layer and the subclass's
 * Shape(), then calls Changed() once if something differs.
 */
#include "engine/physics/collider_components.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_state.h"

namespace eng {
namespace {

Collider* MakeCollider(PhysicsWorld& w, ColliderShape shape) {
    switch (shape) {
        case ColliderShape::Sphere: return w.AddSphere({}, 0.5f);
        case ColliderShape::Capsule: return w.AddCapsule({}, 0.5f, 2.0f);
        case ColliderShape::Box: return w.AddBox({}, {0.5f, 0.5f, 0.5f});
    }
    return w.AddSphere({}, 0.5f);
}

}  // namespace

// The initialisers rely on the member order state_, world_, collider_. Shape() cannot be called
// yet, as it is pure virtual here, so the collider gets starting sizes that the first Sync
// replaces.
ColliderComponent::ColliderComponent(ColliderShape shape)
    : state_(&PhysicsState::Get()), world_(&state_->world()), collider_(MakeCollider(*world_, shape)) {
    collider_->component_ = this;
    collider_->SetEnabled(false);  // until OnEnable
}

// Leaves the sync list before the collider is removed, so SyncAll cannot reach a component without
// one. Disabled does nothing if OnDisable already ran.
ColliderComponent::~ColliderComponent() {
    state_->Disabled(this);
    world_->Remove(collider_);
}

ColliderComponent* ColliderComponent::FromCollider(const Collider* collider) {
    return collider ? collider->component() : nullptr;
}

// Syncing first keeps queries from finding the collider at the pose it had when last disabled.
void ColliderComponent::OnEnable() {
    Sync();
    collider_->SetEnabled(true);
    state_->Enabled(this);
}

void ColliderComponent::OnDisable() {
    collider_->SetEnabled(false);
    state_->Disabled(this);
}

void ColliderComponent::Sync() {
    Collider& c = *collider_;
    const Transform& t = transform();
    ShapeValues v = Shape();
    if (!(v.radius >= 0.0f && v.height >= 0.0f && v.halfExtents.x >= 0.0f && v.halfExtents.y >= 0.0f &&
          v.halfExtents.z >= 0.0f)) {
        // Logged once per component, but the clamp runs on every sync because Shape() returns the
        // raw fields again.
        if (!reportedBadShape_) Log::Error("Collider on '" + gameObject().name() + "' has a negative size; using 0");
        reportedBadShape_ = true;
        v.radius = std::max(v.radius, 0.0f);
        v.height = std::max(v.height, 0.0f);
        v.halfExtents = Vec3::Max(v.halfExtents, Vec3{});
    }
    int layer = gameObject().layer();
    bool layerChanged = false;
    if (layer != c.layer_) {
        if (layer >= 0 && layer < kLayerCount) {
            c.layer_ = layer;
            layerChanged = true;
        } else if (!reportedBadLayer_) {
            Log::Error("Object '" + gameObject().name() + "' has a layer out of range: " + std::to_string(layer));
            reportedBadLayer_ = true;
        }
    }
    const Vec3 position = t.position(), scale = t.lossyScale();
    const Quat rotation = t.rotation();
    // Most objects stand still most frames: leave their grid cells alone.
    if (!layerChanged && position == c.position_ && rotation == c.rotation_ && scale == c.scale_ &&
        v.center == c.center_ && v.radius == c.radius_ && v.height == c.height_ && v.halfExtents == c.half_)
        return;
    // Stores all fields before the single Changed() call.
    c.position_ = position;
    c.rotation_ = rotation;
    c.scale_ = scale;
    c.center_ = v.center;
    c.radius_ = v.radius;
    c.height_ = v.height;
    c.half_ = v.halfExtents;
    c.Changed();
}

ColliderComponent::ShapeValues SphereCollider::Shape() const {
    ShapeValues v;
    v.center = center;
    v.radius = radius;
    return v;
}

ColliderComponent::ShapeValues CapsuleCollider::Shape() const {
    ShapeValues v;
    v.center = center;
    v.radius = radius;
    v.height = height;
    return v;
}

ColliderComponent::ShapeValues BoxCollider::Shape() const {
    ShapeValues v;
    v.center = center;
    // A size of {2, 1, 4} becomes half extents {1, 0.5, 2}.
    v.halfExtents = size * 0.5f;
    return v;
}

}  // namespace eng
