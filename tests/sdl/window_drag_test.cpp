#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ray.h"
#include "engine/core/screen_metrics.h"
#include "engine/input/input.h"
#include "platform/sdl/window.h"
#include "tests/sdl/sdl_test_scene.h"

namespace {

// Follows the pointer over the floor while the primary button is held, as
// the game's drag input does.
class DragFollower : public eng::Component {
public:
    int dragFrames = 0;

protected:
    void Update() override {
        if (!eng::Input::GetMouseButton(0)) return;
        eng::Camera* cam = eng::Camera::main();
        if (!cam) return;
        eng::Ray ray = cam->ScreenPointToRay(eng::Input::mousePosition());
        if (auto t = eng::RayPlaneY(ray, 0)) {
            transform().SetPosition(ray.GetPoint(*t));
            ++dragFrames;
        }
    }
};

// Real X input events (xdotool) reach the model through the window: a drag
// from the bottom of the window upward moves the follower away from the camera.
TEST(WindowDrag, RealMouseEventsDragAnObjectAcrossTheFloor) {
    std::string why;
    if (!ba::sdl::DisplayAvailable(why)) GTEST_SKIP() << "no display: " << why;
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    eng::Engine engine;
    sdltest::TopCamera();
    sdltest::Shape("floor", eng::MeshKind::Plane, {0, 0, 0}, {4, 1, 6}, {0, 0.6f, 0, 1});
    auto* puck = sdltest::Shape("puck", eng::MeshKind::Sphere, {0, 0, -100}, {2, 2, 2}, {1, 0, 0, 1});
    auto* follower = puck->gameObject().AddComponent<DragFollower>();
    // The drag waits until the window is shown and running, and the pointer
    // enters it from outside: SDL gives the window the mouse on entering, so
    // a pointer that was under the window when it appeared drags nothing.
    int rc = std::system(
        "(w=$(timeout 10 xdotool search --sync --onlyvisible --name '^BA drag test$' | head -1); "
        "[ -n \"$w\" ] && xdotool windowraise \"$w\" windowactivate --sync \"$w\" 2>/dev/null; "
        "xdotool sleep 0.5 mousemove 0 0 sleep 0.2 mousemove --window \"$w\" 135 420 sleep 0.3 mousedown 1 sleep 0.2 "
        "mousemove --window \"$w\" 135 330 sleep 0.2 mousemove --window \"$w\" 135 200 sleep 0.3 mouseup 1) "
        ">/dev/null 2>&1 &");
    ASSERT_EQ(rc, 0);
    ba::sdl::WindowOptions options;
    options.title = "BA drag test";
    options.width = 270;
    options.height = 480;
    options.quitAfterSeconds = 4.0f;
    ASSERT_EQ(ba::sdl::RunWindow(engine, options), 0);
    EXPECT_GT(follower->dragFrames, 0) << "no drag reached the input model";
    eng::Vec3 p = puck->transform().position();
    EXPECT_GT(p.z, -20.0f) << "the puck was put on the floor under the pointer";
    // Dragging up the screen goes away from the camera (+z for this camera).
    eng::Camera* cam = eng::Camera::main();
    eng::ScreenMetrics::Set({270, 480});
    eng::Ray down = cam->ScreenPointToRay(eng::Vec2{135, 480 - 420});
    eng::Vec3 start = down.GetPoint(eng::RayPlaneY(down, 0).value_or(0));
    EXPECT_GT(p.z, start.z + 2.0f);
}

}  // namespace
