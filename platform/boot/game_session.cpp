#include "platform/boot/game_session.h"

#include <string>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/io/data_folder_access.h"
#include "platform/boot/run_folder.h"
#include "src/match/level_manager.h"
#include "src/profile/stored_keys.h"
#include "src/saver/save_manager.h"
#include "src/scenes/arena_catalog.h"
#include "src/scenes/scenes.h"

namespace ba {
namespace {

// Seeds the engine's generator: with seed when given (to repeat a session),
// else from the system's entropy. The log says how to play it again.
std::uint64_t SeedSession(std::optional<std::uint64_t> seed) {
    const std::uint64_t chosen = seed ? *seed : eng::Random::EntropySeed();
    eng::Random::Seed(chosen);
    eng::Log::Message("Session seed: " + std::to_string(chosen) + " (--seed " + std::to_string(chosen) +
                      " plays this session again)");
    return chosen;
}

}  // namespace

bool LoadGameScenes() {
    RegisterGameScenes();
    eng::SceneManager::LoadSceneNow(0);
    return static_cast<bool>(LevelManager::INS);
}

GameSession::GameSession(const SessionOptions& options) {
    // The engine's world, resources, data folder and seed are its own: a
    // session on another thread touches none of them. It exists whatever
    // goes wrong below, so engine() is always safe to call.
    engine_ = std::make_unique<eng::Engine>();
    if (options.dataDir.empty()) {
        scratch_ = std::make_unique<RunFolder>("", options.scratchPrefix);
        if (!scratch_->error().empty()) {
            error_ = scratch_->error();
            return;
        }
    }
    dataFolder_ = scratch_ ? scratch_->path() : options.dataDir;
    if (!options.assetsDir.empty()) eng::Resources::SetRoot(options.assetsDir);
    if (!SelectArena(options.arena, error_)) return;
    eng::DataFolder::Set(dataFolder_, scratch_ ? scratch_->durability() : eng::DataFolder::Durability::Kept);
    if (options.requireLock && !eng::DataFolderAccess::Lock(&error_)) return;
    seed_ = SeedSession(options.seed);
    if (options.scriptedInput) {
        input_.SetWindow(options.width, options.height);
        eng::Input::Attach(*engine_, &input_);
        inputAttached_ = true;
    }
}

GameSession::~GameSession() {
    // The engine's input model must not read the script once it goes.
    if (inputAttached_) eng::Input::Attach(*engine_, nullptr);
}

bool GameSession::Start(const GameBoot::Options& options) {
    if (!ok()) return false;
    if (!boot_.Start(*engine_, options)) {
        error_ = boot_.error();
        return false;
    }
    return true;
}

bool GameSession::StartScenes(int rank) {
    if (!ok()) return false;
    SaveManager::Init();
    if (!SaveManager::Unreadable().empty()) {
        error_ = SaveManager::Unreadable();
        return false;
    }
    if (rank >= 0) {
        // On disk too: the arena's save component reads the file again.
        SaveManager::Save(StoredKeys::CurrentRank, static_cast<std::int32_t>(rank), "");
        SaveManager::SaveAll();
    }
    if (!LoadGameScenes()) {
        error_ = "the arena scene could not be built (see the log above)";
        return false;
    }
    return true;
}

}  // namespace ba
