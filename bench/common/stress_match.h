#pragma once
// A match on a stress arena ("units-N", see assets/arenas) for the frame
// benchmarks of bench_match and bench_render, in an engine of its own that
// stays current while the match lives: the game started as a player
// starts it (the bot passes the login and matchmaking screens), then held in
// a steady crowd: base bars that never run empty, both spawners at the
// arena's own interval without a spawn limit, and a warm-up long enough for
// every pool unit to have been in play and every list to reach its size.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/render/camera.h"
#include "platform/headless/bot_player.h"
#include "src/art/artwork.h"
#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/profile/stored_keys.h"
#include "src/progression/health_bar.h"
#include "src/progression/ui_manager.h"
#include "src/saver/save_manager.h"
#include "src/scenes/arena_catalog.h"
#include "src/scenes/arena_scene.h"
#include "src/scenes/scenes.h"

namespace ba_bench {

class StressMatch {
public:
    static constexpr int kWidth = 1080, kHeight = 1920;

    // error() is empty when the match runs.
    explicit StressMatch(int units, float warmUpSeconds = 60.0f) {
        const std::string arena = "units-" + std::to_string(units);
        std::filesystem::remove_all(folder_);
        engine_ = std::make_unique<eng::Engine>();  // its own assets, folder, seed and arena
        eng::Resources::SetRoot(std::filesystem::path(BA_SOURCE_DIR) / "assets");
        if (!ba::SelectArena(arena, &error_)) return;
        eng::DataFolder::Set(folder_);
        eng::Random::Seed(7);
        input_.SetScreen(kWidth, kHeight);
        eng::Input::Attach(*engine_, &input_);
        eng::Camera::SetScreenSize(kWidth, kHeight);
        ba::SaveManager::Init();
        // Both nukes in play; on disk, since the arena's save component reads the file again.
        ba::SaveManager::Save(ba::StoredKeys::CurrentRank, static_cast<std::int32_t>(2), "");
        ba::SaveManager::SaveAll();
        ba::RegisterArtwork();
        ba::RegisterGameScenes();
        eng::SceneManager::LoadSceneNow(0);
        bot_ = std::make_unique<ba::BotPlayer>(input_, ba::PlayerPolicy::Bot);
        Step();
        if (!ba::LevelManager::INS) {
            error_ = arena + ": the arena was not built";
            return;
        }
        // The arena's own spawn intervals, before the opponent's rank slows one.
        std::vector<float> intervals;
        for (auto& s : ba::LevelManager::INS->spawners) intervals.push_back(s->spawnInterval);
        for (int i = 0; i < 30 * 120 && !Running(); ++i) Step();
        if (!Running()) {
            error_ = arena + ": the match never started";
            return;
        }
        ba::LevelManager& lm = *ba::LevelManager::INS;
        for (auto& bar : ba::UIManager::INS->teamHealthBars) {
            bar->SetMaxHealth(1e9f);
            bar->SetHealth(1e9f);
        }
        // The opponent's rank from matchmaking may slow its spawner: both
        // sides release at the arena's own pace instead.
        for (std::size_t t = 0; t < lm.spawners.size() && t < intervals.size(); ++t) {
            lm.spawners[t]->spawnInterval = intervals[t];
            lm.spawners[t]->maxSpawnQuantity = 0;
        }
        for (int i = 0; i < static_cast<int>(warmUpSeconds * 30.0f); ++i) Step();
    }
    ~StressMatch() {
        if (engine_) {
            eng::Input::Detach();
            engine_.reset();
        }
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    StressMatch(const StressMatch&) = delete;
    StressMatch& operator=(const StressMatch&) = delete;

    const std::string& error() const { return error_; }

    // One frame of the simulation, the bot's hand included.
    void Step() {
        bot_->BeforeFrame();
        engine_->Step();
    }

    int UnitsInPlay() const {
        int n = 0;
        if (ba::LevelManager* lm = ba::LevelManager::INS.get())
            for (auto& s : lm->spawners)
                for (auto& u : s->characterPool) n += u->gameObject().activeSelf() && !u->IsDead() ? 1 : 0;
        return n;
    }

private:
    static bool Running() {
        ba::LevelManager* lm = ba::LevelManager::INS.get();
        return lm && !lm->gameOver && !lm->spawners.empty() && lm->spawners[0] && lm->spawners[0]->canSpawn;
    }

    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("ba-bench-stress-" + std::to_string(::getpid()));
    std::string error_;
    std::unique_ptr<eng::Engine> engine_;
    eng::ScriptedInputSource input_;
    std::unique_ptr<ba::BotPlayer> bot_;
};

}  // namespace ba_bench
