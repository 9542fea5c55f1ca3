#pragma once
// The input model read by game code: touches, the pointer, keys, axes and the
// screen. Each engine has its own (these calls read the current engine's),
// sampled once per frame from its InputSource in the engine's Input phase, so
// every reader sees the same state for the whole frame.
//
//     eng::Input::Attach(engine, &source);   // once, after creating the engine
//     if (eng::Input::GetMouseButtonDown(0)) ...
//
// Touches are turned into mouse events while simulateMouseWithTouches is on
// (the default): the pointer follows the first touch, button 0 is held while
// it is down, goes down when it begins and up when it ends or is cancelled.
#include <span>
#include <string>
#include <string_view>

#include "engine/input/input_source.h"

namespace eng {

class Engine;

class Input {
public:
    // Makes engine's input model read source (not owned; must outlive the
    // attachment, or be detached first). Replaces an earlier attachment and
    // clears every state.
    static void Attach(Engine& engine, InputSource* source);
    // The current engine's model forgets its source and clears every state.
    static void Detach();
    static InputSource* source();
    // Reads the source now; the frame hook calls this. Without a source the
    // state decays to "nothing pressed, no touches".
    static void Sample();

    static int touchCount();
    // Touch i in [0, touchCount); out of range logs an error and returns a default touch.
    static Touch GetTouch(int index);
    static std::span<const Touch> touches();
    static bool touchSupported() { return true; }

    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool on);

    static bool mousePresent();
    static Vec2 mousePosition();
    static Vec2 mouseScrollDelta();
    static bool GetMouseButton(int button);      // held this frame
    static bool GetMouseButtonDown(int button);  // went down this frame
    static bool GetMouseButtonUp(int button);    // went up this frame

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // "Horizontal": right arrow or D +1, left arrow or A -1, plus the
    // controller axis; "Vertical": up arrow or W, down arrow or S. Clamped to
    // [-1, 1]. Any other name logs an error (once per frame) and returns 0.
    static float GetAxisRaw(std::string_view axisName);

    // UTF-8 text typed this frame (valid until the next sample).
    static std::string_view inputString();

    // The clipboard of the attached source (kept in memory without one).
    static void SetClipboardText(std::string_view text);
    static std::string ClipboardText();
};

// The part of a window the game uses, in window pixels (origin lower-left).
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenArea&) const = default;
};

// The screen is the game area: the game is made for portrait phones, so a
// window wider than kMaxAspect (width over height) shows it in a centred
// portrait column with bars at the sides (a pillarbox); a phone or a tablet
// held upright uses the whole window. The platform maps input and drawing.
// The sizes are the engine's ScreenMetrics, which the cameras read too.
struct Screen {
    static constexpr float kMaxAspect = 0.75f;  // 3:4, a tablet held upright
    static ScreenArea GameArea(int windowWidth, int windowHeight);

    static int width();  // of the game area
    static int height();
    static int windowWidth();  // of the whole window
    static int windowHeight();
    static ScreenOrientation orientation();
    static float dpi();
    static bool IsPortrait();  // Portrait or PortraitUpsideDown
};

}  // namespace eng
