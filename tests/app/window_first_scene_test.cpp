// The game a window starts sees that window's screen from its first scene:
// the player's buff area takes its drag speed from the screen's shape when
// it is first enabled, in the first match.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "platform/boot/game_session.h"
#include "platform/sdl/window.h"
#include "src/match/buff_area.h"

namespace {

// Needs a display (a desktop, or Xvfb in CI); skipped without one.
TEST(WindowFirstScene, TheFirstMatchTakesTheWindowsScreenShape) {
    std::string why;
    if (!ba::sdl::DisplayAvailable(why)) GTEST_SKIP() << "no display: " << why;
    ba::GameSession session({.seed = 3, .scriptedInput = false});
    ASSERT_TRUE(session.ok()) << session.error();
    ba::sdl::WindowOptions options;
    options.width = 412;  // a phone's shape, not the 9:16 a session starts with
    options.height = 915;
    options.quitAfterSeconds = 0.3f;
    ASSERT_EQ(ba::sdl::RunWindow(session.engine(), options, [&] { return session.Start({.headless = true}); }), 0);
    std::vector<ba::BuffArea*> areas;
    session.engine().FindObjectsOfType(areas, true);
    ASSERT_FALSE(areas.empty());
    bool checked = false;
    for (const ba::BuffArea* area : areas) {
        if (area->IsAI()) continue;  // the opponent's reads no screen
        EXPECT_NEAR(area->screenDiv, 412.0f / 915.0f, 1e-4f);
        checked = true;
    }
    EXPECT_TRUE(checked) << "the player's buff area read a screen";
}

TEST(WindowFirstScene, AGameThatCannotStartEndsTheRun) {
    std::string why;
    if (!ba::sdl::DisplayAvailable(why)) GTEST_SKIP() << "no display: " << why;
    eng::Engine engine;
    ba::sdl::WindowOptions options;
    options.width = 180;
    options.height = 320;
    options.quitAfterSeconds = 5.0f;
    EXPECT_EQ(ba::sdl::RunWindow(engine, options, [] { return false; }), 1);
}

}  // namespace
