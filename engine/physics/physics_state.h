#pragma once
// Internal state behind eng::Physics, shared by the physics .cpp files.
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace eng {

class ColliderComponent;

struct PhysicsState {
    static PhysicsState& Get();
    PhysicsWorld& world();

    // The sync hook lives on the engine while any collider component exists.
    void ComponentCreated();
    void ComponentDestroyed();
    // The list of enabled components that the sync walks.
    void Enabled(ColliderComponent* c);
    void Disabled(ColliderComponent* c);

    PhysicsWorld* world_ = nullptr;
    PhysicsWorld::Settings settings_{};
    std::vector<ColliderComponent*> enabled_;
    int liveComponents_ = 0;
    Engine* hookEngine_ = nullptr;
    Engine::HookId hookId_ = 0;
};

}  // namespace eng
