/*
 * Brings the game up in a given engine in a fixed order: write access, service backends, profile,
 * overlays and commands, then scene 0. An unreadable profile or an arena that was not built ends
 * Start with false and a reason in error_, while a missing writer lock only sets savesOff_ and the
 * boot goes on. The engine and the backends are kept for the destructor, which needs both.
 */
#include "platform/boot/game_boot.h"

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/data_folder_access.h"
#include "platform/boot/game_commands.h"
#include "platform/boot/save_off_notice.h"
#include "platform/sdk/ad_overlay_view.h"
#include "platform/sdk/backend_bundle.h"
#include "src/console/console.h"
#include "src/console/debugger_controller.h"
#include "src/console/debugger_overlay.h"
#include "src/console/developer_overlay.h"
#include "src/match/level_manager.h"
#include "src/profile/game_settings.h"
#include "src/profile/stored_keys.h"
#include "src/saver/save_manager.h"
#include "src/scenes/scenes.h"
#include "src/services/installed_backends.h"
#include "src/services/services_setup.h"

namespace ba {

GameBoot::GameBoot() = default;
// Without a Start both pointers are null, so the return must come before engine_ is dereferenced.
// The body runs before the members are destroyed, so the bundle still exists while the front lets
// go of it.
GameBoot::~GameBoot() {
    // The services front must not reach the simulated backends once they
    // go: those of this boot's engine, whichever engine the thread made last.
    if (!services_) return;
    eng::Engine::Scope current(*engine_);
    InstallServiceBackends({});
}

bool GameBoot::Start(eng::Engine& engine, const Options& options) {
    // The profile's one writer, or a game that plays without saving and says so.
    std::string busy;
    // A read-only run never tries for the lock and does not count as savesOff_, so it gets neither
    // the warning nor the notice.
    savesOff_ = !eng::DataFolderAccess::ReadOnly() && !eng::DataFolderAccess::Lock(&busy);
    if (savesOff_) eng::Log::Warning("Playing without saving: " + busy);
    using Ads = sdk::SimAdMediation;
    engine_ = &engine;
    services_ = std::make_unique<sdk::BackendBundle>(options.headless ? Ads::Config::Headless() : Ads::Config{});
    for (const auto& uplink : options.uplinks) services_->AddUplink(uplink);
    InstallServiceBackends(services_->Backends());
    services_->Attach(engine);
    sdk::AdOverlayView::Create(services_->ads);
    CreateSDKManager(SDKManagerSettings::Defaults());
    SaveManager::Init();
    // Checked before the rank is stored, so that SaveAll never runs on a profile that could not be
    // read.
    if (!SaveManager::Unreadable().empty()) {
        error_ = SaveManager::Unreadable();
        return false;
    }
    GameSettings::Load();
    // The default of -1 leaves the stored rank alone; 0 is a rank and is written.
    if (options.rank >= 0) {
        SaveManager::Save(StoredKeys::CurrentRank, static_cast<std::int32_t>(options.rank), "");
        SaveManager::SaveAll();
    }
    if (savesOff_) ShowSaveOffNotice(eng::DataFolderAccess::HeldElsewhere() ? kSaveOffNotice : kSaveFailsNotice);
    CreateDebuggerOverlay();
    if (MorloDebugger* d = MorloDebugger::instance.get())
        d->SetEnabled(options.developerOverlay || DeveloperOverlay::Allowed());
    // The player's command lines, shared with the next run and the terminal prompt.
    if (Console* c = Console::instance.get()) c->history.Persist();
    AddGameCommands();
    RegisterGameScenes();
    eng::SceneManager::LoadSceneNow(0);
    // The load returns no result here, so the level manager's presence tells whether the arena was
    // built.
    if (!LevelManager::INS) {
        eng::Log::Error("The arena scene could not be built");
        error_ = "the arena scene could not be built (see the log above)";
        return false;
    }
    return true;
}

}  // namespace ba
