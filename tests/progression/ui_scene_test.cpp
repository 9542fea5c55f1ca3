/*
 * Checks that the user-interface scene and the layout builder produce working objects, from the
 * real layout as well as from damaged JSON. The scene tests register the scene builder under index
 * 1 and load it additively, while the layout tests call Build directly on small documents. The
 * builder's rule is that a bad piece is logged and counted and the rest is still built, so those
 * tests look at both the error count and the objects that remain. The fixture's errors_ gathers
 * the logged error lines.
 */
#include "src/scenes/ui_scene.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progression_fixture.h"
#include "src/progression/health_bar.h"
#include "src/progression/ui_game_over.h"
#include "src/progression/ui_layout.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_manager.h"
#include "src/progression/ui_matchmaker.h"
#include "src/progression/ui_nuke_button.h"

namespace {

using UiSceneTest = ba_test::ProgressionTest;

TEST_F(UiSceneTest, LayoutBuildsEveryScreenWithoutErrors) {
    eng::SceneManager::Register(1, "UI", ba::BuildUiScene);
    eng::SceneManager::LoadSceneNow(1, eng::LoadSceneMode::Additive);
    // One frame runs before the log is read, so errors from the components' first frame count too.
    engine.Step();
    // gtest evaluates the streamed message only when the check fails, so front() is not reached on
    // an empty list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();

    ba::UIManager* hud = ba::UIManager::INS.get();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->btnNuke);
    for (const auto& bar : hud->teamHealthBars) {
        ASSERT_TRUE(bar);
        // Twenty points match the twenty single-point hits with which the run-flow test empties a
        // bar.
        EXPECT_EQ(bar->currentHealth, 20.0f);
    }
    for (const auto& badge : hud->playersInfo) EXPECT_TRUE(badge);
    EXPECT_TRUE(hud->matchmaker);
    EXPECT_TRUE(hud->obscurerCanvas);
    EXPECT_TRUE(hud->tutorialHand);
    EXPECT_EQ(hud->matchmaker->dots.size(), 3u);
    // Rank 6 as an index needs seven sprites, since ranks start at 0.
    EXPECT_GE(hud->matchmaker->inputSprites.size(), 7u) << "ranks 0 to 6 can occur";
    for (const char* name : {"LoginStartButton", "NukeButton", "RestartButton"})
        EXPECT_NE(eng::GameObject::Find(name)->GetComponent<eng::Button>(), nullptr) << name;
    EXPECT_NE(eng::Engine::Current().FindObjectOfType<ba::UILoginScreen>(), nullptr);
    EXPECT_NE(eng::Engine::Current().FindObjectOfType<ba::UIGameOver>(true), nullptr);
}

}  // namespace

namespace {

using UiLayoutTest = ba_test::ProgressionTest;

TEST_F(UiSceneTest, ASecondHudRemovesItselfAndTheFirstStays) {
    eng::SceneManager::Register(1, "UI", ba::BuildUiScene);
    eng::SceneManager::LoadSceneNow(1, eng::LoadSceneMode::Additive);
    engine.Step();
    // Held across the second load, to tell the original HUD from a newcomer that took its place.
    eng::Ref<ba::UIManager> first = ba::UIManager::INS;
    eng::SceneManager::LoadSceneNow(1, eng::LoadSceneMode::Additive);
    engine.Step();
    EXPECT_EQ(ba::UIManager::INS, first);
    std::vector<ba::UIManager*> huds;
    engine.FindObjectsOfType(huds, true);
    // A count of one shows the second HUD is really gone, not just passed over by INS.
    EXPECT_EQ(huds.size(), 1u);
}

TEST_F(UiLayoutTest, BadLayoutDataIsLoggedAndTheRestIsBuilt) {
    const auto layout = nlohmann::json::parse(R"({
        "roots": [
            {"name": "Root", "canvas": {}, "children": [
                {"name": "Twin"}, {"name": "Twin"},
                {"pos": [1, 2]},
                42,
                {"name": "Bar", "image": {"fill": {"method": "Sideways"}}, "size": "wide"},
                {"name": "Kept", "text": {"text": "hi", "align": "Nowhere"}}
            ]}
        ]})");
    ba::UiLayout ui;
    ui.Build(layout, nullptr);
    // The total covers the whole document, so a change in what counts as a fault changes this
    // number.
    EXPECT_EQ(ui.errorCount(), 5);
    // Kept is the last child and has a bad align of its own, so finding it shows that neither its
    // siblings' faults nor its own stopped the build.
    ASSERT_NE(ui.Get<eng::Text>("Kept"), nullptr);
    EXPECT_EQ(ui.Get<eng::Text>("Kept")->text(), "hi");
    EXPECT_EQ(ui.Find("Missing"), nullptr);
    EXPECT_FALSE(errors_.empty());

    // Each document gets a new UiLayout, so its count starts from zero.
    ba::UiLayout empty;
    empty.Build(nlohmann::json::object(), nullptr);
    EXPECT_EQ(empty.errorCount(), 1) << "no roots";

    ba::UiLayout list;
    list.Build(nlohmann::json::array(), nullptr);
    EXPECT_EQ(list.errorCount(), 1) << "a layout that is not an object";
}

TEST_F(UiLayoutTest, ComponentSectionsOfAnotherShapeAreLoggedAndTakeDefaults) {
    const auto layout = nlohmann::json::parse(R"({
        "roots": [
            {"name": "Root", "canvas": 7, "children": [
                {"name": "Odd", "image": 3, "text": "x", "particles": [],
                 "gradient": 1, "group": "half"}
            ]}
        ]})");
    ba::UiLayout ui;
    ui.Build(layout, nullptr);
    // One error for each section of the wrong shape: canvas, image, text, particles, gradient and
    // group.
    EXPECT_EQ(ui.errorCount(), 6);
    // A malformed section still adds its component, with default values.
    EXPECT_NE(ui.Get<eng::Image>("Odd"), nullptr);
    EXPECT_NE(ui.Get<eng::Text>("Odd"), nullptr);
}

TEST_F(UiLayoutTest, ValueReadersFallBackOnOtherShapes) {
    using nlohmann::json;
    EXPECT_EQ(ba::ReadVec2(json::parse("[1, 2]"), {}), eng::Vec2(1, 2));
    // Too short an array gives the whole fallback, not a mix such as (1, 7).
    EXPECT_EQ(ba::ReadVec2(json::parse("[1]"), {7, 7}), eng::Vec2(7, 7));
    // A single number fills all three axes.
    EXPECT_EQ(ba::ReadVec3(json(2.0), {}), eng::Vec3(2, 2, 2));
    // Three channels are enough; the missing alpha becomes 1.
    EXPECT_EQ(ba::ReadColor(json::parse("[1, 0, 0]"), {}), eng::Color(1, 0, 0, 1));
    EXPECT_EQ(ba::ReadColor(json::parse("\"red\""), eng::Color::Blue()), eng::Color::Blue());
    EXPECT_EQ(ba::ReadEase(json("OutBack"), eng::Ease::Linear), eng::Ease::OutBack);
    EXPECT_EQ(ba::ReadEase(json("Wobble"), eng::Ease::Linear), eng::Ease::Linear);
    // The entry [5] is too short and is dropped, which leaves two keys of the three entries.
    EXPECT_EQ(ba::ReadGradient(json::parse("[[1,1,1,1,0],[0,0,0,1,1],[5]]")).colorKeys().size(), 2u);
}

}  // namespace
