/*
 * Checks how collider components keep the physics world in step with their game objects. The tests
 * change an object's transform, layer, scale or active state, then ask sphere queries what the
 * world now holds. Moving a live object shows up after engine.Step() or Physics::SyncTransforms(),
 * while enabling and activating take effect at once. The fixture's queries share one result
 * buffer, so a result has to be read before the next query overwrites it.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_components.h"
#include "engine/physics/physics.h"

namespace {

using eng::Collider;
using eng::GameObject;
using eng::Physics;
using eng::Vec3;

class ColliderComponents : public ::testing::Test {
protected:
    eng::Engine engine;
    std::array<Collider*, 20> buf{};
    eng::LayerMask character = eng::PhysicsLayers::GetMask("Character");

    // The position is set before the collider is added, so the collider starts in the right place
    // and can be found without a step.
    GameObject* Unit(Vec3 at) {
        GameObject* go = GameObject::Create("Unit");
        go->SetLayer(eng::kCharacterLayer);
        go->transform().SetPosition(at);
        go->AddComponent<eng::CapsuleCollider>();
        return go;
    }
    int Around(Vec3 p, float r = 1.0f) { return Physics::OverlapSphere(p, r, buf, character); }
};

TEST_F(ColliderComponents, QueryResultLeadsBackToTheObject) {
    GameObject* go = Unit({3, 0, 4});
    ASSERT_EQ(Around({3, 0, 4}), 1);
    auto* comp = eng::ColliderComponent::FromCollider(buf[0]);
    ASSERT_NE(comp, nullptr);
    EXPECT_EQ(&comp->gameObject(), go);
    EXPECT_EQ(buf[0]->gameObject(), go);
    EXPECT_EQ(eng::ColliderComponent::FromCollider(nullptr), nullptr);
}

TEST_F(ColliderComponents, ColliderFollowsTheTransformEachFrame) {
    GameObject* go = Unit({0, 0, 0});
    go->transform().SetPosition({10, 0, 0});
    EXPECT_EQ(Around({10, 0, 0}), 0);  // not before the next frame
    engine.Step();
    EXPECT_EQ(Around({10, 0, 0}), 1);
    EXPECT_EQ(Around({0, 0, 0}), 0);
    go->transform().SetPosition({-10, 0, 0});
    // Pushes the move to the colliders without running a frame, so the next query already sees x =
    // -10.
    Physics::SyncTransforms();
    EXPECT_EQ(Around({-10, 0, 0}), 1);
}

TEST_F(ColliderComponents, ShapeFieldsScaleAndLayerAreApplied) {
    GameObject* go = GameObject::Create("Box");
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->size = {4, 2, 4};
    go->transform().SetLocalScale({2, 1, 2});
    engine.Step();
    // The query spans x 3.85 to 3.95, so it would miss the unscaled box, whose half width is 2.
    EXPECT_EQ(Physics::OverlapSphere({3.9f, 0, 0}, 0.05f, buf, eng::MaskOfLayer(0)), 1);  // 4 * 2 / 2 = 4
    EXPECT_EQ(Physics::OverlapSphere({3.9f, 0, 0}, 0.05f, buf, character), 0);
    go->SetLayer(eng::kCharacterLayer);
    engine.Step();
    EXPECT_EQ(Physics::OverlapSphere({3.9f, 0, 0}, 0.05f, buf, character), 1);
}

TEST_F(ColliderComponents, DisabledComponentOrInactiveObjectIsNotFound) {
    GameObject* go = Unit({0, 0, 0});
    auto* cap = go->GetComponent<eng::CapsuleCollider>();
    cap->SetEnabled(false);
    EXPECT_EQ(Around({}), 0);
    cap->SetEnabled(true);
    EXPECT_EQ(Around({}), 1);
    go->SetActive(false);
    EXPECT_EQ(Around({}), 0);
    // A pooled unit is moved while parked and found where it is activated, at once.
    go->transform().SetPosition({7, 0, 7});
    go->SetActive(true);
    EXPECT_EQ(Around({7, 0, 7}), 1);
}

TEST_F(ColliderComponents, DestroyedObjectLeavesTheWorld) {
    int before = Physics::World().colliderCount();
    GameObject* go = Unit({0, 0, 0});
    EXPECT_EQ(Physics::World().colliderCount(), before + 1);
    eng::Object::Destroy(go);
    // Destroy() is followed by a frame before the count is read; the test does not expect the
    // collider to be gone sooner.
    engine.Step();
    EXPECT_EQ(Physics::World().colliderCount(), before);
    EXPECT_EQ(Around({}), 0);
}

TEST_F(ColliderComponents, ObjectStartingInactiveIsNotFoundUntilActivated) {
    GameObject* go = GameObject::Create("Parked");
    go->SetActive(false);
    go->AddComponent<eng::SphereCollider>()->radius = 2;
    EXPECT_EQ(Physics::OverlapSphere({}, 1, buf), 0);
    go->SetActive(true);
    // The query reaches from x 1.4 to 1.6, so a hit also proves that the radius set while parked
    // was kept.
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 0}, 0.1f, buf), 1);
}

TEST(PhysicsFront, ConfigureIsRefusedWhileCollidersExist) {
    eng::Engine engine;
    GameObject::Create("A")->AddComponent<eng::SphereCollider>();
    EXPECT_FALSE(Physics::Configure({}));
}

}  // namespace
