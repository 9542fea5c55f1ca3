/*
 * Drives the joypad manager with scripted fingers, mouse and arrow keys and checks which joystick
 * each one holds, its direction and its events. A test builds its joysticks while the canvas is
 * still inactive, hands them to Start, which wakes the canvas and steps once, then alternates
 * input changes with Frame. An input change has no effect on the joysticks until the next Frame,
 * so the expectations follow that step. On the default screen one canvas unit is one pixel, which
 * lets offsets be given directly in pixels.
 */
#include <cmath>

#include "joypad_fixture.h"

namespace joypad_test {
namespace {

// Left half and right half of the lower screen.
const eng::Vec2 kLeft{-270, -480}, kRight{270, -480}, kHalf{540, 960};

// Follows one finger from touch to release. The knob reaches full deflection 125 units from the
// socket's centre, half the socket's 250-unit width, so a move of 62.5 gives 62.5 / 125 = 0.5.
TEST_F(JoypadTest, FingerTakesTheJoystickUnderItAndFollows) {
    ba::TouchJoypad* left = Joystick("Left", kLeft, kHalf);
    Recorder rec;
    rec.Watch(left);
    Start({left});
    EXPECT_FALSE(left->active);
    EXPECT_EQ(left->initialPosition, (eng::Vec2{0, 0}));
    const eng::Vec2 p = Screen({-300, -500});
    // The touch alone must not report a move: its direction is still zero, and the first move
    // counted below belongs to the frame after MoveTouch.
    input.BeginTouch(0, p);
    Frame();
    EXPECT_TRUE(left->active);
    EXPECT_TRUE(left->isOn);
    EXPECT_EQ(rec.started, 1);
    EXPECT_EQ(manager->touchData[0].joypad, left);
    EXPECT_EQ(left->socket->position(), (eng::Vec3{p.x, p.y, 0})) << "the socket jumps under the finger";
    input.MoveTouch(0, p + eng::Vec2{0, 62.5f});
    Frame();
    EXPECT_NEAR(left->Direction().x, 0, 1e-6);
    EXPECT_NEAR(left->Direction().y, 0.5f, 1e-5);
    EXPECT_EQ(rec.moves, 1);
    EXPECT_NEAR(left->knob->position().y, p.y + 62.5f, 1e-3);
    // The finger rests here, yet the count must still rise, so listeners can treat the event as a
    // per-frame report and not as a change notice.
    Frame();
    EXPECT_EQ(rec.moves, 2) << "reported every frame while beyond the dead zone";
    input.EndTouch(0);
    Frame();
    EXPECT_FALSE(left->active);
    EXPECT_FALSE(left->isOn);
    EXPECT_EQ(rec.released, 1);
    EXPECT_EQ(left->socket->anchoredPosition(), (eng::Vec2{0, 0})) << "socket home";
    EXPECT_EQ(left->knob->localPosition(), eng::Vec3{});
    EXPECT_EQ(left->Direction(), eng::Vec2{});
}

// Keeps the travel limit in reference units when the canvas is scaled. The limit of 125 units
// becomes 62.5 pixels here, while a drag of 150 pixels counts as 300 units.
TEST_F(JoypadTest, KnobStopsAtHalfTheSocketRadius) {
    // Half the screen width: a reference unit is half a pixel.
    input.SetScreen(540, 960);
    ba::TouchJoypad* left = Joystick("Left", kLeft, kHalf);
    Start({left});
    const eng::Vec2 p{100, 100};
    input.BeginTouch(0, p);
    Frame();
    input.MoveTouch(0, p + eng::Vec2{150, 0});  // 300 reference units
    Frame();
    const eng::Vec3 knob = left->knob->position();
    const eng::Vec3 socket = left->socket->position();
    EXPECT_NEAR(knob.x - socket.x, 62.5f, 1e-3) << "125 reference units in pixels";
    EXPECT_NEAR(knob.y - socket.y, 0, 1e-3);
    EXPECT_NEAR(left->Direction().Length(), 1.0f, 1e-5);
    // The stored offset stays unclamped at 300; just the knob and the direction are limited.
    EXPECT_NEAR(manager->touchData[0].Offset().x, 300, 1e-3);
}

// Zeroing works per component, not on the whole vector. The left finger gives (6.25, 62.5) / 125 =
// (0.05, 0.5): x falls in the dead zone and becomes 0, y survives.
TEST_F(JoypadTest, DeadZoneAndRestrictionsZeroComponents) {
    ba::TouchJoypad* left = Joystick("Left", kLeft, kHalf);
    ba::TouchJoypad* right = Joystick("Right", kRight, kHalf);
    right->restrictHorizontal = true;
    Recorder rec;
    rec.Watch(left);
    Start({left, right});
    const eng::Vec2 a = Screen({-270, -480}), b = Screen({270, -480});
    input.BeginTouch(0, a);
    input.BeginTouch(1, b);
    Frame();
    input.MoveTouch(0, a + eng::Vec2{6.25f, 62.5f});  // direction (0.05, 0.5)
    // The offset (100, 40) is about 108 long, under the 125 limit, so it is not shortened and y is
    // 40 / 125 = 0.32 once x has been dropped.
    input.MoveTouch(1, b + eng::Vec2{100, 40});
    Frame();
    EXPECT_EQ(left->Direction().x, 0);
    EXPECT_NEAR(left->Direction().y, 0.5f, 1e-5);
    EXPECT_EQ(right->Direction().x, 0) << "restricted sideways";
    EXPECT_NEAR(right->Direction().y, 0.32f, 1e-5);
    EXPECT_NEAR(right->knob->localPosition().x, 0, 1e-4) << "the knob moves only vertically";
    EXPECT_NEAR(right->knob->position().y, b.y + 40, 1e-3);
    input.MoveTouch(0, a + eng::Vec2{6.25f, 6.25f});  // inside the dead zone
    // Taken before the frame that handles the new position, so an event sent by that frame would
    // show up in the comparison.
    const int before = rec.moves;
    Frame();
    EXPECT_EQ(left->Direction(), eng::Vec2{});
    EXPECT_EQ(rec.moves, before) << "no event inside the dead zone";
}

// Priority is the order of the list given to Start. The areas span x -270 to 270 and -170 to 370,
// so all three fingers, at x 50, 60 and 40, lie in both. Each finger gets the first joystick in
// the list that is not yet active, and the third gets none.
TEST_F(JoypadTest, OverlappingAreasGoInPriorityOrder) {
    ba::TouchJoypad* first = Joystick("First", {0, -480}, kHalf);
    ba::TouchJoypad* second = Joystick("Second", {100, -480}, kHalf);
    Start({first, second});
    const eng::Vec2 overlap = Screen({50, -480});
    input.BeginTouch(0, overlap);
    Frame();
    EXPECT_TRUE(first->active);
    EXPECT_FALSE(second->active);
    input.BeginTouch(1, overlap + eng::Vec2{10, 10});
    Frame();
    EXPECT_TRUE(second->active);
    EXPECT_EQ(manager->touchData[1].joypad, second);
    input.BeginTouch(2, overlap + eng::Vec2{-10, 10});
    Frame();
    EXPECT_EQ(manager->touchData[2].joypad, nullptr) << "no inactive joystick is left";
}

// UI wins both at touch-down and during a drag. The blocker covers y -200 to 0, so a finger
// landing at y -600 takes the joystick and loses it on sliding up to y -100.
TEST_F(JoypadTest, UiUnderTheFingerTakesPrecedence) {
    ba::TouchJoypad* left = Joystick("Left", kLeft, kHalf);
    Blocker({-270, -100}, {200, 200});  // inside the upper part of the area
    Recorder rec;
    rec.Watch(left);
    Start({left});
    input.BeginTouch(0, Screen({-270, -100}));
    Frame();
    EXPECT_FALSE(left->active) << "a finger on a UI element takes no joystick";
    input.EndTouch(0);
    Frame();
    Frame();
    input.BeginTouch(1, Screen({-270, -600}));
    Frame();
    ASSERT_TRUE(left->active);
    input.MoveTouch(1, Screen({-270, -100}));  // slides onto the UI element
    Frame();
    EXPECT_FALSE(left->active);
    // Losing the joystick to the UI does send the release event, although the finger is still
    // down.
    EXPECT_EQ(rec.released, 1);
    EXPECT_EQ(manager->touchData[1].joypad, nullptr);
    EXPECT_FALSE(manager->touchData[1].touching);
}

// Finger ids 0 to 4 are served. Finger 5 stays down on the area while finger 4 lands, and must not
// keep it from taking the joystick.
TEST_F(JoypadTest, FingersFromFiveOnAreIgnored) {
    ba::TouchJoypad* left = Joystick("Left", kLeft, kHalf);
    Start({left});
    input.BeginTouch(5, Screen(kLeft));
    Frame();
    EXPECT_FALSE(left->active);
    input.BeginTouch(4, Screen(kLeft));
    Frame();
    EXPECT_TRUE(left->active);
}

// No EndTouch is sent, so the joystick has to be let go because its finger is missing from the
// input, not because an end was reported.
TEST_F(JoypadTest, AFingerThatVanishesLetsGo) {
    ba::TouchJoypad* left = Joystick("Left", kLeft, kHalf);
    Start({left});
    input.BeginTouch(0, Screen(kLeft));
    Frame();
    ASSERT_TRUE(left->active);
    input.ClearTouches();
    Frame();
    EXPECT_FALSE(left->active);
}

// Starting the manager turns off mouse simulation; otherwise one finger could count as a touch and
// as the mouse at once. The mouse has its own data record, separate from the fingers'.
TEST_F(JoypadTest, MouseDrivesTheJoystickAndTouchesNoLongerActAsTheMouse) {
    ba::TouchJoypad* left = Joystick("Left", kLeft, kHalf);
    Recorder rec;
    rec.Watch(left);
    Start({left});
    EXPECT_FALSE(eng::Input::simulateMouseWithTouches());
    const eng::Vec2 p = Screen(kLeft);
    input.SetMousePosition(p);
    input.PressMouse(0);
    Frame();
    EXPECT_EQ(manager->mouseData.joypad, left);
    // 200 units is past the 125 limit, so the direction stops at -1.
    input.SetMousePosition(p + eng::Vec2{-200, 0});
    Frame();
    EXPECT_NEAR(left->Direction().x, -1, 1e-5);
    EXPECT_TRUE(manager->mouseData.touching);
    input.ReleaseMouse(0);
    Frame();
    EXPECT_FALSE(left->active);
    EXPECT_EQ(rec.released, 1);
    EXPECT_FALSE(manager->mouseData.touching);
}

// Keys outrank a finger: they take the joystick it holds, and the finger does not get it back when
// they are released. Listeners hear nothing of either change, so the one start event is the
// finger's own.
TEST_F(JoypadTest, ArrowKeysTakeTheFirstJoystickAndGiveItBackSilently) {
    ba::TouchJoypad* left = Joystick("Left", kLeft, kHalf);
    Recorder rec;
    rec.Watch(left);
    Start({left});
    input.BeginTouch(0, Screen(kLeft));
    Frame();
    ASSERT_EQ(manager->touchData[0].joypad, left);
    input.PressKey(eng::KeyCode::RightArrow);
    input.PressKey(eng::KeyCode::UpArrow);
    Frame();
    EXPECT_EQ(manager->controllerData.joypad, left);
    EXPECT_EQ(manager->touchData[0].joypad, nullptr) << "the finger keeps no joystick";
    EXPECT_FALSE(left->Visible()) << "the socket hides under the keys";
    // Right and up together would be (1, 1); the direction is scaled to length 1, which makes each
    // component the square root of 0.5.
    EXPECT_NEAR(left->Direction().x, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(left->Direction().y, std::sqrt(0.5f), 1e-5);
    EXPECT_EQ(rec.started, 1) << "no start event for the keys";
    input.MoveTouch(0, Screen(kLeft) + eng::Vec2{50, 0});
    input.ReleaseKey(eng::KeyCode::RightArrow);
    input.ReleaseKey(eng::KeyCode::UpArrow);
    Frame();
    EXPECT_FALSE(left->active);
    EXPECT_TRUE(left->Visible());
    EXPECT_EQ(rec.released, 0) << "no release event for the keys";
    EXPECT_EQ(manager->touchData[0].joypad, nullptr) << "the finger must touch down again";
}

// Lookups return null for an index outside the list, an unknown name or an empty one. Disable lets
// go at once, with no frame in between, and switches off the whole canvas, since the manager sits
// on its root.
TEST_F(JoypadTest, LookupsAndDisable) {
    ba::TouchJoypad* left = Joystick("Left", kLeft, kHalf);
    ba::TouchJoypad* right = Joystick("Right", kRight, kHalf);
    Recorder rec;
    rec.Watch(left);
    Start({left, right});
    EXPECT_EQ(manager->GetJoypad(1), right);
    EXPECT_EQ(manager->GetJoypad(2), nullptr);
    EXPECT_EQ(manager->GetJoypad(-1), nullptr);
    EXPECT_EQ(manager->GetJoypad("Right"), right);
    EXPECT_EQ(manager->GetJoypad("right"), nullptr) << "names match exactly";
    EXPECT_EQ(manager->GetJoypad(""), nullptr);
    EXPECT_EQ(manager->GetJoypadButton(0), nullptr);
    EXPECT_EQ(ba::TouchJoypadManager::Instance(), manager);

    input.BeginTouch(0, Screen(kLeft));
    Frame();
    ASSERT_TRUE(left->active);
    manager->Disable();
    EXPECT_FALSE(left->active);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(rec.released, 0) << "Disable lets go without events";
    manager->Enable();
    EXPECT_TRUE(root->activeSelf());
}

// The duplicate is destroyed within AddComponent, before any frame runs, so the pointer it returns
// must not be used. The first manager stays the registered one.
TEST_F(JoypadTest, ASecondManagerRemovesItself) {
    Start({});
    eng::GameObject* other = eng::GameObject::Create("Other");
    other->AddComponent<ba::TouchJoypadManager>();
    EXPECT_FALSE(other->IsAlive());
    EXPECT_EQ(ba::TouchJoypadManager::instance.get(), manager);
}

// The label lies at y 800, clear of the touch area that ends at y 0, so it cannot get in the
// finger's way.
TEST_F(JoypadTest, VisibilityFollowsTheConfiguredStates) {
    ba::TouchJoypad* left = Joystick("Left", kLeft, kHalf);
    left->visibleWhenInactive = false;
    eng::RectTransform* label = Rect("Label", &root->transform(), {0, 800}, {400, 50});
    left->debugText = label->gameObject().AddComponent<eng::Text>();
    Start({left});
    EXPECT_FALSE(left->Visible());
    input.BeginTouch(0, Screen(kLeft));
    Frame();
    EXPECT_TRUE(left->Visible());
    left->SetDebugText("held");
    EXPECT_EQ(left->DebugText(), "held");
    label->gameObject().SetActive(false);
    EXPECT_EQ(left->DebugText(), "");
    // While the label is inactive, reads give an empty string and writes are dropped; the old text
    // is back once it is active again.
    left->SetDebugText("ignored");
    label->gameObject().SetActive(true);
    EXPECT_EQ(left->DebugText(), "held");
}

}  // namespace
}  // namespace joypad_test
