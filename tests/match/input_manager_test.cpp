#include "engine/render/camera.h"
#include "src/match/input_manager.h"
#include "tests/match/arena_fixture.h"

namespace ba::test {
namespace {

class DragInputTest : public ArenaTest {
protected:
    InputManager* im = nullptr;
    std::vector<eng::Vec3> drags;
    int releases = 0;

    void SetUp() override {
        ArenaTest::SetUp();
        LoadArena();
        im = InputManager::INS.get();
        ASSERT_NE(im, nullptr);
        im->OnDrag.AddCallback([this](eng::Vec3 d) { drags.push_back(d); });
        im->OnRelease.AddCallback([this] { ++releases; });
        im->SetCheckInputs(true);
    }
    eng::Vec2 Screen(eng::Vec3 floorPoint) {
        eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(floorPoint);
        return {s.x, s.y};
    }
};

TEST_F(DragInputTest, StepsBetweenFramesWithADeadZonePerAxis) {
    const eng::Vec3 p0{1, 0, -3};
    input.SetMousePosition(Screen(p0));
    input.PressMouse();
    engine->Step();
    EXPECT_TRUE(drags.empty()) << "the press only takes the starting point";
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

TEST_F(DragInputTest, NothingIsProcessedWhileInputIsOff) {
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
        input.MoveTouch(0, Screen({0, 0, -2.0f + 0.5f * static_cast<float>(i)}));
        engine->Step();
    }
    input.EndTouch(0);
    engine->Step();
    EXPECT_GT(area->MyTransform().position().z, start.z + 1.0f);
    Level().GameOver(ToInt(Team::allies));
    const eng::Vec3 stopped = area->MyTransform().position();
    input.BeginTouch(0, Screen({0, 0, -2}));
    engine->Step();
    input.MoveTouch(0, Screen({0, 0, 2}));
    engine->Step();
    EXPECT_EQ(area->MyTransform().position(), stopped);
}

}  // namespace
}  // namespace ba::test
