#include "platform/web/web_loop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/boot/screen_probe.h"
#include "platform/sdl/window.h"
#include "platform/web/text_field_bridge.h"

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

// The page's side (page_library.js): the first frame is drawn; a match
// started or ended (the screen is kept awake during one).
extern "C" void ba_page_first_frame();
extern "C" void ba_page_match_running(int running);

namespace {
WebLoop* g_started = nullptr;  // the page's loop, for the page's calls
}  // namespace

WebLoop::WebLoop(sdl::GameWindow& window, int speed) : window_(window), speed_(std::max(1, speed)) {}

void WebLoop::Start() {
    g_started = this;
    // 0 frames a second: the browser's animation frames.
    emscripten_set_main_loop_arg(&WebLoop::Tick, this, 0, false);
}

void WebLoop::Tick(void* self) { static_cast<WebLoop*>(self)->Frame(emscripten_get_now()); }

void WebLoop::Pause(bool paused) {
    // Saving happens on the pause notice (the save component listens for it).
    eng::Application::NotifyPause(paused);
    // Back: carry on from now, do not catch up the time away.
    if (!paused) lastMs_ = 0;
}

void WebLoop::SetHidden(bool hidden) {
    if (hidden == hidden_) return;
    const bool was = hidden_ || turned_;
    hidden_ = hidden;
    if (was != (hidden_ || turned_)) Pause(hidden_ || turned_);
}

void WebLoop::SetTurned(bool turned) {
    if (turned == turned_) return;
    const bool was = hidden_ || turned_;
    turned_ = turned;
    if (was != (hidden_ || turned_)) Pause(hidden_ || turned_);
}

void WebLoop::NoteMatch() {
    const bool now = MatchRunning();
    if (now == inMatch_) return;
    inMatch_ = now;
    ba_page_match_running(now ? 1 : 0);
}

void WebLoop::Frame(double nowMs) {
    if (!running_ || hidden_) return;
    // Input is read every displayed frame, so no touch waits for a step.
    bool open = window_.PumpEvents();
    int steps = 0;
    if (open && !turned_) {
        const double stepMs = 1000.0 * sdl::GameWindow::FrameSeconds();
        owedMs_ = lastMs_ > 0 ? owedMs_ + (nowMs - lastMs_) : stepMs;
        lastMs_ = nowMs;
        // A frame that ran late (a slow phone, a busy tab) is not caught up
        // beyond a few steps: the game slows down rather than jumping.
        while (owedMs_ >= stepMs && steps < 4) {
            owedMs_ -= stepMs;
            ++steps;
        }
        if (owedMs_ > stepMs) owedMs_ = stepMs;
        window_.Step(steps * speed_);
        steps_ += steps;
        open = !eng::Application::quitRequested();
        if (open) window_.Draw(static_cast<float>(owedMs_ / stepMs));
    } else if (open) {
        window_.Draw(1.0f);  // paused under the prompt, but sized to the screen
    }
    if (textField_) textField_->Frame();
    NoteMatch();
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

// The page's call (page.js): its "turn your phone" prompt shows (1) or went (0).
extern "C" EMSCRIPTEN_KEEPALIVE void ba_web_set_turned(int turned) {
    if (ba::web::g_started) ba::web::g_started->SetTurned(turned != 0);
}
