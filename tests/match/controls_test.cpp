// The player's Controls setting through the real input path: a finger or a
// mouse on the arena floor, the drag input, the player's buff area.
#include <cmath>
#include <vector>

#include "engine/render/camera.h"
#include "src/match/input_manager.h"
#include "src/profile/game_settings.h"
#include "tests/match/arena_fixture.h"

namespace ba::test {
namespace {

enum class Pointer { Touch, Mouse };

const char* Name(Pointer p) { return p == Pointer::Touch ? "touch" : "mouse"; }

class ControlsTest : public ArenaTest, public ::testing::WithParamInterface<Pointer> {
protected:
    BuffArea* area = nullptr;

    void SetUp() override {
        ArenaTest::SetUp();
        input.SetScreen(1080, 1920);
        LoadArena();
        std::vector<BuffArea*> areas;
        engine->FindObjectsOfType(areas);
        for (BuffArea* a : areas)
            if (!a->IsAI()) area = a;
        ASSERT_NE(area, nullptr);
        Level().StartGame();
        engine->Step();
    }

    eng::Vec3 Area() const { return area->transform().position(); }
    // A floor point at an offset from the area's centre.
    eng::Vec3 Beside(eng::Vec3 offset) const {
        const eng::Vec3 c = Area();
        return {c.x + offset.x, 0, c.z + offset.z};
    }
    eng::Vec2 Screen(eng::Vec3 floor) const {
        const eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(floor);
        return {s.x, s.y};
    }
    void Press(eng::Vec3 floor) {
        if (GetParam() == Pointer::Touch) input.BeginTouch(0, Screen(floor));
        else {
            input.SetMousePosition(Screen(floor));
            input.PressMouse();
        }
        engine->Step();
    }
    void MoveTo(eng::Vec3 floor) {
        if (GetParam() == Pointer::Touch) input.MoveTouch(0, Screen(floor));
        else input.SetMousePosition(Screen(floor));
        engine->Step();
    }
    // The pointer stays where it is: a resting touch, a mouse held still.
    void Rest(int frames) {
        for (int i = 0; i < frames; ++i) engine->Step();
    }
    void Lift() {
        if (GetParam() == Pointer::Touch) input.EndTouch(0);
        else input.ReleaseMouse();
        engine->Step();
    }
};

TEST_P(ControlsTest, FollowKeepsTheOffsetToTheFingerAndStopsWithIt) {
    GameSettings::SetControls(ControlMode::Follow);
    const eng::Vec3 start = Area();
    const eng::Vec3 grab = Beside({1.5f, 0, -1.0f});  // the finger lands beside the circle, not on its centre
    Press(grab);
    EXPECT_EQ(Area(), start) << Name(GetParam()) << ": a press alone moves nothing";
    // Steps of every size, the small ones inside the drag input's dead zone too.
    const eng::Vec3 steps[] = {{0.05f, 0, 0.04f}, {0.6f, 0, 0.3f}, {0, 0, 0.08f}, {-0.4f, 0, 0.9f}, {0.02f, 0, -0.03f}};
    eng::Vec3 finger = grab;
    for (const eng::Vec3& step : steps) {
        finger += step;
        MoveTo(finger);
        EXPECT_NEAR(Area().x - finger.x, start.x - grab.x, 2e-3f) << Name(GetParam()) << ": 1:1 with the finger";
        EXPECT_NEAR(Area().z - finger.z, start.z - grab.z, 2e-3f) << Name(GetParam()) << ": 1:1 with the finger";
    }
    const eng::Vec3 held = Area();
    Rest(15);
    EXPECT_EQ(Area(), held) << Name(GetParam()) << ": no glide once the finger stops";
    Lift();
    if (GetParam() == Pointer::Mouse) {  // a lifted finger is no finger at all
        MoveTo(finger + eng::Vec3{2, 0, 2});
        EXPECT_EQ(Area(), held) << "a mouse moved with its button up moves nothing";
    }
    // A new press takes a new offset: the area does not jump to the finger.
    const eng::Vec3 again = Beside({-2, 0, 0.5f});
    Press(again);
    MoveTo(again + eng::Vec3{0.5f, 0, 0});
    EXPECT_NEAR(Area().x, held.x + 0.5f, 2e-3f);
    EXPECT_NEAR(Area().z, held.z, 2e-3f);
}

TEST_P(ControlsTest, FollowIsHeldInsideTheArenaAndComesBackAtTheSameOffset) {
    GameSettings::SetControls(ControlMode::Follow);
    const eng::Bounds bounds = Level().arenaBounds;
    const eng::Vec3 start = Area();
    const eng::Vec3 grab = Beside({0, 0, 0.5f});
    Press(grab);
    // Far past the side edge, a step at a time (the floor's ray still hits).
    eng::Vec3 finger = grab;
    while (finger.x < bounds.max().x + 3) {
        finger.x += 0.5f;
        MoveTo(finger);
        ASSERT_TRUE(bounds.Contains({Area().x, bounds.center.y, Area().z})) << "left the arena at x " << Area().x;
    }
    EXPECT_NEAR(Area().x, bounds.max().x, 1e-3f) << "held at the edge";
    while (finger.x > grab.x + 0.25f) {
        finger.x -= 0.5f;
        MoveTo(finger);
    }
    MoveTo(grab);
    EXPECT_NEAR(Area().x, start.x, 2e-3f) << "back under the finger where it was grabbed";
    EXPECT_NEAR(Area().z, start.z, 2e-3f);
}

TEST_P(ControlsTest, GlideIsTheDefaultAndKeepsTheDragsLastStepAsItsVelocity) {
    ASSERT_EQ(GameSettings::Controls(), ControlMode::Glide) << "nothing stored: glide";
    const eng::Vec3 start = Area();
    const eng::Vec3 grab = Beside({0, 0, 0});
    Press(grab);
    MoveTo(grab + eng::Vec3{0, 0, 0.5f});
    const float perFrame = Level().buffAreaSpee * area->screenDiv * engine->config().fixedDeltaTime * 0.5f;
    Rest(1);  // the area may step before or after the drag input within a frame
    EXPECT_LT(Area().z - start.z, 2 * perFrame + 1e-3f) << "the step times the speed and the frame, not 1:1";
    const eng::Vec3 moved = Area();
    Rest(10);
    if (GetParam() == Pointer::Touch)
        EXPECT_NEAR(Area().z - moved.z, 10 * perFrame, 1e-3f) << "a resting touch keeps it gliding";
    else EXPECT_EQ(Area(), moved) << "a mouse held still sends zero steps";
    Lift();
    const eng::Vec3 lifted = Area();
    Rest(3);
    EXPECT_EQ(Area(), lifted) << "a release stops it";
}

TEST_P(ControlsTest, NeitherModeMovesTheAreaAfterTheGameOver) {
    for (ControlMode mode : {ControlMode::Glide, ControlMode::Follow}) {
        GameSettings::SetControls(mode);
        Level().GameOver(ToInt(Team::enemies));
        const eng::Vec3 start = Area();
        area->OnPressFloor(Beside({}));
        area->OnDrag({0, 0, 1});
        area->OnDragFloor(Beside({0, 0, 1}));
        engine->Step();
        EXPECT_EQ(Area(), start) << ControlModeName(mode);
    }
}

INSTANTIATE_TEST_SUITE_P(BothPointers, ControlsTest, ::testing::Values(Pointer::Touch, Pointer::Mouse),
                         [](const ::testing::TestParamInfo<Pointer>& p) { return std::string(Name(p.param)); });

}  // namespace
}  // namespace ba::test
