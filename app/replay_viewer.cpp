#include "app/replay_viewer.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/real_text.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"

namespace app {

namespace {

constexpr double kStepSeconds = 1.0 / ReplayViewer::kStepsPerSecond;
constexpr double kShownFrameSeconds = 1.0 / 60;

bool Pressed(const eng::InputFrame& frame, eng::KeyCode key) {
    return frame.keysPressed.test(static_cast<std::size_t>(key));
}

}  // namespace

bool ReplayViewer::Open(const ba::ReplayCheckOptions& replay, const ba::sdl::WindowOptions& window, std::string& error,
                        int& exitCode, std::ostream& notes) {
    exitCode = 1;
    if (!ba::PrepareReplayRun(replay, replay_, sim_, error, exitCode, notes)) return false;
    exitCode = 1;
    name_ = std::filesystem::path(replay.file).filename().string();
    if (!StartRun(error)) return false;
    ba::sdl::WindowOptions shown = window;
    // Drawn on the screen the input was recorded on, scaled into the window.
    shown.drawWidth = 1080;
    shown.drawHeight = 1920;
    if (shown.title == ba::sdl::WindowOptions{}.title) shown.title = "Buff Arena replay: " + name_;
    if (!window_.Open(run_->engine(), shown)) {
        error = "the window could not be opened (see the log above)";
        return false;
    }
    window_.Rebind(run_->engine());
    eng::Input::Attach(run_->engine(), run_->playerInput());
    // Texts are laid out as the recording measured them (a headless run has
    // no font): the screens' controls sit where the recorded taps found them.
    eng::Text::SetMeasurer(nullptr);
    open_ = true;
    last_ = std::chrono::steady_clock::now();
    UpdateStatus();
    return true;
}

bool ReplayViewer::StartRun(std::string& error) {
    run_ = std::make_unique<ba::SimRun>(sim_);
    ended_ = false;
    owed_ = 0;
    return run_->Start(&error);
}

void ReplayViewer::StepRun() {
    window_.BeforeStep();
    if (!run_->Step()) ended_ = true;
}

void ReplayViewer::SetPaused(bool paused) {
    paused_ = paused;
    owed_ = 0;
    UpdateStatus();
}

void ReplayViewer::SetSpeed(int speed) {
    speed_ = std::clamp(speed, 1, 4);
    UpdateStatus();
}

void ReplayViewer::SeekTo(std::uint32_t step) {
    if (step < run_->steps()) {
        window_.Unbind();
        run_.reset();  // its engine goes before the next one is made
        std::string error;
        if (!StartRun(error)) {
            eng::Log::Error("The replay could not be played again: " + error);
            ended_ = true;
        }
        window_.Rebind(run_->engine());
        eng::Input::Attach(run_->engine(), run_->playerInput());
        eng::Text::SetMeasurer(nullptr);
    }
    while (!ended_ && run_->steps() < step) StepRun();
    owed_ = 0;
    UpdateStatus();
}

void ReplayViewer::ReadKeys() {
    window_.input().Poll(keys_);
    if (Pressed(keys_, eng::KeyCode::Space)) SetPaused(!paused_);
    if (Pressed(keys_, eng::KeyCode::Alpha1)) SetSpeed(1);
    if (Pressed(keys_, eng::KeyCode::Alpha2)) SetSpeed(2);
    if (Pressed(keys_, eng::KeyCode::Alpha4)) SetSpeed(4);
    if (Pressed(keys_, eng::KeyCode::RightArrow)) SeekTo(run_->steps() + kSeekSteps);
    if (Pressed(keys_, eng::KeyCode::LeftArrow))
        SeekTo(run_->steps() > static_cast<std::uint32_t>(kSeekSteps) ? run_->steps() - kSeekSteps : 0);
}

bool ReplayViewer::Frame() {
    if (!open_) return false;
    // The window works on the thread's current engine: the run's, whatever
    // engine was made since (a seek back replaces the run's, so it is
    // scoped around each part in turn).
    {
        eng::Engine::Scope current(run_->engine());
        if (!window_.PumpEvents()) return false;
    }
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    ReadKeys();
    eng::Engine::Scope current(run_->engine());
    if (!paused_ && !ended_) {
        owed_ += elapsed * speed_;
        // A frame that ran late is not caught up beyond a few steps.
        int due = 0;
        while (owed_ >= kStepSeconds && due < 4 * speed_) {
            owed_ -= kStepSeconds;
            ++due;
        }
        owed_ = std::min(owed_, kStepSeconds);
        for (int i = 0; i < due && !ended_; ++i) StepRun();
        if (due > 0) UpdateStatus();
    }
    window_.Draw(paused_ || ended_ ? 1.0f : static_cast<float>(owed_ / kStepSeconds));
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
    if (spent < kShownFrameSeconds)
        std::this_thread::sleep_for(std::chrono::duration<double>(kShownFrameSeconds - spent));
    return true;
}

void ReplayViewer::UpdateStatus() {
    using eng::RealText::Fixed;
    status_ = Fixed(run_->steps() * kStepSeconds, 1) + " s   match " + std::to_string(run_->match() + 1) + " of " +
              std::to_string(replay_.match + 1) + "   " + std::to_string(speed_) + "x" +
              (ended_ ? "   ended" : (paused_ ? "   paused" : ""));
    window_.SetStatusLine(status_);
}

void ReplayViewer::Close() {
    if (!open_) return;
    open_ = false;
    {
        eng::Engine::Scope current(run_->engine());
        window_.Close();  // the final screenshot, when asked for, is of the run's engine
    }
    run_.reset();
}

int RunReplayWindow(const ba::ReplayCheckOptions& options, std::ostream& out, std::ostream& err) {
    // What is no replay is said as such, display or not.
    std::string reason;
    if (ba::ReplayFile replay; !ba::ReadReplay(options.file, replay, &reason)) {
        err << "replay: " << reason << "\n";
        return 2;
    }
    if (!ba::sdl::DisplayAvailable(reason)) {
        err << "replay: " << reason << ", so the replay cannot be shown in a window; play it headless with "
            << "buffarena replay " << options.file << " --check\n";
        return 1;
    }
    ReplayViewer viewer;
    std::string error;
    int code = 1;
    eng::Log::SetEcho(eng::Log::Echo::Errors);
    if (!viewer.Open(options, {}, error, code, err)) {
        err << "replay: " << error << "\n";
        return code;
    }
    out << "replay: showing " << options.file << " (space pauses, 1/2/4 set the speed, the arrows seek 5 s)\n";
    while (viewer.Frame()) {}
    viewer.Close();
    return 0;
}

}  // namespace app
