#pragma once
// Internal state behind NavMesh and NavMeshAgent: the Detour mesh, its query,
// the crowd and the enabled agents. Not for game code.
#include <vector>

#include "engine/core/engine.h"
#include "engine/nav/nav_mesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
struct dtCrowdAgent;

namespace eng {

class NavMeshAgent;

struct NavSystem {
    static NavSystem& Get();

    bool built() const { return crowd != nullptr; }
    void Free();
    // The frame hook lives on the engine while any agent exists.
    void AgentCreated();
    void AgentDestroyed();
    void Enabled(NavMeshAgent* a);
    void Disabled(NavMeshAgent* a);
    // Puts an enabled agent on the crowd at its object's position (or at p).
    void Place(NavMeshAgent* a);
    void Place(NavMeshAgent* a, const float* p);
    void Unplace(NavMeshAgent* a);
    const dtCrowdAgent* CrowdAgent(const NavMeshAgent* a) const;
    bool NearestPoint(const float* p, const float* halfExtents, float* out, unsigned long long* ref) const;
    void Update(float dt);

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    NavMeshSettings settings{};
    std::vector<NavMeshAgent*> enabled;
    int onCrowd = 0;
    int liveAgents = 0;
    Engine* hookEngine = nullptr;
    Engine::HookId hookId = 0;
};

}  // namespace eng
