/*
 * Turns what an input source reports into the per-frame answers the game asks for: held, pressed
 * and released keys and buttons, touches, axes, text and screen size. Sample does the work once
 * per frame: it keeps the old frame, polls the source or builds a quiet frame, limits the counts,
 * then lets Derive compare old and new. The getters read that stored result, so their answers
 * agree until the next Sample. All of it sits in one InputState per engine, reached through S(),
 * and Attach empties it before taking a new source.
 */
#include "engine/input/input.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/screen_metrics.h"

namespace eng {
namespace {

// One per engine (Engine::Subsystem), made on first use; it samples in the
// engine's Input phase from then on.
struct InputState {
    explicit InputState(Engine& engine) {
        // The hook captures nothing and Sample goes through S(), so it samples whichever engine is
        // current when the phase runs.
        engine.AddFrameHook(FramePhase::Input, [] { Input::Sample(); });
    }

    // Not owned: nothing here deletes it, so it must outlive its attachment.
    InputSource* source = nullptr;

    InputFrame frame{};
    InputFrame previous{};
    bool simulateMouse = true;
    std::string clipboard;  // while no source is attached

    // Derived each sample: the mouse as the game sees it (touch 0 when simulating).
    Vec2 pointer{};
    std::array<bool, kMouseButtons> held{};
    std::array<bool, kMouseButtons> down{};
    std::array<bool, kMouseButtons> up{};
    // The mouse buttons without the touch share. Comparing with held instead would report a
    // release on the second frame of a touch, because the finger had set held[0] while the mouse
    // button was never down.
    std::array<bool, kMouseButtons> rawHeldBefore{};
    std::bitset<static_cast<std::size_t>(KeyCode::Count)> keyDown, keyUp;
    std::int64_t badAxisFrame = -1;

    // Back to "nothing pressed, no touches, no source", keeping the mouse simulation setting.
    void Clear() {
        // The clipboard text survives as well. With previous emptied, a key already down at the
        // first poll of a new source counts as pressed in that frame.
        source = nullptr;
        frame = {};
        previous = {};
        pointer = {};
        held = down = up = rawHeldBefore = {};
        keyDown.reset();
        keyUp.reset();
        badAxisFrame = -1;
    }
};

InputState& S() { return Engine::Current().Subsystem<InputState>(); }

bool IsEnd(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Must run once per Sample: it overwrites rawHeldBefore, so a second run on the same frame would
// lose edges found by comparison.
void Derive(InputState& s) {
    const InputFrame& f = s.frame;
    const std::size_t keyCount = f.keysHeld.size();
    for (std::size_t k = 0; k < keyCount; ++k) {
        bool was = s.previous.keysHeld.test(k), is = f.keysHeld.test(k);
        // The source's own press flags catch a tap that fits between two samples: held is false
        // before and after, yet keyDown and keyUp are both set in that frame.
        s.keyDown.set(k, f.keysPressed.test(k) || (is && !was));
        s.keyUp.set(k, f.keysReleased.test(k) || (!is && was));
    }
    for (std::size_t b = 0; b < static_cast<std::size_t>(kMouseButtons); ++b) {
        bool was = s.rawHeldBefore[b], is = f.mouseHeld[b];
        s.held[b] = is;
        s.down[b] = f.mousePressed[b] > 0 || (is && !was);
        s.up[b] = f.mouseReleased[b] > 0 || (!is && was);
        s.rawHeldBefore[b] = is;
    }
    s.pointer = f.mousePosition;
    // Touch 0 is merged into button 0 with "or", so a real mouse button still counts. In the frame
    // the finger lifts, held[0] no longer counts the touch, up[0] is true and the pointer is at
    // the lifting position.
    if (s.simulateMouse && f.touchCount > 0) {
        const Touch& t = f.touches[0];
        s.pointer = t.position;
        s.held[0] = s.held[0] || !IsEnd(t.phase);
        s.down[0] = s.down[0] || t.phase == TouchPhase::Began;
        s.up[0] = s.up[0] || IsEnd(t.phase);
    }
}

bool ValidButton(int button) { return button >= 0 && button < kMouseButtons; }
std::size_t KeyIndex(KeyCode k) { return static_cast<std::size_t>(k); }
// The range check comes before each bitset test, which would throw for an index past the end.
bool ValidKey(KeyCode k) { return k != KeyCode::None && KeyIndex(k) < static_cast<std::size_t>(KeyCode::Count); }

}  // namespace

// Takes the engine explicitly, so it need not be the current one. A null source is accepted and
// leads to quiet frames.
void Input::Attach(Engine& engine, InputSource* source) {
    InputState& s = engine.Subsystem<InputState>();
    s.Clear();
    s.source = source;
    if (ScreenMetrics screen; source && source->ReportedScreen(screen)) ScreenMetrics::Set(engine, screen);
}

void Input::Detach() {
    // Without an engine there is nothing attached.
    if (Engine* engine = Engine::CurrentOrNull()) engine->Subsystem<InputState>().Clear();
}

InputSource* Input::source() { return S().source; }

void Input::Sample() {
    InputState& s = S();
    // Has to come before Poll, which is handed the last frame still filled in and changes it in
    // place.
    s.previous = s.frame;
    if (s.source) {
        s.source->Poll(s.frame);
    } else {
        InputFrame quiet{};
        quiet.screenWidth = s.frame.screenWidth;
        quiet.screenHeight = s.frame.screenHeight;
        quiet.windowWidth = s.frame.windowWidth;
        quiet.windowHeight = s.frame.windowHeight;
        quiet.orientation = s.frame.orientation;
        quiet.mousePosition = s.frame.mousePosition;
        s.frame = quiet;
    }
    // These counts later become array indices and span lengths, where a negative one would turn
    // into a huge size. Too many touches are cut to the maximum, but a bad text length drops the
    // whole text.
    if (s.frame.touchCount < 0) s.frame.touchCount = 0;
    if (s.frame.touchCount > kMaxTouches) s.frame.touchCount = kMaxTouches;
    if (s.frame.textLength < 0 || s.frame.textLength > kMaxTextPerFrame) s.frame.textLength = 0;
    if (s.frame.screenWidth <= 0) s.frame.screenWidth = 1;
    if (s.frame.screenHeight <= 0) s.frame.screenHeight = 1;
    // The source's screen is the engine's (a quiet frame leaves it as it is).
    if (s.source)
        ScreenMetrics::Set({s.frame.screenWidth, s.frame.screenHeight, s.frame.windowWidth, s.frame.windowHeight});
    Derive(s);
}

int Input::touchCount() { return S().frame.touchCount; }

Touch Input::GetTouch(int index) {
    const InputState& s = S();
    if (index < 0 || index >= s.frame.touchCount) {
        Log::Error("Input::GetTouch: index " + std::to_string(index) + " out of range (touchCount " +
                   std::to_string(s.frame.touchCount) + ")");
        return Touch{};
    }
    return s.frame.touches[static_cast<std::size_t>(index)];
}

// A view into the current frame, not a copy: the next Sample changes what it shows.
std::span<const Touch> Input::touches() {
    const InputState& s = S();
    return {s.frame.touches.data(), static_cast<std::size_t>(s.frame.touchCount)};
}

bool Input::simulateMouseWithTouches() { return S().simulateMouse; }
// Takes effect at the next Sample; values already derived stay as they are.
void Input::SetSimulateMouseWithTouches(bool on) { S().simulateMouse = on; }

bool Input::mousePresent() { return S().frame.mousePresent; }
Vec2 Input::mousePosition() { return S().pointer; }
Vec2 Input::mouseScrollDelta() { return S().frame.mouseScrollDelta; }

bool Input::GetMouseButton(int button) { return ValidButton(button) && S().held[static_cast<std::size_t>(button)]; }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && S().down[static_cast<std::size_t>(button)]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && S().up[static_cast<std::size_t>(button)]; }

bool Input::GetKey(KeyCode key) { return ValidKey(key) && S().frame.keysHeld.test(KeyIndex(key)); }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && S().keyDown.test(KeyIndex(key)); }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && S().keyUp.test(KeyIndex(key)); }
// With mouse simulation on, a finger on the screen counts too, through held[0].
bool Input::anyKey() {
    const InputState& s = S();
    return s.frame.keysHeld.any() || s.held[0] || s.held[1] || s.held[2];
}
bool Input::anyKeyDown() {
    const InputState& s = S();
    return s.keyDown.any() || s.down[0] || s.down[1] || s.down[2];
}

// Opposite keys cancel out and the source's axis is added before clamping: left with an axis of
// 0.25 gives -0.75, right with 0.5 gives 1.
float Input::GetAxisRaw(std::string_view axisName) {
    InputState& s = S();
    float v = 0;
    if (axisName == "Horizontal") {
        if (GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D)) v += 1;
        if (GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A)) v -= 1;
        v += s.frame.axisHorizontal;
    } else if (axisName == "Vertical") {
        if (GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W)) v += 1;
        if (GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S)) v -= 1;
        v += s.frame.axisVertical;
    } else {
        std::int64_t frame = Engine::HasCurrent() ? Time::frameCount() : 0;
        // At most one error per frame, whatever the name; further unknown axes in that frame
        // return 0 silently.
        if (s.badAxisFrame != frame) {
            s.badAxisFrame = frame;
            Log::Error("Input axis " + std::string(axisName) + " is not set up (known: Horizontal, Vertical)");
        }
        return 0;
    }
    return Clamp(v, -1, 1);
}

void Input::SetClipboardText(std::string_view text) {
    InputState& s = S();
    // Text stored here is not handed to a source attached later.
    if (s.source) s.source->SetClipboardText(text);
    else s.clipboard.assign(text);
}

std::string Input::ClipboardText() {
    const InputState& s = S();
    return s.source ? s.source->ClipboardText() : s.clipboard;
}

std::string_view Input::inputString() {
    const InputState& s = S();
    return {s.frame.text.data(), static_cast<std::size_t>(s.frame.textLength)};
}

ScreenArea Screen::GameArea(int windowWidth, int windowHeight) {
    if (windowWidth < 1) windowWidth = 1;
    if (windowHeight < 1) windowHeight = 1;
    // Only the width is limited; tall windows are used whole. Were kMaxAspect 2, a 1000 by 400
    // window would give an area 800 wide starting at x = 100.
    const int widest = static_cast<int>(static_cast<float>(windowHeight) * kMaxAspect + 0.5f);
    if (windowWidth <= widest) return {0, 0, windowWidth, windowHeight};
    return {(windowWidth - widest) / 2, 0, widest, windowHeight};
}

int Screen::width() { return ScreenMetrics::Current().width; }
int Screen::height() { return ScreenMetrics::Current().height; }
int Screen::windowWidth() {
    const ScreenMetrics& m = ScreenMetrics::Current();
    return m.windowWidth > 0 ? m.windowWidth : m.width;
}
int Screen::windowHeight() {
    const ScreenMetrics& m = ScreenMetrics::Current();
    return m.windowHeight > 0 ? m.windowHeight : m.height;
}
// Orientation and dpi come from the sampled frame, unlike the sizes above, which come from
// ScreenMetrics.
ScreenOrientation Screen::orientation() { return S().frame.orientation; }
float Screen::dpi() { return S().frame.dpi; }
bool Screen::IsPortrait() {
    ScreenOrientation o = orientation();
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

}  // namespace eng
