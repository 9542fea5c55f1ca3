/*
 * Feeds simulated mouse and touch input to the arena's InputManager and checks the drag steps and
 * releases it sends out. Floor points are turned into screen positions, the engine is stepped so
 * that the manager reads them, and the callbacks collect the results. A drag is the floor distance
 * between two frames, measured from startPos, which moves along with the pointer. That stored
 * point outlives a cancelled gesture, which matters for presses that begin over the user
 * interface. The last test follows the steps on into the player's buff area.
 */
#include "src/match/input_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "src/tools/utilities.h"
#include "tests/match/arena_fixture.h"

namespace ba::test {
namespace {

// Records what the manager sends: drags holds each step in order and releases counts the release
// events. The callbacks capture this, so they write straight into the running test.
class DragInputTest : public ArenaTest {
protected:
    InputManager* im = nullptr;
    std::vector<eng::Vec3> drags;
    int releases = 0;

    void SetUp() override {
        ArenaTest::SetUp();
        LoadArena();
        // The manager comes with the arena, so INS can be read only after LoadArena.
        im = InputManager::INS.get();
        ASSERT_NE(im, nullptr);
        im->OnDrag.AddCallback([this](eng::Vec3 d) { drags.push_back(d); });
        im->OnRelease.AddCallback([this] { ++releases; });
        im->SetCheckInputs(true);
    }
    // Turns a floor point into pixels through the main camera and drops the depth. Tests can so
    // state movements in world units and expect the same numbers back, within rounding.
    eng::Vec2 Screen(eng::Vec3 floorPoint) {
        eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(floorPoint);
        return {s.x, s.y};
    }
};

TEST_F(DragInputTest, StepsBetweenFramesWithADeadZonePerAxis) {
    const eng::Vec3 p0{1, 0, -3};
    // The pointer is put in place before the button goes down, so the press takes p0 as its start
    // and not some earlier position.
    input.SetMousePosition(Screen(p0));
    input.PressMouse();
    engine->Step();
    EXPECT_TRUE(drags.empty()) << "the press only takes the starting point";
    // Only x falls under the dead zone: a move of (0.05, 0, 0.3) arrives as (0, 0, 0.3). The zone
    // is applied to each axis by itself, not to the length of the move.
    input.SetMousePosition(Screen(p0 + eng::Vec3{0.05f, 0, 0.3f}));
    engine->Step();
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].x, 0.0f) << "0.05 lies in the dead zone";
    EXPECT_NEAR(drags[0].z, 0.3f, 1e-3f);
    engine->Step();
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[1], eng::Vec3{}) << "a mouse held still sends zero steps";
    input.ReleaseMouse();
    engine->Step();
    EXPECT_EQ(releases, 1);
    input.SetMousePosition(Screen(p0 + eng::Vec3{2, 0, 2}));
    engine->Step();
    EXPECT_EQ(drags.size(), 2u) << "nothing after a release until the next press";
}

TEST_F(DragInputTest, ARestingTouchSendsNoStepAndACancelledOneIsNoRelease) {
    const eng::Vec3 p0{1, 0, -3};
    input.BeginTouch(0, Screen(p0));
    engine->Step();
    input.MoveTouch(0, Screen(p0 + eng::Vec3{0, 0, 0.5f}));
    engine->Step();
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_NEAR(drags[0].z, 0.5f, 1e-3f);
    for (int i = 0; i < 3; ++i) engine->Step();
    EXPECT_EQ(drags.size(), 1u) << "a resting touch sends nothing, so the area keeps its last step";
    input.CancelTouch(0);
    // The second step gives a late release the chance to show up before the count is checked.
    engine->Step();
    engine->Step();
    EXPECT_EQ(releases, 0) << "a cancelled touch is not a release";
    // A new finger with another id gives the contrast: it ends normally and raises the count from
    // 0 to 1.
    input.BeginTouch(1, Screen(p0));
    engine->Step();
    input.EndTouch(1);
    engine->Step();
    EXPECT_EQ(releases, 1) << "an ended touch is";
}

// A user-interface panel at the screen's centre (e.g. the nuke button).
class DragOverUiTest : public DragInputTest {
protected:
    eng::Vec2 ui{};
    void SetUp() override {
        DragInputTest::SetUp();
        // The size changes after the arena has loaded, so later calls of Screen work with 1080 x
        // 1920, the size whose centre is used for the panel.
        input.SetScreen(1080, 1920);
        eng::GameObject* root = eng::GameObject::Create("Canvas");
        root->AddComponent<eng::Canvas>();
        eng::GameObject* panel = eng::GameObject::Create("Button");
        eng::RectTransform& r = eng::RectTransform::Of(*panel);
        panel->transform().SetParent(&root->transform(), false);
        r.SetSizeDelta({40, 40});
        panel->AddComponent<eng::Image>();
        // Half of 1080 x 1920, the middle of the 40 x 40 panel.
        ui = {540, 960};
        input.SetMousePosition(ui);
        engine->Step();
        // Checks the setup itself: the tests below mean nothing unless the pointer really counts
        // as being over the user interface here.
        ASSERT_TRUE(MorloUtilities::MouseOverUI());
    }
};

TEST_F(DragOverUiTest, APressOverTheUiDragsOnFromTheLastPointOfTheGestureBefore) {
    const eng::Vec3 last{-4, 0, 6};
    input.BeginTouch(0, Screen({-4, 0, 5}));
    engine->Step();
    input.MoveTouch(0, Screen(last));
    engine->Step();
    input.CancelTouch(0);  // ends the gesture without a release
    engine->Step();
    engine->Step();
    ASSERT_EQ(releases, 0);
    // The cancelled touch leaves its last floor point behind in startPos, and the next gesture is
    // measured from it.
    ASSERT_NEAR(im->startPos.z, last.z, 1e-3f);
    drags.clear();

    input.SetMousePosition(ui);
    input.PressMouse();
    engine->Step();
    ASSERT_EQ(drags.size(), 1u) << "the press is not registered: the frame drags at once";
    // By now startPos has moved on to the floor point under the panel, so the expected step is new
    // point minus old point. If that point were at z 1, the step would be 1 - 6 = -5.
    EXPECT_NEAR(drags[0].z, im->startPos.z - last.z, 1e-3f) << "measured from the last point before";
    const eng::Vec3 under = im->startPos;
    // Going back to the old point leaves the panel and should give the opposite step, so the two
    // drags cancel out along z.
    input.SetMousePosition(Screen(last));
    engine->Step();
    ASSERT_FALSE(MorloUtilities::MouseOverUI());
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_NEAR(drags[1].z, last.z - under.z, 1e-3f);
}

TEST_F(DragOverUiTest, AfterAReleaseAPressOverTheUiMovesNothing) {
    input.SetMousePosition(Screen({-4, 0, 5}));
    input.PressMouse();
    engine->Step();
    // The release is what sets this test apart from the cancelled touch above: it closes the
    // gesture, so the press over the panel has nothing to continue.
    input.ReleaseMouse();
    engine->Step();
    ASSERT_EQ(releases, 1);
    input.SetMousePosition(ui);
    input.PressMouse();
    engine->Step();
    input.SetMousePosition(Screen({-4, 0, 7}));
    engine->Step();
    EXPECT_TRUE(drags.empty());
}

TEST_F(DragOverUiTest, ATapOnTheUiStillReleases) {
    input.BeginTouch(0, ui);
    engine->Step();
    input.EndTouch(0);
    engine->Step();
    EXPECT_EQ(releases, 1) << "the release zeroes the area's drag step";
    EXPECT_TRUE(im->released);
}

TEST_F(DragInputTest, ASecondInstanceDestroysItsOwnObject) {
    // An eng::Ref turns false once its object is destroyed, where a plain pointer would be left
    // dangling. The step below gives the engine time to carry out the destruction.
    eng::Ref<eng::GameObject> second = eng::GameObject::Create("InputManager2");
    second->AddComponent<InputManager>();
    engine->Step();
    EXPECT_FALSE(second) << "the second object is gone";
    EXPECT_EQ(InputManager::INS.get(), im);
}

TEST_F(DragInputTest, NothingIsProcessedWhileInputIsOff) {
    // A full press, move and release follows with input off, so neither kind of event may appear.
    im->SetCheckInputs(false);
    input.SetMousePosition(Screen({0, 0, 0}));
    input.PressMouse();
    engine->Step();
    input.SetMousePosition(Screen({3, 0, 3}));
    engine->Step();
    input.ReleaseMouse();
    engine->Step();
    EXPECT_TRUE(drags.empty());
    EXPECT_EQ(releases, 0);
}

TEST_F(DragInputTest, DraggingMovesThePlayersAreaOnlyDuringTheMatch) {
    std::vector<BuffArea*> areas;
    engine->FindObjectsOfType(areas);
    BuffArea* area = areas[0]->IsAI() ? areas[1] : areas[0];
    Level().StartGame();
    const eng::Vec3 start = area->MyTransform().position();
    input.BeginTouch(0, Screen({0, 0, -2}));
    engine->Step();
    for (int i = 1; i <= 10; ++i) {
        // Ten moves of 0.5 take the finger from z -2 to z 3. The area is expected to gain more
        // than 1, not the full 5, because its travel also depends on its speed and the frame time.
        input.MoveTouch(0, Screen({0, 0, -2.0f + 0.5f * static_cast<float>(i)}));
        engine->Step();
    }
    input.EndTouch(0);
    engine->Step();
    EXPECT_GT(area->MyTransform().position().z, start.z + 1.0f);
    Level().GameOver(ToInt(Team::allies));
    // Taken after the match has ended, so that the second drag, a single large move of 4, has to
    // leave the area exactly here.
    const eng::Vec3 stopped = area->MyTransform().position();
    input.BeginTouch(0, Screen({0, 0, -2}));
    engine->Step();
    input.MoveTouch(0, Screen({0, 0, 2}));
    engine->Step();
    EXPECT_EQ(area->MyTransform().position(), stopped);
}

}  // namespace
}  // namespace ba::test
