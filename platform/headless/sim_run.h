#pragma once
// A sim run one frame at a time: the session, the player (the bot, or a
// replay's input), and the driver that stands in where the run has no
// screens to wait for (a match started after a while, the next one after a
// game over), with each match's result gathered when it ends. RunSimulation
// runs it to its end; a viewer steps it, drawing between the frames.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "platform/boot/game_session.h"
#include "platform/headless/bot_player.h"
#include "platform/headless/sim.h"
#include "platform/replay/replay_frames.h"
#include "platform/replay/replay_input.h"

namespace ba {

class LevelManager;
class UIMatchmaker;

// The match's result as it stands.
MatchResult Collect(LevelManager& lm, float duration);

class SimRun {
public:
    // progress, when given, gets the progress bar.
    explicit SimRun(const SimOptions& options, std::ostream* progress = nullptr);
    SimRun(const SimRun&) = delete;
    SimRun& operator=(const SimRun&) = delete;

    // Sets up the session and starts the game; false with the reason.
    bool Start(std::string* error);
    // Runs one engine step of the run (a match's end may come with it);
    // false once the run is over or failed (error() says why), with no step.
    bool Step();
    // Steps to the end, then saves the profile; false with the reason.
    bool Finish(std::string* error);

    eng::Engine& engine() { return session_.engine(); }
    // Engine steps run so far, from the launch.
    std::uint32_t steps() const { return steps_; }
    const std::vector<MatchResult>& results() const { return results_; }
    // The match under way (from 0) and the digest of its frames so far: two
    // runs at the same step are in the same state when both agree.
    int match() const { return inMatch_ ? match_ : match_ - 1; }
    std::uint64_t digest() const { return digest_; }
    // The source the player's input comes from (a replay's, a recording's),
    // or null when the session's script is attached as it is. A window that
    // attaches its own input gives the engine this one back.
    eng::InputSource* playerInput();
    const std::string& error() const { return error_; }

private:
    void BeginMatch();
    // One step of the current match; false when the match is over (the step
    // may or may not have run).
    bool MatchFrame();
    bool EndMatch();
    void Record(MatchResult result);
    bool WriteReplayOf(int match);

    SimOptions options_;
    std::ostream* progress_;
    GameSession session_;
    std::optional<RecordingInputSource> recorder_;
    std::optional<ReplayInputSource> replayed_;
    std::optional<FrameReplaySource> polled_;
    bool windowRun_ = false;
    std::optional<BotPlayer> bot_;
    std::vector<MatchResult> results_;
    std::string launchSave_;  // save.dat as the run found it, for its replays
    std::optional<ControlMode> launchControl_;
    std::string error_;
    std::uint32_t steps_ = 0;
    bool started_ = false, inMatch_ = false, finished_ = false;
    // The match under way.
    int match_ = 0;
    eng::Ref<LevelManager> lm_;
    eng::Ref<UIMatchmaker> matchmaker_;
    float sceneStart_ = 0, matchStart_ = -1, overAt_ = -1;
    int rankBefore_ = 0, frames_ = 0;
    std::uint64_t digest_ = 0;
    bool recorded_ = false;
};

}  // namespace ba
