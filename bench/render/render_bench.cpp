// A frame of a full match (arena, units of both teams, effects, HUD) drawn
// with SDL's software renderer at phone resolution, as screenshots and a
// window without a GPU draw it.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL2/SDL_image.h>

#include <chrono>
#include <cstdlib>

#include <memory>

#include "bench/common/alloc_counter.h"
#include "bench/common/stress_match.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "platform/boot/game_session.h"
#include "platform/headless/bot_player.h"
#include "platform/sdl/sdl_renderer.h"
#include "src/art/artwork.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/progression/health_bar.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_manager.h"

namespace {

// The game, started and played by the bot for a while, ready to draw.
struct Match {
    std::unique_ptr<ba::GameSession> session;
    std::unique_ptr<ba::BotPlayer> bot;

    // Plays playSeconds into the match, or with untilOver to 3 s past its end
    // (the game-over screen fully shown).
    Match(int width, int height, float playSeconds, bool untilOver = false) : holdAtEnd(untilOver) {
        session = std::make_unique<ba::GameSession>(
            ba::SessionOptions{.seed = 7, .scratchPrefix = "ba-bench-render", .width = width, .height = height});
        ba::RegisterArtwork();
        session->StartScenes(2);  // ranked, so the nuke button shows
        bot = std::make_unique<ba::BotPlayer>(session->input(), ba::PlayerPolicy::Bot);
        // Through the login and matchmaking screens, then into the fight.
        float started = -1, over = -1;
        for (int i = 0; i < 30 * 900; ++i) {
            Step();
            ba::LevelManager* lm = ba::LevelManager::INS.get();
            bool running = lm && !lm->spawners.empty() && lm->spawners[0] && lm->spawners[0]->canSpawn;
            if (running && started < 0) started = eng::Time::time();
            if (lm && lm->gameOver && over < 0) over = eng::Time::time();
            if (!untilOver && started >= 0 && eng::Time::time() - started >= playSeconds) break;
            if (untilOver && over >= 0 && eng::Time::time() - over >= 3.0f) break;
        }
        // Mid-match stays mid-match however many frames are drawn: no base falls.
        if (!untilOver && ba::UIManager::INS)
            for (auto& bar : ba::UIManager::INS->teamHealthBars) {
                bar->SetMaxHealth(1e9f);
                bar->SetHealth(1e9f);
            }
    }
    ~Match() {
        bot.reset();
        session.reset();
    }
    void Step() {
        // After the end the bot keeps its hands off, so the game-over screen stays.
        ba::LevelManager* lm = ba::LevelManager::INS.get();
        if (!(holdAtEnd && lm && lm->gameOver)) bot->BeforeFrame();
        session->engine().Step();
    }
    bool holdAtEnd = false;
};

void RenderFrames(benchmark::State& state, Match& match, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        ba::sdl::SdlRenderer renderer(sdl, surface);
        for (int i = 0; i < 5; ++i) eng::RenderFrame(renderer, w, h);  // warm the font and sprite caches
        long long allocs = 0, frames = 0;
        double sceneSeconds = 0, uiSeconds = 0;
        for (auto _ : state) {
            state.PauseTiming();
            match.Step();  // the picture changes from frame to frame, as in play
            long long before = ba_bench::AllocationCount();
            state.ResumeTiming();
            // eng::RenderFrame's steps, timed one by one.
            auto t0 = std::chrono::steady_clock::now();
            renderer.BeginFrame(w, h);
            renderer.DrawScene(eng::Camera::main());
            auto t1 = std::chrono::steady_clock::now();
            renderer.DrawUi();
            renderer.EndFrame();
            auto t2 = std::chrono::steady_clock::now();
            state.PauseTiming();
            sceneSeconds += std::chrono::duration<double>(t1 - t0).count();
            uiSeconds += std::chrono::duration<double>(t2 - t1).count();
            allocs += ba_bench::AllocationCount() - before;
            ++frames;
            state.ResumeTiming();
        }
        if (const char* dump = std::getenv("BA_RENDER_DUMP")) IMG_SavePNG(surface, dump);  // the last frame, to look at
        state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
        state.counters["scene_ms"] = frames ? 1000.0 * sceneSeconds / static_cast<double>(frames) : 0;
        state.counters["ui_ms"] = frames ? 1000.0 * uiSeconds / static_cast<double>(frames) : 0;
        state.counters["triangles"] = renderer.sceneTriangles();
        state.counters["ui_items"] = renderer.uiItems();
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
// Mid-match: arena, both teams, buff areas, effects and the HUD.
void BM_RenderFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Match match(w, h, 20.0f);
    RenderFrames(state, match, w, h);
}
BENCHMARK(BM_RenderFrame)->Args({1080, 1920})->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The game-over screen over the arena: the heaviest UI of the game.
void BM_RenderGameOverFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Match match(w, h, 0.0f, true);
    RenderFrames(state, match, w, h);
}
BENCHMARK(BM_RenderGameOverFrame)->Args({1080, 1920})->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A whole frame of a stress arena with about N units in play (the arena
// "units-N"): the simulation step, then the 1080x1920 software render of the
// same frame. sim_ms and render_ms are the two halves; scene_ms (clear and
// scene) and ui_ms (HUD) make up render_ms.
void BM_WholeFrameUnits(benchmark::State& state) {
    ba_bench::StressMatch match(static_cast<int>(state.range(0)));
    if (!match.error().empty()) {
        state.SkipWithError(match.error().c_str());
        return;
    }
    const int w = ba_bench::StressMatch::kWidth, h = ba_bench::StressMatch::kHeight;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        ba::sdl::SdlRenderer renderer(sdl, surface);
        for (int i = 0; i < 5; ++i) eng::RenderFrame(renderer, w, h);  // warm the font and sprite caches
        long long allocs = 0, frames = 0, units = 0;
        double simSeconds = 0, sceneSeconds = 0, uiSeconds = 0;
        for (auto _ : state) {
            const long long before = ba_bench::AllocationCount();
            const auto t0 = std::chrono::steady_clock::now();
            match.Step();
            const auto t1 = std::chrono::steady_clock::now();
            // eng::RenderFrame's steps, the scene and the UI timed apart.
            renderer.BeginFrame(w, h);
            renderer.DrawScene(eng::Camera::main());
            const auto t2 = std::chrono::steady_clock::now();
            renderer.DrawUi();
            renderer.EndFrame();
            const auto t3 = std::chrono::steady_clock::now();
            allocs += ba_bench::AllocationCount() - before;
            simSeconds += std::chrono::duration<double>(t1 - t0).count();
            sceneSeconds += std::chrono::duration<double>(t2 - t1).count();
            uiSeconds += std::chrono::duration<double>(t3 - t2).count();
            ++frames;
            state.PauseTiming();
            units += match.UnitsInPlay();
            state.ResumeTiming();
        }
        if (const char* dump = std::getenv("BA_RENDER_DUMP")) IMG_SavePNG(surface, dump);  // the last frame, to look at
        const double n = frames ? static_cast<double>(frames) : 1.0;
        state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
        state.counters["units"] = static_cast<double>(units) / n;
        state.counters["triangles"] = renderer.sceneTriangles();
        state.counters["sim_ms"] = 1000.0 * simSeconds / n;
        state.counters["render_ms"] = 1000.0 * (sceneSeconds + uiSeconds) / n;
        state.counters["scene_ms"] = 1000.0 * sceneSeconds / n;
        state.counters["ui_ms"] = 1000.0 * uiSeconds / n;
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_WholeFrameUnits)->Arg(50)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
