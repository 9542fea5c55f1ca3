#pragma once
// The player's matches in a window or a page, kept as replays: its input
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
#include "platform/replay/replay_frames.h"

namespace ba {

class LevelManager;

class MatchRecorder {
public:
    // Before the game starts: the profile as the session finds it; the
    // tuning hash of the session's resources (TuningHash).
    MatchRecorder(GameSession& session, std::string arena, std::string tuningHash);
    // Once the game started in the open window: its input wrapped, the first
    // match watched.
    void Start();
    // After every engine step.
    void AfterStep();
    // The input the window attached again (the window detaches it on close).
    void Stop();

private:
    void BeginMatch();
    void BeforeStep();
    void WriteReplay();

    GameSession& session_;
    std::string arena_, tuningHash_, launchSave_;
    std::string control_;
    std::optional<FrameRecordingSource> recorder_;
    eng::Ref<LevelManager> lm_;
    int match_ = 0, frames_ = 0;
    float matchStart_ = -1;
    std::uint64_t digest_ = 0;
    std::string winner_;
    float duration_ = 0;
    bool over_ = false;
};

}  // namespace ba
