// A replay watched in the real window: keys pressed as SDL events, seeking
// on and back; the state it reaches is the one a headless replay reaches at
// the same step.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/replay_viewer.h"
#include "platform/headless/replay_command.h"
#include "platform/headless/sim.h"
#include "tests/common/scratch_folders.h"

namespace {

void Press(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
}

// Shows frames until the viewer holds at `step`, paused; at most a few
// hundred frames (a seek is played within one).
bool HoldsAt(app::ReplayViewer& viewer, std::uint32_t step) {
    for (int frame = 0; frame < 300; ++frame) {
        if (!viewer.Frame()) return false;
        if (viewer.paused() && viewer.steps() == step) return true;
    }
    return false;
}

// Needs a display (a desktop, or Xvfb in CI); skipped without one.
TEST(WindowReplay, SeekingOnAndBackReachesTheStateOfTheHeadlessReplay) {
    std::string why;
    if (!ba::sdl::DisplayAvailable(why)) GTEST_SKIP() << "no display: " << why;
    ba_test::ScratchFolder folder("ba-window-replay");
    ba::SimOptions sim;
    sim.seed = 4;
    sim.replaysDir = folder.path.string();
    std::vector<ba::MatchResult> results;
    std::string error;
    ASSERT_TRUE(ba::RunSimulation(sim, results, error)) << error;
    const ba::ReplayCheckOptions file{(folder.path / "sim-4-1.replay").string(), ""};

    app::ReplayViewer viewer;
    int code = 0;
    std::ostringstream notes;
    ba::sdl::WindowOptions window;
    window.width = 360;
    window.height = 640;
    ASSERT_TRUE(viewer.Open(file, window, error, code, notes)) << error;
    Press(SDLK_SPACE);
    ASSERT_TRUE(HoldsAt(viewer, 0)) << viewer.statusLine();
    // 40 s on (into the match, past its start), then 10 s back: played
    // again from the launch.
    constexpr std::uint32_t kSeek = app::ReplayViewer::kSeekSteps;
    for (std::uint32_t k = 1; k <= 8; ++k) {
        Press(SDLK_RIGHT);
        ASSERT_TRUE(HoldsAt(viewer, k * kSeek)) << viewer.statusLine();
    }
    Press(SDLK_LEFT);
    ASSERT_TRUE(HoldsAt(viewer, 7 * kSeek)) << viewer.statusLine();
    Press(SDLK_LEFT);
    ASSERT_TRUE(HoldsAt(viewer, 6 * kSeek)) << viewer.statusLine();
    Press(SDLK_4);
    ASSERT_TRUE(viewer.Frame());
    EXPECT_EQ(viewer.speed(), 4);
    EXPECT_NE(viewer.statusLine().find("30.0 s"), std::string::npos) << viewer.statusLine();
    EXPECT_NE(viewer.statusLine().find("paused"), std::string::npos) << viewer.statusLine();
    EXPECT_NE(viewer.statusLine().find("4x"), std::string::npos) << viewer.statusLine();

    // The same replay headless, stepped as far.
    ba::ReplayFile replay;
    ba::SimOptions again;
    ASSERT_TRUE(ba::PrepareReplayRun(file, replay, again, error, code, notes)) << error;
    ba::SimRun headless(again);
    ASSERT_TRUE(headless.Start(&error)) << error;
    while (headless.steps() < 6 * kSeek) ASSERT_TRUE(headless.Step());
    EXPECT_EQ(viewer.match(), headless.match());
    EXPECT_EQ(viewer.digest(), headless.digest());
    EXPECT_NE(headless.digest(), 0xcbf29ce484222325ull) << "units on the field by then";

    // Resumed at 4x, the window plays the rest to the recorded end.
    Press(SDLK_SPACE);
    for (int frame = 0; frame < 20000 && !viewer.ended(); ++frame) ASSERT_TRUE(viewer.Frame());
    ASSERT_TRUE(viewer.ended()) << viewer.statusLine();
    ASSERT_EQ(viewer.results().size(), 1u);
    EXPECT_EQ(viewer.results()[0].winner, results[0].winner);
    EXPECT_EQ(viewer.results()[0].frames, results[0].frames);
    EXPECT_EQ(viewer.results()[0].digest, results[0].digest) << "every frame as recorded";
    viewer.Close();
}

}  // namespace
