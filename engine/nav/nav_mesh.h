#pragma once
// The navigation mesh of the loaded arena and the crowd that moves agents on it.
//
// Build makes a Recast navigation mesh from a flat rectangular floor and box
// obstacles standing on it (their footprints, widened by the agent radius,
// are cut out), then a DetourCrowd of a fixed capacity on it. A scene builds
// it while it is being built; a new Build replaces the old mesh and puts
// every enabled NavMeshAgent back on the new one where it stands.
//
// The crowd moves every agent once per frame, in the engine's LateUpdate
// phase (after every component's LateUpdate), by the scaled frame time; the
// agents then write their positions to their transforms. Agents steer around
// each other (the crowd's obstacle avoidance and separation).
//
// Everything is sized at Build: adding, removing and moving agents, and the
// crowd update, allocate nothing. Each engine has its own mesh and crowd
// (these calls use the current engine's), freed with the engine.
#include <span>

#include "engine/core/bounds.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace eng {

// A box standing on the floor; yawDegrees turns it about the vertical axis.
struct NavObstacle {
    Vec3 center{};
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    float yawDegrees = 0.0f;

    NavObstacle() = default;
    NavObstacle(Vec3 c, Vec3 h, float yaw = 0.0f) : center(c), halfExtents(h), yawDegrees(yaw) {}
    NavObstacle(const Bounds& b) : center(b.center), halfExtents(b.extents) {}  // NOLINT: a box is an obstacle

    static void Reflect(TypeBuilder<NavObstacle>& t) {
        t.Name("eng.NavObstacle")
            .Field("center", &NavObstacle::center, Marker::SceneData)
            .Field("halfExtents", &NavObstacle::halfExtents, Marker::SceneData)
            .Field("yaw", &NavObstacle::yawDegrees, Marker::SceneData);
    }
};

struct NavMeshSettings {
    // Voxel size in metres across and up; smaller is finer and slower to build. [Limit: > 0]
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    // The agent the mesh is built for: the mesh keeps agentRadius away from
    // walls and obstacles. [Limit: >= 0]
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    // Most agents the crowd moves at once. [Limit: 1..1024]
    int maxAgents = 64;
    // Largest agent radius the crowd is prepared for (neighbour search). [Limit: > 0]
    float maxAgentRadius = 2.0f;
    // Obstacle-avoidance quality of the crowd: 0 none (cheapest), 1 low,
    // 2 medium, 3 high. Separation between agents works at every level.
    int avoidanceQuality = 2;

    // maxAgents is left out of tuning data: the builder of a scene knows how
    // many agents it makes.
    static void Reflect(TypeBuilder<NavMeshSettings>& t) {
        t.Name("eng.NavMeshSettings")
            .Field("cellSize", &NavMeshSettings::cellSize, Marker::SceneData, FieldRange::Above(0))
            .Field("cellHeight", &NavMeshSettings::cellHeight, Marker::SceneData, FieldRange::Above(0))
            .Field("agentRadius", &NavMeshSettings::agentRadius, Marker::SceneData, FieldRange::AtLeast(0))
            .Field("agentHeight", &NavMeshSettings::agentHeight, Marker::SceneData, FieldRange::Above(0))
            .Field("agentMaxClimb", &NavMeshSettings::agentMaxClimb, Marker::SceneData, FieldRange::AtLeast(0))
            .Field("maxAgentRadius", &NavMeshSettings::maxAgentRadius, Marker::SceneData, FieldRange::Above(0))
            .Field("avoidanceQuality", &NavMeshSettings::avoidanceQuality, Marker::SceneData,
                   FieldRange::Between(0, 3));
    }
};

class NavMesh {
public:
    // The floor is the rectangle floor.x..x+width by floor.y..y+height in
    // world x and z, at height floorY. Obstacles are clipped to the floor.
    // Logs an error and returns false (leaving no mesh) for a floor without
    // area, bad settings or a failed Recast step.
    static bool Build(const Rect& floor, float floorY, std::span<const NavObstacle> obstacles,
                      const NavMeshSettings& settings = {});
    static bool Build(const Rect& floor, float floorY = 0.0f) { return Build(floor, floorY, {}); }
    // Drops the mesh and crowd; agents stay enabled but off the mesh.
    static void Clear();
    static bool IsBuilt();
    static const NavMeshSettings& settings();

    // Nearest point of the mesh within maxDistance of p (horizontally, and
    // within the agent height vertically); false when there is none.
    static bool SamplePosition(Vec3 p, float maxDistance, Vec3& hit);

    // Agents the crowd moves at the moment, and at most.
    static int activeAgentCount();
    static int agentCapacity();

    // Moves every agent by dt seconds and writes their transforms. The frame
    // hook calls it; call it by hand only without stepping the engine (benchmarks).
    static void UpdateCrowd(float dt);
};

}  // namespace eng
