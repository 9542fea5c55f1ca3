#include "platform/web/web_loop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/sdl/window.h"

namespace ba::web {

void FrameTimes::Add(double ms) {
    ms_[static_cast<std::size_t>(next_)] = ms;
    next_ = (next_ + 1) % kFrames;
    count_ = std::min(count_ + 1, kFrames);
}

double FrameTimes::Mean() const {
    if (count_ == 0) return 0;
    double sum = 0;
    for (int i = 0; i < count_; ++i) sum += ms_[static_cast<std::size_t>(i)];
    return sum / count_;
}

double FrameTimes::Percentile(double p) const {
    if (count_ == 0) return 0;
    std::array<double, kFrames> sorted = ms_;
    std::sort(sorted.begin(), sorted.begin() + count_);
    const auto i = static_cast<std::size_t>(std::clamp(p, 0.0, 1.0) * (count_ - 1) + 0.5);
    return sorted[i];
}

double FrameTimes::Max() const {
    double m = 0;
    for (int i = 0; i < count_; ++i) m = std::max(m, ms_[static_cast<std::size_t>(i)]);
    return m;
}

// The page learns of the first frame drawn (page_library.js).
extern "C" void ba_page_first_frame();

WebLoop::WebLoop(sdl::GameWindow& window, int speed) : window_(window), speed_(std::max(1, speed)) {}

void WebLoop::Start() {
    // 0 frames a second: the browser's animation frames.
    emscripten_set_main_loop_arg(&WebLoop::Tick, this, 0, false);
}

void WebLoop::Tick(void* self) { static_cast<WebLoop*>(self)->Frame(emscripten_get_now()); }

void WebLoop::SetHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    // Saving happens on the pause notice (the save component listens for it).
    eng::Application::NotifyPause(hidden);
    // Back from hiding: carry on from now, do not catch up the time away.
    if (!hidden) dueMs_ = 0;
}

void WebLoop::Frame(double nowMs) {
    if (!running_ || hidden_) return;
    const double frameMs = 1000.0 * sdl::GameWindow::FrameSeconds();
    // Animation frames come at the screen's rate; a frame is due when the
    // game's own rate says so. Half a screen frame of slack keeps 30 steps a
    // second on a 60 Hz screen from slipping to every third frame on jitter.
    if (dueMs_ > 0 && nowMs < dueMs_ - 8.0) return;
    dueMs_ = dueMs_ > 0 && nowMs - dueMs_ < frameMs ? dueMs_ + frameMs : nowMs + frameMs;
    const bool open = window_.Frame(speed_);
    const double spent = emscripten_get_now() - nowMs;
    times_.Add(spent);
    if (++frames_ == 1) ba_page_first_frame();
    if (!open) {
        running_ = false;
        emscripten_cancel_main_loop();
        window_.Close();
        eng::Log::Message("The game has ended; reload the page to play again.");
    }
}

}  // namespace ba::web
