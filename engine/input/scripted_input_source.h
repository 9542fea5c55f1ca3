#pragma once
// A scripted input source for tests and headless runs.
//
// Calls made between two frames describe what happens before the next poll.
// Touches keep their phase history: a finger that begins and ends before one
// poll reports Began on that poll and Ended on the next, so no phase is lost;
// a finger that is down and was not moved reports Stationary; Ended and
// Canceled touches are gone one poll after they were reported.
//
//     eng::ScriptedInputSource input;
//     eng::Input::Attach(engine, &input);
//     input.BeginTouch(0, {100, 200});
//     engine.Step();                      // Input::GetTouch(0).phase == Began
//     input.MoveTouch(0, {120, 200});
//     engine.Step();                      // Moved, deltaPosition (20, 0)
//     input.EndTouch(0);
//     engine.Step();                      // Ended
#include <string_view>
#include <vector>

#include "engine/input/input_source.h"

namespace eng {

class ScriptedInputSource final : public InputSource {
public:
    ScriptedInputSource();

    // Touches, by finger id (any int; at most kMaxTouches down at once).
    void BeginTouch(int fingerId, Vec2 position);
    void MoveTouch(int fingerId, Vec2 position);
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);
    // Reports the finger with this phase on the next poll as given, whatever its history.
    void SetTouch(int fingerId, Vec2 position, TouchPhase phase);
    void ClearTouches();  // every finger lifted without an Ended phase
    int activeTouches() const;

    // Mouse: position, then buttons (0 primary). Press then Release before one
    // poll still reports a down and an up on that poll.
    void SetMousePosition(Vec2 position);
    void PressMouse(int button = 0);
    void ReleaseMouse(int button = 0);
    void Click(Vec2 position, int button = 0);  // move there, press and release
    void SetMousePresent(bool present);
    void Scroll(Vec2 delta);

    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void TapKey(KeyCode key);                        // press and release before the next poll
    void SetAxes(float horizontal, float vertical);  // controller axes
    void TypeText(std::string_view utf8);            // '\b' backspace, '\n' submit

    // The game area and the window are both width x height.
    void SetScreen(int width, int height, ScreenOrientation orientation = ScreenOrientation::Portrait);
    // A window of that size: the game area is Screen::GameArea of it, as a
    // platform window reports it. Positions given to this source are in the
    // game area's pixels either way.
    void SetWindow(int width, int height);

    void Poll(InputFrame& frame) override;
    bool ReportedScreen(ScreenMetrics& screen) const override;

private:
    struct Finger {
        int id = 0;
        Vec2 position{};
        Vec2 reported{};  // position of the last poll
        struct Report {
            TouchPhase phase;
            Vec2 position;
        };
        std::vector<Report> pending;  // still to report, oldest first (capacity reserved)
        bool down = false;
        bool used = false;
        unsigned long long serial = 0;  // touches are reported in the order they went down
    };
    Finger* Find(int fingerId);
    Finger* FindOrAdd(int fingerId);

    std::vector<Finger> fingers_;
    InputFrame next_{};
    unsigned long long nextSerial_ = 0;
    bool mouseHeld_[kMouseButtons] = {};
};

}  // namespace eng
