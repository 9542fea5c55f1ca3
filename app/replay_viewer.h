#pragma once
// `buffarena replay FILE`: a replay watched in the game's window. The run is
// played again as `replay --check` plays it (the same session, driver and
// recorded input, so every frame is the recorded one) and drawn between its
// steps. Space pauses and resumes, 1, 2 and 4 set the speed, the arrows
// seek five seconds back or on: on is played at once without drawing, back
// plays the run again from its launch to there, which is exact because a
// run is fixed by its seed and input. A line over the frame says where it is.
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_types.h"
#include "platform/headless/replay_command.h"
#include "platform/headless/sim_run.h"
#include "platform/replay/replay_file.h"
#include "platform/sdl/window.h"

namespace app {

class ReplayViewer {
public:
    static constexpr int kStepsPerSecond = 30;
    static constexpr int kSeekSteps = 5 * kStepsPerSecond;

    // Reads the file, checks it is of the tuning in use, starts the run and
    // opens the window. False with the reason; exitCode says how to end
    // (2 not a replay, 1 anything else). A replay of another commit is
    // noted on `notes` and shown.
    bool Open(const ba::ReplayCheckOptions& replay, const ba::sdl::WindowOptions& window, std::string& error,
              int& exitCode, std::ostream& notes);
    // One shown frame: the keys, the steps due at the speed, the picture.
    // False once the window was closed.
    bool Frame();
    void Close();

    void SetPaused(bool paused);
    void SetSpeed(int speed);
    // Plays on or again to that step (clamped to the run), rendering nothing.
    void SeekTo(std::uint32_t step);

    std::uint32_t steps() const { return run_->steps(); }
    int match() const { return run_->match(); }
    std::uint64_t digest() const { return run_->digest(); }
    bool paused() const { return paused_; }
    int speed() const { return speed_; }
    bool ended() const { return ended_; }
    const std::string& statusLine() const { return status_; }
    const std::vector<ba::MatchResult>& results() const { return run_->results(); }

private:
    bool StartRun(std::string& error);
    void StepRun();
    void ReadKeys();
    void UpdateStatus();

    ba::ReplayFile replay_;
    ba::SimOptions sim_;
    std::string name_;
    std::unique_ptr<ba::SimRun> run_;
    ba::sdl::GameWindow window_;
    bool open_ = false, paused_ = false, ended_ = false;
    int speed_ = 1;
    double owed_ = 0;  // seconds of play due and not yet stepped
    std::chrono::steady_clock::time_point last_;
    eng::InputFrame keys_;
    std::string status_;
};

// The command: the viewer until its window closes. Without a display it says
// so and exits 1.
int RunReplayWindow(const ba::ReplayCheckOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
