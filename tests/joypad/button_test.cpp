/*
 * Drives an on-screen joypad button with scripted touches and mouse clicks and counts the events
 * it raises. Every test builds the button, hands it to Start, then changes the input and calls
 * Frame to let the change take effect. The cases cover holding, sliding off with and without
 * unpressedByMoveFinger, a disabled button, and a button lying over a joystick.
 */
#include "joypad_fixture.h"

namespace joypad_test {
namespace {

struct ButtonRecorder {
    int touched = 0, tapped = 0, held = 0;
    // The callbacks capture this recorder's address, so it must stay in place for as long as the
    // button can raise events.
    void Watch(ba::TouchJoypadButton* b) {
        b->buttonTouchedEvent.AddCallback([this](ba::TouchJoypadButton*) { ++touched; });
        b->buttonTappedEvent.AddCallback([this](ba::TouchJoypadButton*) { ++tapped; });
        b->buttonRapidFireEvent.AddCallback([this](ba::TouchJoypadButton*) { ++held; });
    }
};

class ButtonTest : public JoypadTest {
protected:
    ba::TouchJoypadButton* MakeButton(bool unpressedByMoveFinger) {
        eng::RectTransform* r = Rect("Fire", &root->transform(), {0, 300}, {200, 200});
        r->gameObject().AddComponent<eng::Image>();
        auto* b = r->gameObject().AddComponent<ba::TouchJoypadButton>();
        b->buttonName = "Fire";
        b->unpressedByMoveFinger = unpressedByMoveFinger;
        rec.Watch(b);
        return b;
    }
    // One point at the button's position and one 600 units lower, well clear of its 200 by 200
    // area.
    const eng::Vec2 on = Screen({0, 300});
    const eng::Vec2 off = Screen({0, -300});
    ButtonRecorder rec;
};

TEST_F(ButtonTest, HeldButtonTouchesOnceFiresEveryFrameAndTapsOnRelease) {
    ba::TouchJoypadButton* b = MakeButton(false);
    Start({}, {b});
    EXPECT_EQ(manager->GetJoypadButton("Fire"), b);
    EXPECT_EQ(manager->GetJoypadButton(0), b);
    input.BeginTouch(3, on);
    Frame();
    EXPECT_EQ(rec.touched, 1);
    EXPECT_EQ(b->pressedByPointerId, 3);
    // Taken after the press frame, so the test does not depend on whether that frame already sends
    // a hold signal. Only the two frames after it must add one each.
    const int firstHeld = rec.held;
    Frame();
    Frame();
    EXPECT_EQ(rec.held, firstHeld + 2) << "one hold signal per frame";
    EXPECT_EQ(rec.tapped, 0);
    input.EndTouch(3);
    Frame();
    EXPECT_EQ(rec.tapped, 1);
    EXPECT_EQ(rec.touched, 1);
    EXPECT_FALSE(b->pressedByPointerId.has_value());
    const int heldAfter = rec.held;
    Frame();
    EXPECT_EQ(rec.held, heldAfter) << "no hold signal once released";
    EXPECT_NE(eng::EventSystem::current()->currentSelectedGameObject(), &b->gameObject()) << "never stays selected";
}

TEST_F(ButtonTest, SlidingOffWithUnpressByMoveGivesNoTap) {
    ba::TouchJoypadButton* b = MakeButton(true);
    Start({}, {b});
    input.BeginTouch(0, on);
    Frame();
    ASSERT_EQ(rec.touched, 1);
    input.MoveTouch(0, off);
    Frame();
    // The finger is still down here; moving off alone ended the press. Hold signals stop as well,
    // and the later release finds nothing to tap.
    EXPECT_FALSE(b->pressedByPointerId.has_value());
    EXPECT_FALSE(b->isPointerDown()) << "the pressed look is dropped at once";
    const int held = rec.held;
    Frame();
    EXPECT_EQ(rec.held, held);
    input.EndTouch(0);
    Frame();
    EXPECT_EQ(rec.tapped, 0);
}

TEST_F(ButtonTest, ReleasedAwayFromTheButtonGivesNoTapButHoldsUntilThen) {
    ba::TouchJoypadButton* b = MakeButton(false);
    Start({}, {b});
    input.BeginTouch(0, on);
    Frame();
    input.MoveTouch(0, off);
    Frame();
    // The opposite of the test before: with the flag off, the button keeps the finger until it
    // lifts, and only the place of the release denies the tap.
    EXPECT_TRUE(b->pressedByPointerId.has_value()) << "still held without unpressedByMoveFinger";
    input.EndTouch(0);
    Frame();
    EXPECT_EQ(rec.tapped, 0);
    EXPECT_FALSE(b->pressedByPointerId.has_value());
}

TEST_F(ButtonTest, MouseClickAndNonInteractable) {
    ba::TouchJoypadButton* b = MakeButton(false);
    Start({}, {b});
    input.Click(on);
    // Press and release of a click are both handled within this one frame.
    Frame();
    EXPECT_EQ(rec.touched, 1);
    EXPECT_EQ(rec.tapped, 1);
    b->SetInteractable(false);
    input.BeginTouch(0, on);
    Frame();
    Frame();
    input.EndTouch(0);
    Frame();
    // Both counts stay at the 1 from the click, so the disabled button reacted to neither press
    // nor release.
    EXPECT_EQ(rec.touched, 1);
    EXPECT_EQ(rec.tapped, 1);
}

TEST_F(ButtonTest, AFingerOnTheButtonTakesNoJoystickBelowIt) {
    ba::TouchJoypad* stick = Joystick("Stick", {0, 0}, {1080, 1920});
    ba::TouchJoypadButton* b = MakeButton(false);
    Start({stick}, {b});
    input.BeginTouch(0, on);
    Frame();
    EXPECT_EQ(rec.touched, 1);
    EXPECT_FALSE(stick->active);
    // A second finger beside the button does start the stick, which proves that it was working and
    // that the button kept the first finger from it.
    input.BeginTouch(1, off);
    Frame();
    EXPECT_TRUE(stick->active);
}

}  // namespace
}  // namespace joypad_test
