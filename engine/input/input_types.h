#pragma once
// Plain data of the input model: touches, keys, screen orientation, and the
// snapshot an InputSource fills once per frame.
//
// Screen coordinates are pixels with the origin at the lower-left corner of
// the screen and y growing upward.
#include <array>
#include <bitset>
#include <cstdint>

#include "engine/core/math.h"

namespace eng {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;      // stable while the finger is down
    Vec2 position{};       // screen pixels
    Vec2 deltaPosition{};  // moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// The keys the game, the joypad and the console read; letters and digits for text.
enum class KeyCode : std::uint8_t {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Delete,
    BackQuote,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class ScreenOrientation : std::uint8_t { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

inline constexpr int kMaxTouches = 10;       // touches beyond this are dropped by the source
inline constexpr int kMouseButtons = 3;      // 0 primary, 1 secondary, 2 middle
inline constexpr int kMaxTextPerFrame = 64;  // bytes of UTF-8 text typed in one frame

// What the platform saw since the previous poll. Fixed-size storage: filling
// and reading a frame never allocates.
struct InputFrame {
    std::array<Touch, kMaxTouches> touches{};
    int touchCount = 0;

    bool mousePresent = true;
    Vec2 mousePosition{};
    std::array<bool, kMouseButtons> mouseHeld{};
    // Presses and releases since the previous poll, so that a click shorter
    // than one frame still shows as down and up (a source may leave them 0
    // and report only held states; edges are then derived from those).
    std::array<std::uint8_t, kMouseButtons> mousePressed{};
    std::array<std::uint8_t, kMouseButtons> mouseReleased{};
    Vec2 mouseScrollDelta{};

    std::bitset<static_cast<std::size_t>(KeyCode::Count)> keysHeld;
    std::bitset<static_cast<std::size_t>(KeyCode::Count)> keysPressed;  // edges since the last poll
    std::bitset<static_cast<std::size_t>(KeyCode::Count)> keysReleased;

    // Controller axes in [-1, 1], added to the keyboard's arrows and WASD.
    float axisHorizontal = 0;
    float axisVertical = 0;

    // Text typed since the previous poll, UTF-8, not NUL-terminated. Control
    // characters used by text fields: '\b' (backspace), '\n' (submit).
    std::array<char, kMaxTextPerFrame> text{};
    int textLength = 0;

    // The screen the game lays out and draws in (the game area), and the
    // whole window it sits in; 0 for the window: the same as the screen.
    int screenWidth = 1080;
    int screenHeight = 1920;
    int windowWidth = 0;
    int windowHeight = 0;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    float dpi = 96;

    bool HasKeyHeld(KeyCode k) const { return keysHeld.test(static_cast<std::size_t>(k)); }
    // Appends UTF-8 text; what does not fit is dropped whole at a character boundary.
    void AppendText(const char* utf8, int length);
};

}  // namespace eng
