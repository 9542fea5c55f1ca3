/*
 * Drives scene loading and the application-wide events through a live engine. The fixture
 * registers two scenes under build indices 0 and 1 and turns the load and unload callbacks into
 * text entries, so a test can compare order and mode in one go. LoadSceneNow takes effect within
 * the call, while LoadScene only leaves a request that the next Step carries out, so its result
 * can be checked only after stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace {

struct Marker : eng::Component {};

class SceneTest : public ::testing::Test {
protected:
    eng::Engine engine;
    std::vector<std::string> events;
    void SetUp() override {
        eng::SceneManager::Register(0, "arena",
                                    [](eng::Scene&) { eng::GameObject::Create("floor")->AddComponent<Marker>(); });
        eng::SceneManager::Register(1, "ui", [](eng::Scene&) { eng::GameObject::Create("hud"); });
        eng::SceneManager::sceneLoaded().AddCallback([this](eng::Scene* s, eng::LoadSceneMode m) {
            events.push_back("loaded " + s->name() + (m == eng::LoadSceneMode::Additive ? " additive" : ""));
        });
        eng::SceneManager::sceneUnloaded().AddCallback(
            [this](eng::Scene* s) { events.push_back("unloaded " + s->name()); });
    }
};

TEST_F(SceneTest, SingleLoadReplacesAndAdditiveAdds) {
    eng::SceneManager::LoadSceneNow(0);
    eng::SceneManager::LoadScene(1, eng::LoadSceneMode::Additive);
    EXPECT_EQ(eng::GameObject::Find("hud"), nullptr) << "loads happen at the end of the frame";
    engine.Step();
    EXPECT_NE(eng::GameObject::Find("hud"), nullptr);
    EXPECT_EQ(eng::SceneManager::sceneCount(), 2);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->buildIndex(), 0);

    eng::GameObject* keeper = eng::GameObject::Create("services");
    eng::GameObject::DontDestroyOnLoad(keeper);
    // A Ref reads as empty once its object is destroyed, so it can still be asked about the old
    // floor after the reload.
    eng::Ref<eng::GameObject> oldFloor = eng::GameObject::Find("floor");
    eng::SceneManager::LoadScene(0);
    engine.Step();
    EXPECT_FALSE(oldFloor);
    EXPECT_NE(eng::GameObject::Find("floor"), nullptr);
    EXPECT_EQ(eng::GameObject::Find("hud"), nullptr);
    EXPECT_EQ(eng::GameObject::Find("services"), keeper);
    // The second load of index 0 is not additive, so both open scenes unload first, in the order
    // they were loaded, and only then does the new arena report itself.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded arena", "loaded ui additive", "unloaded arena", "unloaded ui",
                                                "loaded arena"}));
}

TEST_F(SceneTest, UnknownBuildIndexIsAnErrorNotACrash) {
    // Only 0 and 1 are registered, and the fixture loads nothing by itself, so the count stays at
    // zero.
    eng::SceneManager::LoadScene(7);
    engine.Step();
    EXPECT_EQ(eng::SceneManager::sceneCount(), 0);
}

TEST_F(SceneTest, ApplicationEventsReachSubscribers) {
    std::vector<std::string> seen;
    eng::Application::paused().AddCallback([&](bool p) { seen.push_back(p ? "pause" : "resume"); });
    eng::Application::focused().AddCallback([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
    eng::Application::quitting().AddCallback([&] { seen.push_back("quit"); });
    eng::Application::NotifyPause(true);
    eng::Application::NotifyPause(false);
    eng::Application::NotifyFocus(false);
    eng::Application::Quit();
    eng::Application::Quit();  // once only
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume", "blur", "quit"}));
    // Quitting leaves the focus flag as NotifyFocus(false) set it.
    EXPECT_FALSE(eng::Application::isFocused());
}

}  // namespace
