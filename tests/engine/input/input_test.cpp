/*
 * Drives the static Input and Screen queries with a scripted source: a test queues events on the
 * source, Engine::Step polls them once, and the getters then answer for that frame. Nothing queued
 * shows up in the getters before the next Step, so the number of Step calls between two checks is
 * part of what is tested. Input and the screen metrics are reached through static calls and not
 * through an object of the test, so the tests attach their own engine and source first. The tests
 * outside the fixture cover the attachment itself: what is known at Attach, and what remains after
 * Detach or after the engine has gone.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/screen_metrics.h"
#include "engine/input/scripted_input_source.h"

namespace {

using eng::Input;
using eng::KeyCode;
using eng::TouchPhase;
using eng::Vec2;

// Attaches a fresh engine and source before each test. There is no matching Detach: the next SetUp
// attaches again over whatever the last test left.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Attach(engine, &source); }
    eng::Engine engine;
    eng::ScriptedInputSource source;
};

TEST_F(InputTest, TouchWalksThroughItsPhasesWithDeltas) {
    source.BeginTouch(3, {100, 200});
    engine.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    source.MoveTouch(3, {110, 200});
    source.MoveTouch(3, {130, 190});  // two moves before a poll: one Moved report
    engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{130, 190}));
    // The delta runs from the position reported at the previous poll, not from the previous
    // MoveTouch: 130 - 100 = 30 and 190 - 200 = -10.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{30, -10}));

    engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{0, 0}));

    // A lifted finger is still counted for the one frame that reports Ended, and is gone at the
    // poll after that.
    source.EndTouch(3);
    engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    engine.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// The release is held back by one poll, so that code looking for Began and code looking for Ended
// both get a frame of their own. The mouse differs: a click shows both edges in the same frame.
TEST_F(InputTest, ATapWithinOneFrameKeepsBothPhases) {
    source.BeginTouch(0, {5, 5});
    source.EndTouch(0);
    engine.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    engine.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    engine.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchesKeepTheOrderTheyWentDownIn) {
    source.BeginTouch(7, {1, 1});
    source.BeginTouch(2, {2, 2});
    engine.Step();
    source.EndTouch(7);
    // Two steps are needed: the first reports finger 7 as Ended while it still has its place, the
    // second drops it. Finger 2 then moves from index 1 to index 0, so an index does not identify
    // a finger across frames; fingerId does.
    engine.Step();
    engine.Step();  // finger 7 gone
    source.BeginTouch(9, {3, 3});
    engine.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 9);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, CancelledTouchReportsCanceledAndOutOfRangeTouchIsADefault) {
    source.BeginTouch(1, {0, 0});
    engine.Step();
    source.CancelTouch(1);
    engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    eng::Touch t = Input::GetTouch(5);  // logs an error, does not crash
    EXPECT_EQ(t.fingerId, 0);
    // The default touch has finger 0 and phase Began, which a real touch can have too. A caller
    // cannot recognise it by its fields and has to compare the index with touchCount first.
    EXPECT_EQ(Input::GetTouch(-1).phase, TouchPhase::Began);
}

TEST_F(InputTest, MouseClickWithinOneFrameIsDownAndUp) {
    source.Click({40, 50});
    engine.Step();
    // Both edges are true while the held state is false: the edges tell what happened since the
    // last poll, the held state tells how the button stands at the end of it.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{40, 50}));
    engine.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, MouseHoldIsDownOnceThenHeldThenUp) {
    source.PressMouse(0);
    engine.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    engine.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    source.ReleaseMouse(0);
    engine.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(7));  // no such button
}

TEST_F(InputTest, FirstTouchDrivesThePointerUnlessSwitchedOff) {
    // The source's own mouse position is hidden while a touch drives the pointer; it comes back in
    // the last position check, once the simulation is off.
    source.SetMousePosition({1, 1});
    source.BeginTouch(4, {300, 400});
    engine.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{300, 400}));
    source.EndTouch(4);
    engine.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Input::SetSimulateMouseWithTouches(false);
    source.BeginTouch(5, {300, 400});
    engine.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{1, 1}));
    // The switch is set through a static call and is not part of the fixture, so it is put back
    // for the tests that run after this one.
    Input::SetSimulateMouseWithTouches(true);
}

TEST_F(InputTest, AxesCombineKeysAndControllerWithinUnitRange) {
    struct Case {
        KeyCode key;
        float h, v;
    } cases[] = {
        {KeyCode::RightArrow, 1, 0}, {KeyCode::D, 1, 0}, {KeyCode::LeftArrow, -1, 0}, {KeyCode::A, -1, 0},
        {KeyCode::UpArrow, 0, 1},    {KeyCode::W, 0, 1}, {KeyCode::DownArrow, 0, -1}, {KeyCode::S, 0, -1},
    };
    for (const Case& c : cases) {
        source.PressKey(c.key);
        engine.Step();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.h);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.v);
        // No Step follows the release, so it is polled together with the next row's press.
        // LeftArrow after D must therefore read -1 and not 0, which shows that the released key no
        // longer counts.
        source.ReleaseKey(c.key);
    }
    source.PressKey(KeyCode::RightArrow);
    // The key and the controller add up before the clamp: 1 + 0.5 = 1.5 becomes 1. No vertical key
    // is down, so -0.25 comes through as it is.
    source.SetAxes(0.5f, -0.25f);
    engine.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);  // clamped
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -0.25f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);  // unknown axis: an error and 0
}

TEST_F(InputTest, KeyEdgesAndTypedText) {
    // A tap puts both edges into one frame, as a mouse click does, so GetKey is already false when
    // GetKeyDown is true.
    source.TapKey(KeyCode::F1);
    source.TypeText("hé");
    engine.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F1));
    EXPECT_FALSE(Input::GetKey(KeyCode::F1));
    EXPECT_EQ(Input::inputString(), "hé");
    engine.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F1));
    // The typed text belongs to one frame; a reader that skips a frame loses it.
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, TextBeyondAFrameIsCutAtACharacterBoundary) {
    // The text comes to kMaxTextPerFrame + 1 bytes. A plain cut at the limit would keep the first
    // byte of the last character and leave malformed UTF-8, so the whole character goes and one
    // byte of room stays unused.
    std::string longText(eng::kMaxTextPerFrame - 1, 'a');
    longText += "é";  // two bytes, one would not fit
    source.TypeText(longText);
    engine.Step();
    EXPECT_EQ(Input::inputString().size(), static_cast<std::size_t>(eng::kMaxTextPerFrame - 1));
}

TEST_F(InputTest, ScreenFollowsTheSourceAndRefusesNonsense) {
    source.SetScreen(720, 1280, eng::ScreenOrientation::PortraitUpsideDown);
    engine.Step();
    EXPECT_EQ(eng::Screen::width(), 720);
    EXPECT_EQ(eng::Screen::height(), 1280);
    EXPECT_TRUE(eng::Screen::IsPortrait());
    source.SetScreen(0, -5);  // refused with an error
    // Set before the same Step as the refused size, so this shows that a refusal does not block a
    // later good value.
    source.SetScreen(2000, 1000, eng::ScreenOrientation::LandscapeLeft);
    engine.Step();
    EXPECT_EQ(eng::Screen::width(), 2000);
    EXPECT_FALSE(eng::Screen::IsPortrait());
}

// The screen is the engine's one ScreenMetrics: a source's is taken when it
// is attached and at every poll; without a source it stays as it was set.
TEST(InputScreenTest, TheSourcesScreenIsTheEnginesFromTheAttachOn) {
    eng::Engine engine;
    eng::ScriptedInputSource source;
    source.SetWindow(1600, 1000);
    Input::Attach(engine, &source);
    // The fields are the game area's width and height, then the window's. Here the 1600x1000
    // window gives an area of full height and 750 wide, so the two sizes must not be mixed up.
    // SetScreen below makes both the same.
    const eng::ScreenMetrics wide{750, 1000, 1600, 1000};
    EXPECT_EQ(eng::ScreenMetrics::Current(), wide) << "known before the first frame";
    EXPECT_EQ(eng::Screen::windowWidth(), 1600);
    source.SetScreen(720, 1280);
    engine.Step();
    EXPECT_EQ(eng::ScreenMetrics::Current(), (eng::ScreenMetrics{720, 1280, 720, 1280}));
    Input::Detach();
    engine.Step();
    EXPECT_EQ(eng::Screen::width(), 720) << "a quiet frame keeps the screen";
    eng::ScreenMetrics::Set({300, 0, -4, 0});  // no source: a test sets it; nonsense is clamped
    engine.Step();
    // The game area is clamped to at least 1 and the window to at least 0. A window of 0 means
    // there is none, and windowHeight then answers with the area's height, here 1.
    EXPECT_EQ(eng::ScreenMetrics::Current(), (eng::ScreenMetrics{300, 1, 0, 0}));
    EXPECT_EQ(eng::Screen::windowHeight(), 1) << "no window: the game area";
}

TEST_F(InputTest, MoreTouchesThanSupportedAreDropped) {
    // Two fingers more than the limit go down before one poll. Just the count is checked, not
    // which fingers are kept.
    for (int i = 0; i < eng::kMaxTouches + 2; ++i) source.BeginTouch(i, {float(i), 0});
    engine.Step();
    EXPECT_EQ(Input::touchCount(), eng::kMaxTouches);
}

TEST(InputDetachedTest, WithoutASourceNothingIsPressed) {
    eng::Engine engine;
    eng::ScriptedInputSource source;
    Input::Attach(engine, &source);
    // The button and the finger are still down at Detach, so the checks afterwards show that the
    // state is cleared without any release from the source.
    source.PressMouse(0);
    source.BeginTouch(0, {1, 1});
    engine.Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::Detach();
    engine.Step();  // no source any more: the state stays cleared
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    // Called directly here, outside a Step, to show that polling without a source changes nothing.
    Input::Sample();  // no source: quiet
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace

namespace {

// Input outlives the engine it was attached to. Detach must then notice that its engine is gone:
// taking a hook away from whichever engine exists now would leave runs at 0.
TEST(InputAttachTest, DetachAfterTheEngineIsGoneLeavesANewEnginesHooksAlone) {
    eng::ScriptedInputSource source;
    {
        eng::Engine first;
        eng::Input::Attach(first, &source);
    }  // destroyed while attached
    eng::Engine second;
    int runs = 0;
    second.AddFrameHook(eng::FramePhase::Input, [&] { ++runs; });
    eng::Input::Detach();  // must not take the new engine's hook
    second.Step();
    EXPECT_EQ(runs, 1);
}

}  // namespace

namespace {

// SetTouch states the phase outright, so a touch may first appear as Stationary with no Began
// before it. The delta is still worked out from the last reported position, 12 - 10 = 2, and an
// Ended touch still leaves at the next poll.
TEST_F(InputTest, SetTouchReportsTheGivenPhaseWhateverTheHistory) {
    source.SetTouch(8, {10, 10}, TouchPhase::Stationary);
    engine.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    source.SetTouch(8, {12, 10}, TouchPhase::Ended);
    engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{2, 0}));
    engine.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    source.MoveTouch(8, {1, 1});  // not down: an error, nothing happens
    engine.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
