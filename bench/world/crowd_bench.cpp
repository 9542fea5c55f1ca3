// The crowd's frame: every agent steps toward its destination, avoiding the
// others; arrived agents get a new destination and one pooled agent is
// disabled and enabled again. Detour's allocations are
// counted too (they bypass operator new). Up to 100 agents walk a 40 x 60
// arena; bigger crowds a larger one with the same area per agent, so the
// cost per agent shows what the crowd's size alone does (with the effort the
// crowd picks for that size, crowd_effort.h). "overlaps" counts pairs of
// agents closer than 1.5 radii per frame, "speed" the mean speed (m/s), "per_agent" the time per agent: what
// a lower effort costs in steering.
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourAlloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/common/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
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
    const int n = static_cast<int>(state.range(0));
    // A 40 x 60 arena with two bases and a few blocks in the way, scaled up
    // for crowds of more than 100.
    const float k = std::sqrt(std::max(1.0f, static_cast<float>(n) / 100.0f));
    const eng::NavObstacle blocks[] = {{{0, 1, -24 * k}, {4 * k, 1, 2 * k}},
                                       {{0, 1, 24 * k}, {4 * k, 1, 2 * k}},
                                       {{-10 * k, 1, 0}, {2 * k, 1, 2 * k}},
                                       {{10 * k, 1, 0}, {2 * k, 1, 2 * k}, 30}};
    eng::NavMeshSettings settings;
    settings.maxAgents = std::max(128, n + 8);
    if (!eng::NavMesh::Build({-20 * k, -30 * k, 40 * k, 60 * k}, 0.0f, blocks, settings)) {
        state.SkipWithError("navmesh build failed");
        return;
    }
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(-18 * k, 18 * k), z(-28 * k, 28 * k);
    std::vector<eng::NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
        eng::GameObject* go = eng::GameObject::Create("Unit");
        go->transform().SetPosition({x(rng), 0, i % 2 ? -26.0f * k : 26.0f * k});
        auto* a = go->AddComponent<eng::NavMeshAgent>();
        a->stoppingDistance = 0.5f;
        a->SetDestination({x(rng), 0, i % 2 ? 26.0f * k : -26.0f * k});
        agents.push_back(a);
    }
    std::vector<eng::Vec3> goals;
    for (int i = 0; i < 512; ++i) goals.push_back({x(rng), 0, z(rng)});
    engine.Step();                                                         // components start
    for (int i = 0; i < 30; ++i) eng::NavMesh::UpdateCrowd(1.0f / 30.0f);  // paths planned, crowd moving
    std::size_t g = 0;
    std::size_t frame = 0;
    double overlaps = 0, speed = 0;
    std::vector<eng::Vec3> at(agents.size());
    long long allocs = 0;
    for (auto _ : state) {
        const long long frameStart = Allocs();
        for (eng::NavMeshAgent* a : agents)
            if (a->remainingDistance() <= a->stoppingDistance) a->SetDestination(goals[g++ & 511]);
        // A pooled unit dies and respawns now and then: its agent leaves the crowd and comes back.
        eng::NavMeshAgent* pooled = agents[frame++ % agents.size()];
        pooled->SetEnabled(false);
        pooled->SetEnabled(true);
        pooled->SetDestination(goals[g++ & 511]);
        eng::NavMesh::UpdateCrowd(1.0f / 30.0f);
        allocs += Allocs() - frameStart;
        state.PauseTiming();
        for (std::size_t i = 0; i < agents.size(); ++i) {
            at[i] = agents[i]->nextPosition();
            speed += agents[i]->velocity().Length();
        }
        // Pairs too close, by sweeping the agents sorted along x.
        std::sort(at.begin(), at.end(), [](eng::Vec3 a, eng::Vec3 b) { return a.x < b.x; });
        for (std::size_t i = 0; i < at.size(); ++i)
            for (std::size_t j = i + 1; j < at.size() && at[j].x - at[i].x < 0.75f; ++j)
                if ((at[j] - at[i]).SqrLength() < 0.75f * 0.75f) overlaps += 1;
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    state.counters["overlaps"] = overlaps / frames;
    state.counters["speed"] = speed / frames / static_cast<double>(n);
    state.counters["per_agent"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdUpdate)->Arg(40)->Arg(100)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
