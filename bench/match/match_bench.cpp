// A steady-state match frame, and whole headless matches.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include <SDL.h>

#include "bench/common/alloc_counter.h"
#include "bench/common/stress_match.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "platform/boot/game_session.h"
#include "platform/headless/bot_player.h"
#include "platform/headless/sim.h"
#include "platform/sdl/sdl_renderer.h"
#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/profile/player_stats.h"
#include "src/progression/health_bar.h"
#include "src/progression/ui_manager.h"

namespace {

std::filesystem::path SourceAssets() { return std::filesystem::path(BA_SOURCE_DIR) / "assets"; }

int InPlay(ba::CharacterSpawner& s) {
    int n = 0;
    for (auto& u : s.characterPool) n += u->gameObject().activeSelf() && !u->IsDead() ? 1 : 0;
    return n;
}

// Both scenes with base bars that never run empty (so no match ends), both
// spawners fast and unlimited, the bot dragging the player's area and tapping
// the nuke button: after the warm-up every pool unit has been in play and
// every list has grown to its working size.
void BM_MatchFrame(benchmark::State& state) {
    eng::Log::SetEcho(eng::Log::Echo::Errors);
    auto session = std::make_unique<ba::GameSession>(
        ba::SessionOptions{.seed = 1, .scratchPrefix = "ba-bench-match", .assetsDir = SourceAssets()});
    if (!session->StartScenes()) {
        state.SkipWithError(session->error().c_str());
        return;
    }
    eng::Engine* engine = &session->engine();
    engine->Step();
    ba::LevelManager& lm = *ba::LevelManager::INS;
    // Bars that never run empty keep the match going for ever.
    for (auto& bar : ba::UIManager::INS->teamHealthBars) {
        bar->SetMaxHealth(1e9f);
        bar->SetHealth(1e9f);
    }
    ba::UIManager::INS->SetOpponentStats(ba::AIStats("Rival", 2));
    lm.Stats().SetCurrentRank(2);  // both nukes in play
    lm.StartGame();
    for (auto& s : lm.spawners) {
        s->spawnInterval = 0.3f;
        s->maxSpawnQuantity = 0;
    }
    ba::BotPlayer bot(session->input(), ba::PlayerPolicy::Bot);
    for (int i = 0; i < 30 * 600; ++i) {
        bot.BeforeFrame();
        engine->Step();
    }
    long long allocs = 0, frames = 0, units = 0;
    for (auto _ : state) {
        const long long before = ba_bench::AllocationCount();
        bot.BeforeFrame();
        engine->Step();
        allocs += ba_bench::AllocationCount() - before;
        ++frames;
        units += InPlay(*lm.spawners[0]) + InPlay(*lm.spawners[1]);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["units_in_play"] = static_cast<double>(units) / static_cast<double>(frames);
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

// The scene triangles of the frame now shown, drawn once by the software
// renderer at 1080x1920 (outside the timed frames).
int SceneTriangles() {
    const int w = ba_bench::StressMatch::kWidth, h = ba_bench::StressMatch::kHeight;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    int triangles = 0;
    {
        ba::sdl::SdlRenderer renderer(sdl, surface);
        eng::RenderFrame(renderer, w, h);
        triangles = renderer.sceneTriangles();
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    return triangles;
}

// A simulation frame of a stress arena with about N units in play (the
// arena "units-N"): every system of the match at a crowd's size.
void BM_MatchFrameUnits(benchmark::State& state) {
    ba_bench::StressMatch match(static_cast<int>(state.range(0)));
    eng::Log::SetEcho(eng::Log::Echo::Errors);
    if (!match.error().empty()) {
        state.SkipWithError(match.error().c_str());
        return;
    }
    long long allocs = 0, frames = 0, units = 0;
    for (auto _ : state) {
        const long long before = ba_bench::AllocationCount();
        match.Step();
        allocs += ba_bench::AllocationCount() - before;
        ++frames;
        state.PauseTiming();
        units += match.UnitsInPlay();
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["units"] = static_cast<double>(units) / static_cast<double>(frames);
    state.counters["triangles"] = SceneTriangles();
}
BENCHMARK(BM_MatchFrameUnits)->Arg(50)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Whole matches through both scenes, bot against AI, with the crowd's
// obstacle avoidance on.
void BM_HeadlessMatch(benchmark::State& state) {
    // Each run makes its own engine, which finds the source tree's assets
    // from the benchmark's folder.
    eng::Log::SetEcho(eng::Log::Echo::Errors);
    double gameSeconds = 0, wallSeconds = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        ba::SimOptions o;
        o.seed = seed++;
        o.rank = 2;  // an even match: no handicap on the AI's spawner
        // The profile's instant saves go to memory-backed storage: this
        // measures the simulation, not the disk.
        o.dataDir = (std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path()) /
                    "ba-bench-headless";
        std::vector<ba::MatchResult> results;
        std::string error;
        const auto t0 = std::chrono::steady_clock::now();
        if (!ba::RunSimulation(o, results, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        for (const auto& r : results) gameSeconds += r.simulated;
        std::filesystem::remove_all(o.dataDir);
    }
    state.counters["realtime_factor"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
}
BENCHMARK(BM_HeadlessMatch)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
