// What a headless match costs in its data folder and its navigation mesh:
// one whole match (fresh launch, the bot against the AI) in a throwaway
// scratch folder (no flushes to disk) against the same match in a folder
// named by the caller (every save and preference flushed), and the
// navigation mesh built anew against taken from the process's cache.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_build.h"
#include "engine/nav/nav_mesh_cache.h"
#include "platform/headless/sim.h"

#include <recastnavigation/DetourNavMesh.h>

namespace {

namespace fs = std::filesystem;

// Arg 0: a scratch folder of the run's own; 1: a folder given, as a player's.
void BM_MatchDataFolder(benchmark::State& state) {
    eng::Log::SetEcho(eng::Log::Echo::Errors);
    const bool kept = state.range(0) == 1;
    const fs::path given = fs::temp_directory_path() / ("ba-bench-kept-" + std::to_string(::getpid()));
    std::uint64_t seed = 1;
    for (auto _ : state) {
        ba::SimOptions o;
        o.seed = seed++;
        o.stopAtGameOver = true;
        o.skipLogin = true;
        if (kept) {
            fs::remove_all(given);
            o.dataDir = given.string();
        }
        std::vector<ba::MatchResult> results;
        std::string error;
        if (!ba::RunSimulation(o, results, error)) state.SkipWithError(error.c_str());
    }
    fs::remove_all(given);
    state.SetLabel(kept ? "a folder given (kept: flushed)" : "a scratch folder (throwaway: no flushes)");
}
BENCHMARK(BM_MatchDataFolder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

// The standard arena's floor and obstacles (assets/arena.json).
const eng::Rect kFloor{-10, -22, 20, 44};
const std::vector<eng::NavObstacle> kObstacles{eng::NavObstacle{{-4.5f, 1, 0}, {1.5f, 1, 1}},
                                               eng::NavObstacle{{4.5f, 1, 0}, {1.5f, 1, 1}}};

void BM_NavMeshBuilt(benchmark::State& state) {
    const eng::NavMeshSettings settings;
    for (auto _ : state) {
        dtNavMesh* mesh = eng::BuildNavMeshData(kFloor, 0, kObstacles, settings);
        benchmark::DoNotOptimize(mesh);
        dtFreeNavMesh(mesh);
    }
}
BENCHMARK(BM_NavMeshBuilt)->Unit(benchmark::kMicrosecond);

void BM_NavMeshShared(benchmark::State& state) {
    const eng::NavMeshSettings settings;
    eng::SharedNavMesh keep = eng::SharedNavMeshFor(kFloor, 0, kObstacles, settings);
    for (auto _ : state) benchmark::DoNotOptimize(eng::SharedNavMeshFor(kFloor, 0, kObstacles, settings));
}
BENCHMARK(BM_NavMeshShared)->Unit(benchmark::kMicrosecond);

}  // namespace
