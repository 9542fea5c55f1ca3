#pragma once
// A match on a stress arena ("units-N", see assets/arenas) for the frame
// benchmarks of bench_match and bench_render, in an engine of its own that
// stays current while the match lives: the game started as a player
// starts it (the bot passes the login and matchmaking screens), then held in
// a steady crowd: base bars that never run empty, both spawners at the
// arena's own interval without a spawn limit, and a warm-up long enough for
// every pool unit to have been in play and every list to reach its size.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "platform/boot/game_session.h"
#include "platform/headless/bot_player.h"
#include "src/art/artwork.h"
#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/progression/health_bar.h"
#include "src/progression/ui_manager.h"

namespace ba_bench {

class StressMatch {
public:
    static constexpr int kWidth = 1080, kHeight = 1920;

    // error() is empty when the match runs.
    explicit StressMatch(int units, float warmUpSeconds = 60.0f) {
        const std::string arena = "units-" + std::to_string(units);
        // Its own assets, scratch folder, seed and arena; both nukes in play.
        session_ = std::make_unique<ba::GameSession>(
            ba::SessionOptions{.seed = 7,
                               .scratchPrefix = "ba-bench-stress",
                               .assetsDir = std::filesystem::path(BA_SOURCE_DIR) / "assets",
                               .arena = arena,
                               .width = kWidth,
                               .height = kHeight});
        ba::RegisterArtwork();
        if (!session_->StartScenes(2)) {
            error_ = arena + ": " + session_->error();
            return;
        }
        bot_ = std::make_unique<ba::BotPlayer>(session_->input(), ba::PlayerPolicy::Bot);
        Step();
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
        bot_.reset();
        session_.reset();
    }
    StressMatch(const StressMatch&) = delete;
    StressMatch& operator=(const StressMatch&) = delete;

    const std::string& error() const { return error_; }

    // One frame of the simulation, the bot's hand included.
    void Step() {
        bot_->BeforeFrame();
        session_->engine().Step();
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

    std::string error_;
    std::unique_ptr<ba::GameSession> session_;
    std::unique_ptr<ba::BotPlayer> bot_;
};

}  // namespace ba_bench
