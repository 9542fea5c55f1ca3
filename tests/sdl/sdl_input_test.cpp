/*
 * Feeds hand-made SDL events to SdlInputSource and checks the InputFrame that each poll fills in.
 * The fixture keeps one source and one frame for a whole test, so a poll shows what changed since
 * the poll before. What is handled between two polls lands together, which makes the order of
 * Handle and Poll the real subject of these tests. SDL measures y from the top and the frame from
 * the bottom, so expected positions are flipped.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/sdl/sdl_input.h"

namespace {

using ba::sdl::SdlInputSource;

// SDL gives a finger's place as fractions of the window, 0 to 1, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the keycode is filled in; scancode, modifiers and repeat stay zero.
SDL_Event Key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
}

// Positions are window pixels from the top left. `which` names the mouse; SDL_TOUCH_MOUSEID there
// marks an event SDL made out of a touch.
SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    SdlInputSource src;
    eng::InputFrame frame;
    void SetUp() override { src.SetScreenSize(100, 200); }
    void Poll() { src.Poll(frame); }
};

TEST_F(SdlInputTest, FingersGetIdsPhasesAndPixelPositionsWithYUp) {
    src.Handle(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    Poll();
    ASSERT_EQ(frame.touchCount, 1);
    EXPECT_EQ(frame.touches[0].phase, eng::TouchPhase::Began);
    // 0.5 of 100 is x 50; 0.25 of 200 is 50 from the top, so y is 200 - 50 = 150.
    EXPECT_EQ(frame.touches[0].position, (eng::Vec2{50, 150}));
    int id = frame.touches[0].fingerId;
    // No event came for the finger since the last poll, so it stays in the frame as Stationary.
    Poll();
    EXPECT_EQ(frame.touches[0].phase, eng::TouchPhase::Stationary);
    src.Handle(Finger(SDL_FINGERMOTION, 77, 0.6f, 0.25f));
    src.Handle(Finger(SDL_FINGERDOWN, 78, 0.1f, 0.9f));
    Poll();
    ASSERT_EQ(frame.touchCount, 2);
    EXPECT_EQ(frame.touches[0].phase, eng::TouchPhase::Moved);
    EXPECT_EQ(frame.touches[0].fingerId, id);
    // From 0.5 to 0.6 of 100 pixels is 10; the tolerance is there because 0.6f is not exact.
    EXPECT_NEAR(frame.touches[0].deltaPosition.x, 10, 1e-4f);
    EXPECT_EQ(frame.touches[1].phase, eng::TouchPhase::Began);
    EXPECT_NE(frame.touches[1].fingerId, id);
    src.Handle(Finger(SDL_FINGERUP, 77, 0.6f, 0.25f));
    Poll();
    EXPECT_EQ(frame.touches[0].phase, eng::TouchPhase::Ended);
    Poll();
    ASSERT_EQ(frame.touchCount, 1) << "an ended touch is gone one poll later";
    EXPECT_EQ(frame.touches[0].phase, eng::TouchPhase::Stationary);
}

// Both events come before the first poll. Began is reported first and Ended waits for the next
// poll, so a reader that looks once a frame misses neither.
TEST_F(SdlInputTest, ATapWithinOneFrameKeepsBothPhases) {
    src.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    src.Handle(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    Poll();
    ASSERT_EQ(frame.touchCount, 1);
    EXPECT_EQ(frame.touches[0].phase, eng::TouchPhase::Began);
    Poll();
    ASSERT_EQ(frame.touchCount, 1);
    EXPECT_EQ(frame.touches[0].phase, eng::TouchPhase::Ended);
    Poll();
    EXPECT_EQ(frame.touchCount, 0);
}

TEST_F(SdlInputTest, MoreFingersThanTheModelHoldsAreDropped) {
    for (int i = 0; i < eng::kMaxTouches + 3; ++i) src.Handle(Finger(SDL_FINGERDOWN, 100 + i, 0.1f, 0.1f));
    Poll();
    EXPECT_EQ(frame.touchCount, eng::kMaxTouches);
}

// Unlike a finger's phases, both mouse edges show in the same frame, as counts, while the held
// flag already gives the final state.
TEST_F(SdlInputTest, MouseClicksShorterThanAFrameShowDownAndUp) {
    src.Handle(Button(SDL_MOUSEBUTTONDOWN, 10, 20));
    src.Handle(Button(SDL_MOUSEBUTTONUP, 10, 20));
    Poll();
    EXPECT_EQ(frame.mousePressed[0], 1);
    EXPECT_EQ(frame.mouseReleased[0], 1);
    EXPECT_FALSE(frame.mouseHeld[0]);
    EXPECT_EQ(frame.mousePosition, (eng::Vec2{10, 180}));
    src.Handle(Button(SDL_MOUSEBUTTONDOWN, 30, 40));
    Poll();
    EXPECT_TRUE(frame.mouseHeld[0]);
    EXPECT_EQ(frame.mousePressed[0], 1);
    Poll();
    EXPECT_EQ(frame.mousePressed[0], 0) << "edges are cleared by each poll";
    EXPECT_TRUE(frame.mouseHeld[0]);
    src.Handle(Button(SDL_MOUSEBUTTONUP, 0, 0, SDL_TOUCH_MOUSEID));
    Poll();
    EXPECT_TRUE(frame.mouseHeld[0]) << "touch-synthesised mouse events are ignored";
}

TEST_F(SdlInputTest, KeysMapAndTextArrives) {
    struct Case {
        SDL_Keycode sdl;
        eng::KeyCode model;
    } cases[] = {
        {SDLK_a, eng::KeyCode::A},
        {SDLK_d, eng::KeyCode::D},
        {SDLK_w, eng::KeyCode::W},
        {SDLK_s, eng::KeyCode::S},
        {SDLK_LEFT, eng::KeyCode::LeftArrow},
        {SDLK_UP, eng::KeyCode::UpArrow},
        {SDLK_7, eng::KeyCode::Alpha7},
        {SDLK_F12, eng::KeyCode::F12},
        {SDLK_BACKQUOTE, eng::KeyCode::BackQuote},
        {SDLK_CAPSLOCK, eng::KeyCode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(SdlInputSource::MapKey(c.sdl), c.model) << c.sdl;
    src.Handle(Key(SDL_KEYDOWN, SDLK_RIGHT));
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // In UTF-8 this letter is two bytes, so textLength counts bytes and not letters.
    std::strcpy(t.text.text, "é");
    src.Handle(t);
    // SDL sends no text event for backspace; the key press itself must add '\b' to the text, in
    // the order the events came.
    src.Handle(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    Poll();
    EXPECT_TRUE(frame.HasKeyHeld(eng::KeyCode::RightArrow));
    EXPECT_TRUE(frame.keysPressed.test(static_cast<std::size_t>(eng::KeyCode::RightArrow)));
    EXPECT_EQ(std::string(frame.text.data(), static_cast<std::size_t>(frame.textLength)), "é\b");
    src.Handle(Key(SDL_KEYUP, SDLK_RIGHT));
    Poll();
    EXPECT_FALSE(frame.HasKeyHeld(eng::KeyCode::RightArrow));
    EXPECT_TRUE(frame.keysReleased.test(static_cast<std::size_t>(eng::KeyCode::RightArrow)));
    EXPECT_EQ(frame.textLength, 0);
}

TEST_F(SdlInputTest, ScreenSizeAndOrientationReachTheModel) {
    // No event is needed: the size given in SetUp is enough to fill these fields.
    Poll();
    EXPECT_EQ(frame.screenWidth, 100);
    EXPECT_EQ(frame.screenHeight, 200);
    EXPECT_EQ(frame.orientation, eng::ScreenOrientation::Portrait);
    EXPECT_EQ(frame.windowWidth, 100);
}

// A window wider than portrait shows the game in a centred column: the
// model's screen is that column, positions are measured from its corner, and
// the game stays portrait whatever the window's shape.
TEST_F(SdlInputTest, AWideWindowReportsItsCentredPortraitGameArea) {
    // Height 100 allows a column of 100 * 3 / 4 = 75, leaving a bar on either side.
    src.SetScreenSize(300, 100);
    Poll();
    EXPECT_EQ(frame.windowWidth, 300);
    EXPECT_EQ(frame.windowHeight, 100);
    EXPECT_EQ(frame.screenWidth, 75);  // 3:4
    EXPECT_EQ(frame.screenHeight, 100);
    EXPECT_EQ(frame.orientation, eng::ScreenOrientation::Portrait);
    src.Handle(Button(SDL_MOUSEBUTTONDOWN, 150, 30));  // window centre column, 30 from the top
    Poll();
    // Half of the spare 225 is 112.5, cut to 112 whole pixels, so the click lands at x 38.
    EXPECT_FLOAT_EQ(frame.mousePosition.x, 150 - 112);  // the column starts at (300 - 75) / 2
    EXPECT_FLOAT_EQ(frame.mousePosition.y, 70);
    // 0.1 of 300 is window x 30, which is 30 - 112 = -82 in the column; the touch is still
    // reported.
    src.Handle(Finger(SDL_FINGERDOWN, 4, 0.1f, 0.5f));  // on the left bar
    Poll();
    ASSERT_EQ(frame.touchCount, 1);
    EXPECT_LT(frame.touches[0].position.x, 0) << "outside the game's screen";
}

}  // namespace
