#pragma once
// Collider components: a sphere, capsule or box on a scene object, in the
// physics world of the engine it was made in (see physics.h).
//
// Each component owns one Collider, made with the component and removed with
// it. The collider is enabled exactly while the component is enabled and its
// object active in the hierarchy; toggling either is cheap and allocates
// nothing (pooled units rely on that). Its layer is the object's layer
// (GameObject::layer), its pose the object's world position, rotation and
// scale, and its shape the public fields below; all are copied at every sync
// (once per frame and on enable), so changing a field takes effect then.
//
// From a query result back to the scene: Collider::component() is the
// ColliderComponent (null for colliders made straight in a world), and
// ColliderComponent::FromCollider does the same with a null check.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/physics/collider.h"

namespace eng {

class PhysicsWorld;
struct PhysicsState;

class ColliderComponent : public Component {
public:
    ~ColliderComponent() override;

    // Never null while the component exists.
    Collider* collider() const { return collider_; }
    // The component owning that collider; null for a null collider or one
    // that no component owns.
    static ColliderComponent* FromCollider(const Collider* collider);

    // Copies pose, layer and shape into the collider now.
    void Sync();

    static void Reflect(TypeBuilder<ColliderComponent>& t) { t.Name("eng.ColliderComponent"); }

protected:
    explicit ColliderComponent(ColliderShape shape);
    void OnEnable() override;
    void OnDisable() override;
    struct ShapeValues {
        Vec3 center{};
        float radius = 0.5f;
        float height = 2.0f;
        Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    };
    virtual ShapeValues Shape() const = 0;

private:
    friend struct PhysicsState;
    PhysicsState* state_;  // the engine's, which outlives its components
    PhysicsWorld* world_;
    Collider* collider_;
    int syncIndex_ = -1;  // place in the list of enabled components, or -1
    bool reportedBadShape_ = false;
    bool reportedBadLayer_ = false;
};

class SphereCollider final : public ColliderComponent {
public:
    SphereCollider() : ColliderComponent(ColliderShape::Sphere) {}
    Vec3 center{};        // local offset of the shape
    float radius = 0.5f;  // metres before scale [Limit: >= 0]

    static void Reflect(TypeBuilder<SphereCollider>& t) {
        t.Name("eng.SphereCollider")
            .Base<ColliderComponent>()
            .Field("center", &SphereCollider::center, Marker::SceneData)
            .Field("radius", &SphereCollider::radius, Marker::SceneData);
    }

protected:
    ShapeValues Shape() const override;
};

class CapsuleCollider final : public ColliderComponent {
public:
    CapsuleCollider() : ColliderComponent(ColliderShape::Capsule) {}
    Vec3 center{};
    float radius = 0.5f;
    float height = 2.0f;  // total, end caps included, along local y [Limit: >= 0]

    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        t.Name("eng.CapsuleCollider")
            .Base<ColliderComponent>()
            .Field("center", &CapsuleCollider::center, Marker::SceneData)
            .Field("radius", &CapsuleCollider::radius, Marker::SceneData)
            .Field("height", &CapsuleCollider::height, Marker::SceneData);
    }

protected:
    ShapeValues Shape() const override;
};

class BoxCollider final : public ColliderComponent {
public:
    BoxCollider() : ColliderComponent(ColliderShape::Box) {}
    Vec3 center{};
    Vec3 size{1, 1, 1};  // full size on each axis before scale [Limit: >= 0]

    static void Reflect(TypeBuilder<BoxCollider>& t) {
        t.Name("eng.BoxCollider")
            .Base<ColliderComponent>()
            .Field("center", &BoxCollider::center, Marker::SceneData)
            .Field("size", &BoxCollider::size, Marker::SceneData);
    }

protected:
    ShapeValues Shape() const override;
};

}  // namespace eng
