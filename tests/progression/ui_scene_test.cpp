#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "progression_fixture.h"
#include "src/progression/health_bar.h"
#include "src/progression/ui_game_over.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_manager.h"
#include "src/progression/ui_matchmaker.h"
#include "src/progression/ui_nuke_button.h"
#include "src/scenes/ui_scene.h"

namespace {

using UiSceneTest = ba_test::ProgressionTest;

TEST_F(UiSceneTest, LayoutBuildsEveryScreenWithoutErrors) {
    eng::SceneManager::Register(1, "UI", ba::BuildUiScene);
    eng::SceneManager::LoadSceneNow(1, eng::LoadSceneMode::Additive);
    engine.Step();
    EXPECT_TRUE(errors_.empty()) << errors_.front();

    ba::UIManager* hud = ba::UIManager::INS.get();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->btnNuke);
    for (const auto& bar : hud->teamHealthBars) {
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->currentHealth, 20.0f);
    }
    for (const auto& badge : hud->playersInfo) EXPECT_TRUE(badge);
    EXPECT_TRUE(hud->matchmaker);
    EXPECT_TRUE(hud->obscurerCanvas);
    EXPECT_TRUE(hud->tutorialHand);
    EXPECT_EQ(hud->matchmaker->dots.size(), 3u);
    EXPECT_GE(hud->matchmaker->inputSprites.size(), 7u) << "ranks 0 to 6 can occur";
    for (const char* name : {"LoginStartButton", "NukeButton", "RestartButton"})
        EXPECT_NE(eng::GameObject::Find(name)->GetComponent<eng::Button>(), nullptr) << name;
    EXPECT_NE(eng::Engine::Current().FindObjectOfType<ba::UILoginScreen>(), nullptr);
    EXPECT_NE(eng::Engine::Current().FindObjectOfType<ba::UIGameOver>(true), nullptr);
}

}  // namespace
