/*
 * Carries out scene loads and unloads on the current engine's state. LoadScene and UnloadScene
 * only queue a request, which ProcessSceneLoads later hands to LoadNow or UnloadNow; LoadSceneNow
 * skips the queue. Unloading marks a Scene as not loaded and leaves it in the scene list, so code
 * that walks the list has to test loaded_.
 */
#include "engine/core/scene.h"
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/engine_state.h"
#include "engine/core/log.h"

namespace eng {

// Appends to out without clearing it; entries of the object list may be null.
void Scene::GetRootObjects(std::vector<GameObject*>& out) const {
    for (GameObject* go : Engine::Current().AllObjects())
        if (go && go->IsAlive() && go->scene() == this && !go->transform().parent()) out.push_back(go);
}

Scene* EngineState::DefaultScene() {
    if (active) return active;
    scenes.push_back(std::make_unique<Scene>());
    active = scenes.back().get();
    active->name_ = "Untitled";
    active->loaded_ = true;
    active->serial_ = nextSceneSerial++;
    return active;
}

// Handlers run first, while the scene still counts as loaded and its objects have not been
// destroyed. A null or already unloaded scene is ignored, so a second call raises no second event.
void EngineState::UnloadNow(Scene* scene) {
    if (!scene || !scene->loaded_) return;
    sceneUnloaded.Raise(scene);
    for (GameObject* go : all)
        if (go && go->IsAlive() && go->scene() == scene && !go->transform().parent()) Object::Destroy(go);
    ProcessDestroys();
    scene->loaded_ = false;
    if (active == scene) active = nullptr;
}

void EngineState::LoadNow(int buildIndex, LoadSceneMode mode) {
    auto it = recipes.find(buildIndex);
    // Tested before anything is unloaded, so an unknown index leaves the present scenes in place.
    if (it == recipes.end()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    if (mode == LoadSceneMode::Single) {
        for (auto& sc : scenes)
            if (sc->loaded_ && sc.get() != persistent) UnloadNow(sc.get());
    }
    scenes.push_back(std::make_unique<Scene>());
    Scene* scene = scenes.back().get();
    scene->buildIndex_ = buildIndex;
    scene->name_ = it->second.name;
    scene->loaded_ = true;
    scene->serial_ = nextSceneSerial++;
    Scene* previousActive = active;
    // New objects of the build go into the scene being built.
    active = scene;
    BeginDefer();
    it->second.builder(*scene);
    EndDefer();
    // Put back only after EndDefer, so whatever that runs still sees the new scene as active. With
    // no earlier active scene, an additive scene stays active. Handlers of sceneLoaded see the
    // final choice.
    if (mode == LoadSceneMode::Additive && previousActive && previousActive->loaded_) active = previousActive;
    sceneLoaded.Raise(scene, mode);
}

void EngineState::ProcessSceneLoads() {
    if (pendingLoads.empty()) return;
    std::vector<PendingLoad> loads;
    // The swap empties the queue first: requests made by builders or handlers during this pass
    // wait for the next call and do not disturb the loop.
    loads.swap(pendingLoads);
    for (const PendingLoad& l : loads) {
        if (l.unload) {
            // Additive loads can leave several scenes with one build index; all the loaded ones
            // go, except the persistent scene.
            for (auto& sc : scenes)
                if (sc->loaded_ && sc->buildIndex_ == l.buildIndex && sc.get() != persistent) UnloadNow(sc.get());
        } else {
            LoadNow(l.buildIndex, l.mode);
        }
    }
}

// Registering an index again replaces its recipe for later loads.
void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
    Engine::Current().state().recipes[buildIndex] = {std::move(name), std::move(builder)};
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    Engine::Current().state().pendingLoads.push_back({buildIndex, mode, false});
}

void SceneManager::UnloadScene(int buildIndex) {
    // The mode is only a filler here, as it is not read when unload is true.
    Engine::Current().state().pendingLoads.push_back({buildIndex, LoadSceneMode::Additive, true});
}

void SceneManager::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
    Engine::Current().state().LoadNow(buildIndex, mode);
}

// May be null, for instance after the active scene was unloaded; unlike DefaultScene, this creates
// nothing.
Scene* SceneManager::GetActiveScene() { return Engine::Current().state().active; }

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& sc : Engine::Current().state().scenes)
        if (sc->loaded_ && sc->buildIndex_ == buildIndex) return sc.get();
    return nullptr;
}

int SceneManager::sceneCount() {
    int n = 0;
    EngineState& s = Engine::Current().state();
    for (auto& sc : s.scenes)
        if (sc->loaded_ && sc.get() != s.persistent && sc->buildIndex_ >= 0) ++n;
    return n;
}

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return Engine::Current().state().sceneLoaded; }
Event<Scene*>& SceneManager::sceneUnloaded() { return Engine::Current().state().sceneUnloaded; }

}  // namespace eng
