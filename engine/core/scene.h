#pragma once
// Scenes by build index. A scene is built in code by the builder registered
// for its index; loading is carried out at the end of the frame it was asked
// in. A single load unloads every loaded scene first (objects kept with
// DontDestroyOnLoad survive); an additive load adds to what is loaded.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace eng {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    // Root objects of this scene, live ones only, in creation order.
    void GetRootObjects(std::vector<GameObject*>& out) const;

private:
    friend class SceneManager;
    friend struct EngineState;
    friend class Engine;
    friend class GameObject;
    int buildIndex_ = -1;
    std::string name_;
    bool loaded_ = false;
    std::uint64_t serial_ = 0;
};

using SceneBuilder = std::function<void(Scene& scene)>;

class SceneManager {
public:
    // Registers how to build the scene of a build index.
    static void Register(int buildIndex, std::string name, SceneBuilder builder);
    // Asks for a load at the end of this frame.
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void UnloadScene(int buildIndex);
    // Builds at once (used at start-up, before the first frame).
    static void LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* GetActiveScene();
    static Scene* GetSceneByBuildIndex(int buildIndex);  // a loaded one, or nullptr
    static int sceneCount();

    // Raised after a scene was built, and before a scene's objects go.
    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();
};

}  // namespace eng
