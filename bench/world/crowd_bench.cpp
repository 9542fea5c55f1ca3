// The crowd's frame: every agent steps toward its destination, avoiding the
// others; arrived agents get a new destination and one pooled agent is
// disabled and enabled again. Detour's allocations are
// counted too (they bypass operator new).
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourAlloc.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/common/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"

namespace {

std::atomic<long long> g_detourAllocs{0};
void* CountingAlloc(size_t size, dtAllocHint) {
    g_detourAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountingFree(void* p) { std::free(p); }

long long Allocs() { return ba_bench::AllocationCount() + g_detourAllocs.load(std::memory_order_relaxed); }

void BM_CrowdUpdate(benchmark::State& state) {
    dtAllocSetCustom(CountingAlloc, CountingFree);
    eng::Engine engine;
    // A 40 x 60 arena with two bases and a few blocks in the way.
    const eng::NavObstacle blocks[] = {
        {{0, 1, -24}, {4, 1, 2}}, {{0, 1, 24}, {4, 1, 2}}, {{-10, 1, 0}, {2, 1, 2}}, {{10, 1, 0}, {2, 1, 2}, 30}};
    eng::NavMeshSettings settings;
    settings.maxAgents = 128;
    if (!eng::NavMesh::Build({-20, -30, 40, 60}, 0.0f, blocks, settings)) {
        state.SkipWithError("navmesh build failed");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(-18, 18), z(-28, 28);
    std::vector<eng::NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
        eng::GameObject* go = eng::GameObject::Create("Unit");
        go->transform().SetPosition({x(rng), 0, i % 2 ? -26.0f : 26.0f});
        auto* a = go->AddComponent<eng::NavMeshAgent>();
        a->stoppingDistance = 0.5f;
        a->SetDestination({x(rng), 0, i % 2 ? 26.0f : -26.0f});
        agents.push_back(a);
    }
    std::vector<eng::Vec3> goals;
    for (int i = 0; i < 512; ++i) goals.push_back({x(rng), 0, z(rng)});
    engine.Step();  // components start
    for (int i = 0; i < 30; ++i) eng::NavMesh::UpdateCrowd(1.0f / 30.0f);  // paths planned, crowd moving
    std::size_t g = 0;
    long long before = Allocs();
    std::size_t frame = 0;
    for (auto _ : state) {
        for (eng::NavMeshAgent* a : agents)
            if (a->remainingDistance() <= a->stoppingDistance) a->SetDestination(goals[g++ & 511]);
        // A pooled unit dies and respawns now and then: its agent leaves the crowd and comes back.
        eng::NavMeshAgent* pooled = agents[frame++ % agents.size()];
        pooled->SetEnabled(false);
        pooled->SetEnabled(true);
        pooled->SetDestination(goals[g++ & 511]);
        eng::NavMesh::UpdateCrowd(1.0f / 30.0f);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(Allocs() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CrowdUpdate)->Arg(40)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
