#pragma once
// The player's matches in the window, kept as replays: the window's input
// recorded poll by poll, each match watched as a replay of the run plays it
// (its start, its frames and their digest, its end when the arena is loaded
// again), and at each game over the replay of the run to there written to
// the data folder's replays, the newest ten kept.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "platform/boot/game_session.h"
#include "platform/headless/replay_frames.h"
#include "platform/headless/sim.h"

namespace ba {
class LevelManager;
}

namespace app {

class WindowReplays {
public:
    // Before the game starts: the profile as the session finds it.
    WindowReplays(ba::GameSession& session, std::string arena);
    // Once the game started in the open window: its input wrapped, the first
    // match watched.
    void Start();
    // After every engine step of the window.
    void AfterStep();
    // The input the window attached again (the window detaches it on close).
    void Stop();

private:
    void BeginMatch();
    void BeforeStep();
    void WriteReplay();

    ba::GameSession& session_;
    std::string arena_, launchSave_;
    std::string control_;
    std::optional<ba::FrameRecordingSource> recorder_;
    eng::Ref<ba::LevelManager> lm_;
    int match_ = 0, frames_ = 0;
    float matchStart_ = -1;
    std::uint64_t digest_ = 0;
    std::optional<ba::MatchResult> result_;
};

}  // namespace app
