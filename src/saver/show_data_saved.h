#pragma once
// ShowDataSaved: the scene component that starts the save front (reading
// the file into the store when it is created) and writes the whole store to
// the file at quit, pause or resume, focus change, on scene loads and
// unloads (saveOnSceneChange) and every timeToSave seconds of game time
// (timeSaving). It must be created before the first caller touches the store.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace ba {

class ShowDataSaved : public eng::Component {
public:
    // Awake runs inside AddComponent on an active object, so a scene builder
    // either passes the configuration here or adds the component to an
    // inactive object and configures it before activating.
    struct Settings {
        bool enableInsantSave = false;
        bool timeSaving = false;
        bool saveOnSceneChange = true;
        float timeToSave = 10.0f;
    };
    ShowDataSaved() = default;
    explicit ShowDataSaved(const Settings& s)
        : enableInsantSave(s.enableInsantSave),
          timeSaving(s.timeSaving),
          saveOnSceneChange(s.saveOnSceneChange),
          timeToSave(s.timeToSave) {}

    bool enableInsantSave = false;
    bool timeSaving = false;
    bool saveOnSceneChange = true;
    float timeToSave = 10.0f;
    float saveTime = 0.0f;

    // Changes enableInsantSave and the front's instantSave with it.
    void SetEnableInstantSave(bool on);
    // Forgets the store and deletes the save file (a developer command).
    void ClearSave();

    static void Reflect(eng::TypeBuilder<ShowDataSaved>& t);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::uint64_t quitToken_ = 0, pauseToken_ = 0, focusToken_ = 0, loadedToken_ = 0, unloadedToken_ = 0;
    bool sceneHooks_ = false;
};

}  // namespace ba
