/*
 * Plays touches and key taps into the overlay frame by frame and checks when it opens, closes or
 * ignores them. A Swipe describes one gesture and its expected outcome, Perform plays it, and the
 * table runs twice, at normal speed and in slow motion. The other tests cover the state after a
 * finished swipe, the sliding panel, the toggle key, the disabled overlay and the canvas
 * resolution.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/console/overlay_fixture.h"

namespace {

using ba_test::OverlayTest;

struct Swipe {
    const char* name;
    int fingers;
    int travelPercent;  // of the screen height; positive is downward
    int frames;         // at 30 frames per second
    bool startShowing;
    bool expectShowing;
};

void PrintTo(const Swipe& s, std::ostream* os) { *os << s.name; }

// OverlayTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GestureTest : public OverlayTest, public ::testing::WithParamInterface<Swipe> {
protected:
    // Fingers go down at once, then move evenly (whole pixels) to the full travel.
    void Perform(const Swipe& s) {
        // Touch y grows upward, so a downward swipe lowers it. Downward swipes start at 1500 and
        // upward ones at 500, to leave room for the movement.
        const float startY = 1500 - (s.travelPercent < 0 ? 1000.0f : 0.0f);
        const float travel = static_cast<float>(s.travelPercent) * kHeight / 100.0f;
        for (int f = 0; f < s.fingers; ++f) input.BeginTouch(f, {100.0f + 200.0f * f, startY});
        // One frame with the fingers down and still, so that the gesture's start is seen before
        // any travel.
        engine.Step();
        for (int i = 1; i <= s.frames; ++i) {
            // Each position is worked out from the start, so rounding does not add up and the last
            // frame lands on the full travel.
            const float y = startY - std::round(travel * static_cast<float>(i) / static_cast<float>(s.frames));
            for (int f = 0; f < s.fingers; ++f) input.MoveTouch(f, {100.0f + 200.0f * f, y});
            engine.Step();
        }
        for (int f = 0; f < s.fingers; ++f) input.EndTouch(f);
        engine.Step();
    }
};

TEST_P(GestureTest, OpensOrClosesOnlyOnAQuickTwoFingerSwipe) {
    const Swipe& s = GetParam();
    if (s.startShowing) {
        debugger->ShowDebugger();
        Seconds(0.5f);
    }
    Perform(s);
    EXPECT_EQ(debugger->showing, s.expectShowing) << s.name;
}

// The cases bracket both limits. For distance, 15% in 6 frames (0.2 s) fails where 16% passes; for
// time, 16% in 9 frames (0.3 s) passes and in 12 frames (0.4 s) fails.
INSTANTIATE_TEST_SUITE_P(Swipes, GestureTest,
                         ::testing::Values(Swipe{"16% down in 0.3 s opens", 2, 16, 9, false, true},
                                           Swipe{"16% down in 0.4 s does not", 2, 16, 12, false, false},
                                           Swipe{"exactly 15% does not", 2, 15, 6, false, false},
                                           Swipe{"one finger never", 1, 40, 3, false, false},
                                           Swipe{"three fingers never", 3, 40, 3, false, false},
                                           Swipe{"16% up in 0.3 s closes", 2, -16, 9, true, false},
                                           Swipe{"up while hidden does nothing", 2, -40, 3, false, false},
                                           Swipe{"down while showing keeps it", 2, 40, 3, true, true},
                                           Swipe{"one finger up never closes", 1, -40, 3, true, true}));

// The swipe is timed on the real clock: under a nuke's slow motion a slow
// swipe stays slow, and a quick one still opens.
TEST_P(GestureTest, SlowMotionDoesNotChangeWhatCountsAsQuick) {
    const Swipe& s = GetParam();
    // On scaled time the 0.4 s swipe would last only 0.08 s and wrongly open the overlay.
    eng::Time::SetTimeScale(0.2f);
    if (s.startShowing) {
        debugger->ShowDebugger();
        Seconds(0.5f);
    }
    Perform(s);
    // The scale is set by a static call, not on this fixture's engine, so it is put back before
    // the test ends.
    eng::Time::SetTimeScale(1.0f);
    EXPECT_EQ(debugger->showing, s.expectShowing) << s.name;
}

TEST_F(OverlayTest, AFinishedSwipeWaitsForTheFingersToChange) {
    input.BeginTouch(0, {100, 1500});
    input.BeginTouch(1, {300, 1500});
    engine.Step();
    input.MoveTouch(0, {100, 1100});
    input.MoveTouch(1, {300, 1100});
    engine.Step();
    ASSERT_TRUE(debugger->showing);
    // State 2 marks a gesture that has already acted. It holds while the same fingers stay down,
    // so the long way back up does not close the panel.
    EXPECT_EQ(debugger->swipeState, 2);
    // Back up with the same two fingers: nothing, the gesture is done.
    input.MoveTouch(0, {100, 1900});
    input.MoveTouch(1, {300, 1900});
    engine.Step();
    EXPECT_TRUE(debugger->showing);
    // Lifting one finger is enough to return the state to 0, although the other is still down.
    input.EndTouch(1);
    Frames(2);  // Ended is reported once, then the finger is gone
    EXPECT_EQ(debugger->swipeState, 0);
}

TEST_F(OverlayTest, ThePanelSlidesInAndBackAboveTheScreen) {
    const float h = container().size().y;
    // With a height of 0 the hidden and shown positions would be the same and the checks below
    // would prove nothing.
    ASSERT_GT(h, 0);
    EXPECT_FLOAT_EQ(container().anchoredPosition().y, h);
    debugger->ShowDebugger();
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(container().anchoredPosition().y, 0);
    debugger->HideDebugger();
    Seconds(0.4f);
    EXPECT_FALSE(debugger->showing);
    EXPECT_FLOAT_EQ(container().anchoredPosition().y, h);
}

TEST_F(OverlayTest, TheToggleKeyIsTheDesktopTwinOfTheSwipe) {
    input.TapKey(debugger->toggleKey);
    engine.Step();
    // showing changes in the frame that sees the key, without waiting for the slide.
    EXPECT_TRUE(debugger->showing);
    input.TapKey(debugger->toggleKey);
    engine.Step();
    EXPECT_FALSE(debugger->showing);
}

// A release build's overlay before a player turns it on: nothing opens it,
// errors raise no strip, and turning it off closes it at once.
TEST_F(GestureTest, ADisabledOverlayNeverOpens) {
    // A plain TEST_F has no parameter and GetParam would fail here, so the swipe is written out.
    // Perform does not read its expected outcome.
    const Swipe s{"16% down in 0.3 s", 2, 16, 9, false, true};
    debugger->SetEnabled(false);
    Perform(s);
    EXPECT_FALSE(debugger->showing) << s.name;
    input.TapKey(debugger->toggleKey);
    engine.Step();
    // The third way in, after the swipe and the key: a direct call is ignored as well.
    debugger->ShowDebugger();
    EXPECT_FALSE(debugger->showing);
    eng::Log::Error("boom");
    engine.Step();
    EXPECT_FALSE(debugger->errorNotification->raised());

    debugger->SetEnabled(true);
    // The same swipe now opens the panel, so it was the disabled state that stopped it before.
    Perform(s);
    EXPECT_TRUE(debugger->showing) << s.name;
    debugger->SetEnabled(false);
    // Checked with no frame in between: disabling closes the panel within the call.
    EXPECT_FALSE(debugger->showing);
}

TEST_F(OverlayTest, ReferenceResolutionFollowsTheOrientation) {
    debugger->ShowDebugger();
    EXPECT_EQ(debugger->canvasScaler->referenceResolution(), (eng::Vec2{800, 600}));
    // The panel is hidden before the screen turns, so this does not cover a turn while it is open.
    // Only the reference width changes, from 800 to 2000.
    debugger->HideDebugger();
    input.SetScreen(2000, 1000, eng::ScreenOrientation::LandscapeLeft);
    engine.Step();
    debugger->ShowDebugger();
    EXPECT_EQ(debugger->canvasScaler->referenceResolution(), (eng::Vec2{2000, 600}));
}

}  // namespace
