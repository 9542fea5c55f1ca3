#pragma once
// The arena scene's tuning data, read from the resource "arena" at scene
// build: floor and obstacles, bounds, camera, and per team the base, spawner,
// buff area and nuke launcher, plus the AI opponent.
#include <array>
#include <string>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/bounds.h"

namespace ba {

struct ArenaConfig {
    struct Base {
        eng::Vec3 position{};
        float updateInterval = 0.2f;
        float maxBaseHealth = 20.0f;
        eng::Bounds box{};
        std::vector<float> percentages{0.8f, 0.6f, 0.4f, 0.2f};
    };
    struct Spawner {
        eng::Vec3 position{};
        float yaw = 0.0f;
        float interval = 2.0f;
        int maxSpawnQuantity = 0;
        eng::Bounds box{};
    };
    struct Area {
        eng::Vec3 position{};
        float areaSize = 3.0f, checkInterval = 0.25f, moveSpeed = 2.0f;
        float buffMultiplier = 1.5f, buffHealthMultiplier = 1.0f, fireRateMultiplier = 0.7f;
    };
    struct Launcher {
        float nukeAreaSize = 4.0f, nukeCheckDistance = 3.0f;
        bool slowTime = false;
    };
    struct Side {
        eng::Color color{1, 1, 1, 1};
        Base base;
        Spawner spawner;
        Area buffArea;
        Launcher launcher;
    };
    // Units per team's pool; the stress arenas go up to 1,000 units in all.
    static constexpr int kMaxPoolSize = 500;
    struct Unit {
        int poolSize = 20;
        float speed = 3.5f, acceleration = 10.0f, agentRadius = 0.5f, colliderRadius = 0.5f;
        float finderRadius = 7.0f, checkInterval = 0.4f, fresnelValue = 0.6f;
        eng::Color hitColor{1, 1, 1, 1};
    };

    eng::Rect floor{-10, -22, 20, 44};  // x..x+width by z..z+height
    float floorY = 0.0f;
    std::vector<eng::NavObstacle> obstacles;
    eng::Bounds arenaBounds{};
    eng::Vec3 cameraPosition{0, 46, -17};
    eng::Vec3 cameraEuler{70, 0, 0};
    float fieldOfView = 60.0f;
    float maxNukeTimer = 20.0f;
    float buffAreaSpee = 8.0f;
    Unit unit;
    std::array<Side, 2> sides;  // by Team
    float thinkInterval = 0.5f;
    float aiNukeTime = 30.0f;
    eng::AnimationCurve diffCurve;
    std::vector<float> curveValue;

    // Reads and checks the resource; false with the reason in *error (which
    // names the file and the member at fault).
    static bool Load(const std::string& resourcePath, ArenaConfig* out, std::string* error);
};

}  // namespace ba
