#include "src/saver/show_data_saved.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "src/saver/save_manager.h"

namespace ba {

void ShowDataSaved::Reflect(eng::TypeBuilder<ShowDataSaved>& t) {
    t.Name("ba.ShowDataSaved")
        .Package("com.Morlo.Saver")
        .Field("enableInsantSave", &ShowDataSaved::enableInsantSave, eng::Marker::SceneData)
        .Field("timeSaving", &ShowDataSaved::timeSaving, eng::Marker::SceneData)
        .Field("saveOnSceneChange", &ShowDataSaved::saveOnSceneChange, eng::Marker::SceneData)
        .Field("timeToSave", &ShowDataSaved::timeToSave, eng::Marker::SceneData)
        .Method("ClearSave", &ShowDataSaved::ClearSave);
}

// The fields set from scene data are in place before Awake: objects made
// while a scene is built wake once the whole scene is built.
void ShowDataSaved::Awake() {
    SaveManager::Init();
    // One save at quit, through this handler: a second save by the component
    // itself would only write the same bytes again.
    quitToken_ = eng::Application::quitting().AddCallback([] { SaveManager::SaveAll(); });
    pauseToken_ = eng::Application::paused().AddCallback([](bool) { SaveManager::SaveAll(); });
    focusToken_ = eng::Application::focused().AddCallback([](bool) { SaveManager::SaveAll(); });
    if (saveOnSceneChange) {
        sceneHooks_ = true;
        loadedToken_ = eng::SceneManager::sceneLoaded().AddCallback(
            [](eng::Scene*, eng::LoadSceneMode) { SaveManager::SaveAll(); });
        unloadedToken_ = eng::SceneManager::sceneUnloaded().AddCallback([](eng::Scene*) { SaveManager::SaveAll(); });
    }
    SaveManager::instantSave = enableInsantSave;
    saveTime = eng::Time::time() + timeToSave;
}

void ShowDataSaved::Update() {
    if (!timeSaving || eng::Time::time() < saveTime) return;
    SaveManager::SaveAll();
    saveTime = eng::Time::time() + timeToSave;
}

void ShowDataSaved::OnDestroy() {
    eng::Application::quitting().RemoveCallback(quitToken_);
    eng::Application::paused().RemoveCallback(pauseToken_);
    eng::Application::focused().RemoveCallback(focusToken_);
    if (sceneHooks_) {
        eng::SceneManager::sceneLoaded().RemoveCallback(loadedToken_);
        eng::SceneManager::sceneUnloaded().RemoveCallback(unloadedToken_);
    }
}

void ShowDataSaved::SetEnableInstantSave(bool on) {
    enableInsantSave = on;
    SaveManager::instantSave = on;
}

void ShowDataSaved::ClearSave() { SaveManager::Erase(); }

}  // namespace ba
