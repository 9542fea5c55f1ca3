#pragma once
// Internal state behind NavMesh and NavMeshAgent: the Detour mesh, its query,
// the crowd and the enabled agents, one per engine (Engine::Subsystem), made
// on first use. Not for game code.
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/nav/crowd_effort.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_cache.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
struct dtCrowdAgent;

namespace eng {

class NavMeshAgent;

struct NavSystem {
    // Installs the crowd update in the engine's LateUpdate phase.
    explicit NavSystem(Engine& engine);
    ~NavSystem();
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;
    // The current engine's.
    static NavSystem& Get() { return Engine::Current().Subsystem<NavSystem>(); }

    bool built() const { return crowd != nullptr; }
    void Free();
    void Enabled(NavMeshAgent* a);
    void Disabled(NavMeshAgent* a);
    // Puts an enabled agent on the crowd at its object's position (or at p).
    void Place(NavMeshAgent* a);
    void Place(NavMeshAgent* a, const float* p);
    void Unplace(NavMeshAgent* a);
    const dtCrowdAgent* CrowdAgent(const NavMeshAgent* a) const;
    // Sends an agent's parameters to the crowd when they changed since last sent.
    void SyncParams(NavMeshAgent* a);
    // Notes what the crowd now holds of the agent, so SyncParams sends only a change.
    void MarkSent(NavMeshAgent* a) const;
    // Picks the crowd's effort for that many agents on it (crowd_effort.h);
    // ResetEffort starts a new crowd at the most effort.
    void UpdateEffort(int agents);
    void ResetEffort();
    bool NearestPoint(const float* p, const float* halfExtents, float* out, unsigned long long* ref) const;
    void Update(float dt);

    SharedNavMesh mesh;  // read-only, shared with other engines (nav_mesh_cache.h)
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    NavMeshSettings settings{};
    std::vector<NavMeshAgent*> enabled;
    int onCrowd = 0;
    int effortTier = 0;
    CrowdEffort effort{};
    std::uint32_t paramsEpoch = 1;  // a new one makes every agent's parameters go again
};

}  // namespace eng
