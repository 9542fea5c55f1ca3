#pragma once
// Internal state behind eng::Physics, shared by the physics .cpp files: one
// per engine (Engine::Subsystem), made on first use.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"

namespace eng {

class ColliderComponent;

struct PhysicsState {
    // Installs the collider sync in the engine's EarlyUpdate phase.
    explicit PhysicsState(Engine& engine);
    // The current engine's.
    static PhysicsState& Get() { return Engine::Current().Subsystem<PhysicsState>(); }

    PhysicsWorld& world();
    // The list of enabled components that the sync walks.
    void Enabled(ColliderComponent* c);
    void Disabled(ColliderComponent* c);
    void SyncAll();

    std::unique_ptr<PhysicsWorld> world_;
    PhysicsWorld::Settings settings_{};
    std::vector<ColliderComponent*> enabled_;
    std::array<std::string, kLayerCount> layerNames_;
};

}  // namespace eng
