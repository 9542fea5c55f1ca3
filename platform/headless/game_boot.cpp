/*
 * Brings the game up on an engine in a fixed order: simulated services, SDK manager, saves,
 * console overlay and scenes, then the first scene.
 */
#include "app/game_boot.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "platform/sdk/ad_overlay_view.h"
#include "platform/sdk/simulated_services.h"
#include "src/console/debugger_overlay.h"
#include "src/match/level_manager.h"
#include "src/progression/stored_keys.h"
#include "src/saver/save_manager.h"
#include "src/scenes/scenes.h"
#include "src/services/services_setup.h"

namespace app {

GameBoot::GameBoot() = default;
GameBoot::~GameBoot() = default;

bool GameBoot::Start(eng::Engine& engine, const Options& options) {
    using Ads = ba::sdk::SimAdMediation;
    services_ = std::make_unique<ba::sdk::SimulatedServices>(options.headless ? Ads::Config::Headless() : Ads::Config{});
    services_->Install();
    services_->Attach(engine);
    ba::sdk::AdOverlayView::Create(services_->ads);
    ba::CreateSDKManager(ba::SDKManagerSettings::Defaults());
    ba::SaveManager::Init();
    // A negative rank keeps whatever the profile holds. The override is written after
    // SaveManager::Init and before the scene loads, so the scene starts with it in place.
    if (options.rank >= 0) {
        ba::SaveManager::Save(ba::StoredKeys::CurrentRank, static_cast<std::int32_t>(options.rank), "");
        ba::SaveManager::SaveAll();
    }
    ba::CreateDebuggerOverlay();
    ba::RegisterGameScenes();
    eng::SceneManager::LoadSceneNow(0);
    // The load returns nothing that is checked here, so the presence of the level manager decides
    // whether the start succeeded.
    if (!ba::LevelManager::INS) {
        eng::Log::Error("The arena scene could not be built");
        return false;
    }
    return true;
}

}  // namespace app
