/*
 * Holds the static navigation calls, which act on the NavSystem that Get returns, and that
 * system's setup and teardown. Build drops the old mesh, checks its input, fetches a shared mesh,
 * gives it a query and a crowd of its own, and only then stores them and places the enabled
 * agents. A LateUpdate hook advances the crowd, and position lookups go through NearestPoint.
 */
#include "engine/nav/nav_mesh.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/nav_system.h"

namespace eng {
namespace {

constexpr int kQueryNodes = 2048;

bool ValidSettings(const NavMeshSettings& s) {
    auto positive = [](float v) { return v > 0.0f && std::isfinite(v); };
    if (!positive(s.cellSize) || !positive(s.cellHeight))
        return Log::Error("NavMesh cell sizes must be positive"), false;
    // The negated comparisons also turn NaN away. Zero passes for radius and climb.
    if (!(s.agentRadius >= 0.0f) || !positive(s.agentHeight) || !(s.agentMaxClimb >= 0.0f))
        return Log::Error("NavMesh agent radius, height and climb must be positive"), false;
    if (s.maxAgents < 1 || s.maxAgents > 1024) return Log::Error("NavMesh maxAgents must be 1..1024"), false;
    if (!positive(s.maxAgentRadius)) return Log::Error("NavMesh maxAgentRadius must be positive"), false;
    return true;
}

void SetAvoidancePresets(dtCrowd& crowd) {
    // The usual presets: adaptive divisions, rings and depth from low to
    // high, in the crowd's slot of the same number (an agent's
    // obstacleAvoidanceType is its quality; 0 turns avoidance off).
    static const unsigned char kPresets[4][3] = {{5, 2, 1}, {5, 2, 1}, {5, 2, 2}, {7, 3, 3}};
    // Runs after the crowd's init, which fills these slots with defaults; each is copied first so
    // the fields not set here keep theirs.
    for (int q = 0; q < 4; ++q) {
        dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(q);
        p.velBias = 0.5f;
        p.adaptiveDivs = kPresets[q][0];
        p.adaptiveRings = kPresets[q][1];
        p.adaptiveDepth = kPresets[q][2];
        crowd.setObstacleAvoidanceParams(q, &p);
    }
}

}  // namespace

// The old mesh goes before any check, so a rejected floor or setting leaves no mesh at all, not
// the previous one.
bool NavMesh::Build(const Rect& floor, float floorY, std::span<const NavObstacle> obstacles,
                    const NavMeshSettings& settings) {
    NavSystem& sys = NavSystem::Get();
    sys.Free();  // agents stay enabled, off the mesh, until the new one is ready
    if (!(floor.width > 0.0f) || !(floor.height > 0.0f) || !std::isfinite(floor.x) || !std::isfinite(floor.y) ||
        !std::isfinite(floor.width) || !std::isfinite(floor.height) || !std::isfinite(floorY)) {
        Log::Error("NavMesh::Build: the floor must have a positive width and height");
        return false;
    }
    if (!ValidSettings(settings)) return false;

    SharedNavMesh mesh = SharedNavMeshFor(floor, floorY, obstacles, settings);
    if (!mesh) return false;
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtCrowd* crowd = dtAllocCrowd();
    // The crowd takes a mutable mesh but only reads it (its own query does
    // the searching), so one shared mesh serves every engine.
    if (!query || !crowd || dtStatusFailed(query->init(mesh.get(), kQueryNodes)) ||
        !crowd->init(settings.maxAgents, settings.maxAgentRadius, const_cast<dtNavMesh*>(mesh.get()))) {
        Log::Error("NavMesh::Build: the crowd could not be made");
        // Nothing is stored in sys yet, so both are freed here; Detour's free functions accept
        // null, whichever allocation failed.
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        return false;
    }
    SetAvoidancePresets(*crowd);
    sys.mesh = std::move(mesh);
    sys.query = query;
    sys.crowd = crowd;
    sys.settings = settings;
    sys.ResetEffort();
    // Placing comes last, once mesh, query, crowd and settings all belong to the new build.
    for (NavMeshAgent* a : sys.enabled) sys.Place(a);
    return true;
}

void NavMesh::Clear() { NavSystem::Get().Free(); }
bool NavMesh::IsBuilt() { return NavSystem::Get().built(); }
const NavMeshSettings& NavMesh::settings() { return NavSystem::Get().settings; }
int NavMesh::activeAgentCount() { return NavSystem::Get().onCrowd; }
// Free leaves the settings as they were, so without the built() test this would report the last
// mesh's capacity.
int NavMesh::agentCapacity() { return NavSystem::Get().built() ? NavSystem::Get().settings.maxAgents : 0; }
void NavMesh::UpdateCrowd(float dt) { NavSystem::Get().Update(dt); }

// maxDistance is horizontal; vertically the search reaches one agent height. The search area is a
// box, so its corners are cut off afterwards: with a maxDistance of 1, a point 0.8 away on both x
// and z gives 1.28 > 1 and is refused. hit is written only on success.
bool NavMesh::SamplePosition(Vec3 p, float maxDistance, Vec3& hit) {
    NavSystem& sys = NavSystem::Get();
    if (!sys.built() || !(maxDistance >= 0.0f) || !std::isfinite(maxDistance) || !std::isfinite(p.x) ||
        !std::isfinite(p.y) || !std::isfinite(p.z))
        return false;
    const float pos[3] = {p.x, p.y, p.z};
    const float ext[3] = {maxDistance, sys.settings.agentHeight, maxDistance};
    float out[3];
    unsigned long long ref = 0;
    if (!sys.NearestPoint(pos, ext, out, &ref)) return false;
    float dx = out[0] - p.x, dz = out[2] - p.z;
    if (dx * dx + dz * dz > maxDistance * maxDistance) return false;
    hit = {out[0], out[1], out[2]};
    return true;
}

// ---- NavSystem -------------------------------------------------------------

NavSystem::NavSystem(Engine& engine) {
    enabled.reserve(1024);
    // The hook keeps this pointer, so the system must not move or go away while the engine still
    // runs its hooks.
    engine.AddFrameHook(FramePhase::LateUpdate, [this] { Update(Time::deltaTime()); });
}

NavSystem::~NavSystem() { Free(); }

void NavSystem::Free() {
    // Agents come off while the crowd their indexes refer to still exists. The mesh reference is
    // dropped last, since query and crowd point into it.
    for (NavMeshAgent* a : enabled) Unplace(a);
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    crowd = nullptr;
    query = nullptr;
    mesh.reset();
    onCrowd = 0;
}

bool NavSystem::NearestPoint(const float* p, const float* halfExtents, float* out, unsigned long long* ref) const {
    if (!built()) return false;
    dtPolyRef r = 0;
    // Detour reports success even when the box holds no polygon, leaving the reference at 0, so
    // both are tested. The crowd's filter 0 decides which polygons count.
    if (dtStatusFailed(query->findNearestPoly(p, halfExtents, crowd->getFilter(0), &r, out)) || r == 0) return false;
    *ref = r;
    return true;
}

// A negative index means the agent is not on the crowd. The pointer leads into the crowd's own
// storage and is dead after Free.
const dtCrowdAgent* NavSystem::CrowdAgent(const NavMeshAgent* a) const {
    if (!crowd || a->crowdIndex_ < 0) return nullptr;
    return crowd->getAgent(a->crowdIndex_);
}

}  // namespace eng
