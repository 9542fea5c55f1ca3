#pragma once
// A small arena scene (the match controller and the scene loader, without
// units) with the real user-interface scene loaded on top of it, and a
// scripted input source on a 1080 x 1920 portrait screen.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/rect_transform.h"
#include "progression_fixture.h"
#include "src/match/level_manager.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_manager.h"
#include "src/scenes/ui_scene.h"

namespace ba_test {

class HudTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        input.SetScreen(1080, 1920);
        eng::Input::Attach(engine, &input);
        eng::SceneManager::Register(0, "Arena", [](eng::Scene&) {
            eng::GameObject* go = eng::GameObject::Create("Level");
            go->AddComponent<ba::LevelManager>();
            go->AddComponent<ba::SceneLoader>();
        });
        eng::SceneManager::Register(1, "UI", ba::BuildUiScene);
    }

    // Loads the arena; the user-interface scene follows at the end of the first frame.
    void LoadArena() {
        eng::SceneManager::LoadSceneNow(0);
        engine.Step();
        engine.Step();
    }
    ba::LevelManager& Level() { return *ba::LevelManager::INS; }
    ba::UIManager& Hud() { return *ba::UIManager::INS; }
    template <class T>
    T* Named(const char* name) {
        eng::GameObject* go = eng::GameObject::Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // A click at the centre of the named object, and the frame that sees it.
    void Tap(const char* name) {
        auto* rect = Named<eng::RectTransform>(name);
        ASSERT_NE(rect, nullptr) << name;
        input.Click(rect->WorldRect().Center());
        engine.Step();
    }
    void Run(float seconds) { engine.RunFor(seconds); }

    eng::ScriptedInputSource input;
};

}  // namespace ba_test
