/*
 * Queues scripted touches, mouse, keys, text and screen sizes between frames and hands them out
 * when Poll runs. Touches live in a fixed table of fingers, each with its own queue of reports,
 * and Poll takes one report per finger. The rest gathers in next_, where held keys, pointer
 * position, axes and screen last from poll to poll, while press and release edges, scrolling and
 * typed text are cleared once copied. Held mouse buttons sit apart in mouseHeld_. Moving or ending
 * a finger that is not down logs an error and changes nothing.
 */
#include "engine/input/scripted_input_source.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace eng {
namespace {
// A finger can queue this many reports without allocating; a longer queue still works, since the
// vector grows.
constexpr std::size_t kPendingCapacity = 8;

bool IsEnd(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
}  // namespace

ScriptedInputSource::ScriptedInputSource() {
    // The table gets its final size here and is not resized later, so the Finger pointers from
    // Find and those gathered in Poll stay valid.
    fingers_.resize(kMaxTouches * 2);
    for (Finger& f : fingers_) f.pending.reserve(kPendingCapacity);
}

ScriptedInputSource::Finger* ScriptedInputSource::Find(int fingerId) {
    for (Finger& f : fingers_)
        if (f.used && f.id == fingerId) return &f;
    return nullptr;
}

// Returns the finger's slot if it is still in use, otherwise claims a free one. The result is null
// when the limit is reached, so callers must check it.
ScriptedInputSource::Finger* ScriptedInputSource::FindOrAdd(int fingerId) {
    if (Finger* f = Find(fingerId)) return f;
    // A lifted finger still counts until the poll after its end was reported, so ten lifted but
    // unretired fingers keep an eleventh id out.
    if (activeTouches() >= kMaxTouches) {
        Log::Error("ScriptedInputSource: more than " + std::to_string(kMaxTouches) + " touches at once; finger " +
                   std::to_string(fingerId) + " ignored");
        return nullptr;
    }
    for (Finger& f : fingers_)
        if (!f.used) {
            f.used = true;
            // A claimed slot gets a fresh serial, because its place in the table says nothing
            // about when its finger arrived.
            f.serial = ++nextSerial_;
            f.id = fingerId;
            f.down = false;
            f.pending.clear();
            return &f;
        }
    Log::Error("ScriptedInputSource: no room for finger " + std::to_string(fingerId));
    return nullptr;
}

int ScriptedInputSource::activeTouches() const {
    int n = 0;
    for (const Finger& f : fingers_) n += f.used ? 1 : 0;
    return n;
}

void ScriptedInputSource::BeginTouch(int fingerId, Vec2 position) {
    Finger* f = FindOrAdd(fingerId);
    if (!f) return;
    if (f->down) {
        Log::Error("ScriptedInputSource: finger " + std::to_string(fingerId) + " is already down");
        return;
    }
    f->down = true;
    f->position = position;
    // The base for the first delta: down at (10, 10) and moved to (15, 10) reports (5, 0).
    f->reported = position;
    f->pending.push_back({TouchPhase::Began, position});
}

void ScriptedInputSource::MoveTouch(int fingerId, Vec2 position) {
    Finger* f = Find(fingerId);
    if (!f || !f->down) {
        Log::Error("ScriptedInputSource: finger " + std::to_string(fingerId) + " moved without being down");
        return;
    }
    // Only the newest queued report is merged, so a waiting Began keeps its place. Down at (0, 0),
    // then moves to (10, 0) and (30, 0) before a poll, leave Began at (0, 0) and one Moved to (30,
    // 0).
    f->position = position;
    // Moves between two polls collapse into one Moved report.
    if (!f->pending.empty() && f->pending.back().phase == TouchPhase::Moved) f->pending.back().position = position;
    else f->pending.push_back({TouchPhase::Moved, position});
}

void ScriptedInputSource::EndTouch(int fingerId) {
    Finger* f = Find(fingerId);
    if (!f || !f->down) {
        Log::Error("ScriptedInputSource: finger " + std::to_string(fingerId) + " ended without being down");
        return;
    }
    f->down = false;
    // Goes behind whatever is still queued. Begin, move and end before one poll come out over
    // three polls, and the fourth frees the slot.
    f->pending.push_back({TouchPhase::Ended, f->position});
}

void ScriptedInputSource::CancelTouch(int fingerId) {
    Finger* f = Find(fingerId);
    if (!f || !f->down) {
        Log::Error("ScriptedInputSource: finger " + std::to_string(fingerId) + " cancelled without being down");
        return;
    }
    f->down = false;
    f->pending.push_back({TouchPhase::Canceled, f->position});
}

void ScriptedInputSource::SetTouch(int fingerId, Vec2 position, TouchPhase phase) {
    Finger* f = FindOrAdd(fingerId);
    if (!f) return;
    f->pending.clear();
    f->position = position;
    // An end phase is reported once and the finger then retired; after any other phase the finger
    // stays down and later polls say Stationary.
    f->down = !IsEnd(phase);
    f->pending.push_back({phase, position});
}

void ScriptedInputSource::ClearTouches() {
    for (Finger& f : fingers_) {
        f.used = false;
        f.down = false;
        f.pending.clear();
    }
}

void ScriptedInputSource::SetMousePosition(Vec2 position) { next_.mousePosition = position; }

void ScriptedInputSource::PressMouse(int button) {
    if (button < 0 || button >= kMouseButtons) {
        Log::Error("ScriptedInputSource: no mouse button " + std::to_string(button));
        return;
    }
    // Pressing a held button again adds no edge, so the count goes up only on a real change.
    if (mouseHeld_[button]) return;
    mouseHeld_[button] = true;
    ++next_.mousePressed[static_cast<std::size_t>(button)];
}

void ScriptedInputSource::ReleaseMouse(int button) {
    if (button < 0 || button >= kMouseButtons) {
        Log::Error("ScriptedInputSource: no mouse button " + std::to_string(button));
        return;
    }
    if (!mouseHeld_[button]) return;
    mouseHeld_[button] = false;
    ++next_.mouseReleased[static_cast<std::size_t>(button)];
}

void ScriptedInputSource::Click(Vec2 position, int button) {
    SetMousePosition(position);
    PressMouse(button);
    ReleaseMouse(button);
}

void ScriptedInputSource::SetMousePresent(bool present) { next_.mousePresent = present; }
void ScriptedInputSource::Scroll(Vec2 delta) { next_.mouseScrollDelta += delta; }

void ScriptedInputSource::PressKey(KeyCode key) {
    auto k = static_cast<std::size_t>(key);
    if (key == KeyCode::None || k >= next_.keysHeld.size()) return;
    // Tested before the held bit is set, so repeated calls for a key that stays down give a single
    // press edge.
    if (!next_.keysHeld.test(k)) next_.keysPressed.set(k);
    next_.keysHeld.set(k);
}

void ScriptedInputSource::ReleaseKey(KeyCode key) {
    auto k = static_cast<std::size_t>(key);
    if (key == KeyCode::None || k >= next_.keysHeld.size()) return;
    if (next_.keysHeld.test(k)) next_.keysReleased.set(k);
    next_.keysHeld.reset(k);
}

// Leaves the held bit clear with both edge bits set. The edges are bits, not counts, so two taps
// before one poll look like one.
void ScriptedInputSource::TapKey(KeyCode key) {
    PressKey(key);
    ReleaseKey(key);
}

void ScriptedInputSource::SetAxes(float horizontal, float vertical) {
    next_.axisHorizontal = Clamp(horizontal, -1, 1);
    next_.axisVertical = Clamp(vertical, -1, 1);
}

void ScriptedInputSource::TypeText(std::string_view utf8) {
    next_.AppendText(utf8.data(), static_cast<int>(utf8.size()));
}

void ScriptedInputSource::SetScreen(int width, int height, ScreenOrientation orientation) {
    if (width <= 0 || height <= 0) {
        Log::Error("ScriptedInputSource: screen size must be positive, got " + std::to_string(width) + "x" +
                   std::to_string(height));
        return;
    }
    next_.screenWidth = width;
    next_.screenHeight = height;
    next_.windowWidth = width;
    next_.windowHeight = height;
    next_.orientation = orientation;
}

void ScriptedInputSource::SetWindow(int width, int height) {
    const ScreenArea area = Screen::GameArea(width, height);
    // SetScreen also sets the window size, so the real window must be written after it, and it
    // puts the orientation back to Portrait. A 1000x800 window has a 600x800 game area at the 0.75
    // limit.
    SetScreen(area.width, area.height);
    next_.windowWidth = width;
    next_.windowHeight = height;
}

bool ScriptedInputSource::ReportedScreen(ScreenMetrics& screen) const {
    screen = {next_.screenWidth, next_.screenHeight, next_.windowWidth, next_.windowHeight};
    return true;
}

void ScriptedInputSource::Poll(InputFrame& frame) {
    // Everything but the touches comes from the script's pending state.
    frame.mousePresent = next_.mousePresent;
    frame.mousePosition = next_.mousePosition;
    frame.mouseScrollDelta = next_.mouseScrollDelta;
    for (int b = 0; b < kMouseButtons; ++b) {
        auto i = static_cast<std::size_t>(b);
        frame.mouseHeld[i] = mouseHeld_[b];
        frame.mousePressed[i] = next_.mousePressed[i];
        frame.mouseReleased[i] = next_.mouseReleased[i];
    }
    frame.keysHeld = next_.keysHeld;
    frame.keysPressed = next_.keysPressed;
    frame.keysReleased = next_.keysReleased;
    frame.axisHorizontal = next_.axisHorizontal;
    frame.axisVertical = next_.axisVertical;
    frame.text = next_.text;
    frame.textLength = next_.textLength;
    frame.screenWidth = next_.screenWidth;
    frame.screenHeight = next_.screenHeight;
    frame.windowWidth = next_.windowWidth;
    frame.windowHeight = next_.windowHeight;
    // The dpi is not scripted: frame keeps the value it came in with.
    frame.orientation = next_.orientation;

    // Cleared only after the copy above, so each edge shows on exactly one poll. Held state,
    // position and axes are left for the next one.
    next_.mousePressed = {};
    next_.mouseReleased = {};
    next_.mouseScrollDelta = {};
    next_.keysPressed.reset();
    next_.keysReleased.reset();
    next_.textLength = 0;

    frame.touchCount = 0;
    Finger* order[kMaxTouches * 2];
    int n = 0;
    for (Finger& f : fingers_)
        if (f.used) order[n++] = &f;
    // Slots are reused, so table order is not arrival order: a new finger may take slot 0 while an
    // older one sits in slot 1.
    std::sort(order, order + n, [](const Finger* a, const Finger* b) { return a->serial < b->serial; });
    for (int k = 0; k < n; ++k) {
        Finger& f = *order[k];
        if (frame.touchCount >= kMaxTouches) break;
        TouchPhase phase;
        Vec2 pos = f.position;
        if (!f.pending.empty()) {
            phase = f.pending.front().phase;
            pos = f.pending.front().position;
            // One report per finger and poll; this is what spreads a quick tap over several
            // frames.
            f.pending.erase(f.pending.begin());
        } else if (f.down) {
            phase = TouchPhase::Stationary;
        } else {
            f.used = false;  // reported its end on the previous poll
            continue;
        }
        Touch& t = frame.touches[static_cast<std::size_t>(frame.touchCount++)];
        t.fingerId = f.id;
        t.phase = phase;
        t.position = pos;
        // Measured from the last reported position, not the last scripted one, so the deltas add
        // up to the whole path.
        t.deltaPosition = phase == TouchPhase::Began ? Vec2{} : pos - f.reported;
        t.tapCount = 1;
        f.reported = pos;
    }
}

}  // namespace eng
