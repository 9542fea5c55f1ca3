#pragma once
// The browser's frame loop: the page's animation frames (requestAnimationFrame)
// drive the game window, one engine step per frame of the rate the game asks
// for (30 a second on a 60 Hz screen: every other animation frame). A hidden
// tab pauses the game, which saves; a visible one resumes it. No ASYNCIFY:
// the loop returns to the browser after every frame.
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
    void Clear() { count_ = 0; next_ = 0; }

private:
    std::array<double, kFrames> ms_{};
    int count_ = 0;
    int next_ = 0;
};

class WebLoop {
public:
    // speed: engine steps per frame (a test-only fast-forward; 1 in play).
    WebLoop(sdl::GameWindow& window, int speed);
    // Hands the loop to the browser; returns at once.
    void Start();
    void SetHidden(bool hidden);
    bool hidden() const { return hidden_; }
    int speed() const { return speed_; }
    std::int64_t frames() const { return frames_; }
    const FrameTimes& times() const { return times_; }
    FrameTimes& times() { return times_; }

private:
    static void Tick(void* self);
    void Frame(double nowMs);

    sdl::GameWindow& window_;
    int speed_;
    bool hidden_ = false;
    bool running_ = true;
    double dueMs_ = 0;
    std::int64_t frames_ = 0;
    FrameTimes times_;
};

}  // namespace ba::web
