#pragma once
// The browser's frame loop: the page's animation frames (requestAnimationFrame)
// drive the game window. Every animation frame reads the input and draws
// (60 a second on a 60 Hz screen); the engine steps at the fixed rate the
// game asks for (30 a second: on every other frame), and the frames between
// two steps draw positions blended from them, so the simulation is the same
// whatever the screen's rate. A hidden tab, or a phone turned on its side,
// pauses the game, which saves; back in view or upright it resumes. No
// ASYNCIFY: the loop returns to the browser after every frame.
#include <array>
#include <cstdint>

namespace ba::sdl {
class GameWindow;
}

namespace ba::web {

// How long the game's frames took (steps and drawing, in milliseconds), over
// the last kFrames frames; kept in a fixed ring so nothing is allocated.
class FrameTimes {
public:
    static constexpr int kFrames = 600;
    void Add(double ms);
    int count() const { return count_; }
    double Mean() const;
    double Percentile(double p) const;  // p in [0, 1]
    double Max() const;
    void Clear() {
        count_ = 0;
        next_ = 0;
    }

private:
    std::array<double, kFrames> ms_{};
    int count_ = 0;
    int next_ = 0;
};

class TextFieldBridge;

class WebLoop {
public:
    // speed: engine steps per frame (a test-only fast-forward; 1 in play).
    WebLoop(sdl::GameWindow& window, int speed);
    // Hands the loop to the browser; returns at once.
    void Start();
    void SetHidden(bool hidden);
    // The page's "turn your phone" prompt is up: no steps until it goes.
    void SetTurned(bool turned);
    bool hidden() const { return hidden_; }
    bool turned() const { return turned_; }
    // The login's name field on the page's text input, when there is one.
    void SetTextField(TextFieldBridge* bridge) { textField_ = bridge; }
    std::int64_t steps() const { return steps_; }
    int speed() const { return speed_; }
    std::int64_t frames() const { return frames_; }  // frames drawn
    const FrameTimes& times() const { return times_; }
    FrameTimes& times() { return times_; }

private:
    static void Tick(void* self);
    void Frame(double nowMs);
    void Pause(bool paused);
    void NoteMatch();

    sdl::GameWindow& window_;
    TextFieldBridge* textField_ = nullptr;
    int speed_;
    bool hidden_ = false;
    bool turned_ = false;
    bool running_ = true;
    bool inMatch_ = false;
    double lastMs_ = 0;  // the last frame's time; 0: none since (re)starting
    double owedMs_ = 0;  // game time not yet stepped
    std::int64_t frames_ = 0;
    std::int64_t steps_ = 0;
    FrameTimes times_;
};

}  // namespace ba::web
