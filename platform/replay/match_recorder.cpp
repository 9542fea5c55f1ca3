#include "platform/replay/match_recorder.h"

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/io/file_read.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_state.h"
#include "platform/boot/player_replays.h"
#include "platform/replay/match_digest.h"
#include "platform/replay/replay_file.h"
#include "src/match/level_manager.h"
#include "src/profile/game_settings.h"

namespace ba {

namespace {

constexpr std::uint64_t kMaxSaveBytes = 16u << 20;  // as the save front reads it

}  // namespace

MatchRecorder::MatchRecorder(GameSession& session, std::string arena, std::string tuningHash)
    : session_(session), arena_(std::move(arena)), tuningHash_(std::move(tuningHash)) {
    const std::filesystem::path save = session.dataFolder() / "save.dat";
    std::error_code ec;
    std::string why;
    if (std::filesystem::exists(save, ec) && !eng::ReadFileWhole(save, kMaxSaveBytes, launchSave_, why, "a save file"))
        eng::Log::Warning("The replays of this session start from a fresh profile: " + why);
}

void MatchRecorder::Start() {
    eng::InputSource* window = eng::Input::source();
    if (!window) return;
    recorder_.emplace(*window);
    eng::Input::Attach(session_.engine(), &*recorder_);
    control_ = ControlModeName(GameSettings::Controls());
    BeginMatch();
    BeforeStep();
}

void MatchRecorder::Stop() { recorder_.reset(); }

void MatchRecorder::BeginMatch() {
    lm_ = LevelManager::INS;
    matchStart_ = -1;
    frames_ = 0;
    digest_ = kDigestBasis;
    over_ = false;
}

// What a replay's run looks at before each step: the match's start and its
// game over, at the same steps.
void MatchRecorder::BeforeStep() {
    if (!lm_) return;
    const float now = eng::Time::time();
    if (matchStart_ < 0 && lm_->MatchStarted()) matchStart_ = now;
    if (matchStart_ >= 0 && lm_->gameOver && !over_) {
        over_ = true;
        winner_ = WinnerName(*lm_);
        duration_ = now - matchStart_;
        WriteReplay();
    }
}

void MatchRecorder::AfterStep() {
    if (!recorder_) return;
    if (lm_ && LevelManager::INS.get() == lm_.get()) {
        ++frames_;
        MixUnits(digest_, *lm_);
    } else {
        ++match_;
        BeginMatch();
    }
    BeforeStep();
}

// The run to this match's game over: its replay ends there, as the check's
// run does, so that it is kept before the player goes on, or closes the game.
void MatchRecorder::WriteReplay() {
    const int m = match_;
    ReplayFile replay;
    StampBuild(replay);
    replay.tuningHash = tuningHash_;
    replay.seed = session_.seed();
    replay.arena = arena_;
    replay.policy = "bot";  // stands in for no one: the polls play
    replay.control = control_;
    replay.match = m;
    replay.stopAtGameOver = true;
    replay.winner = winner_;
    replay.duration = duration_;
    replay.frames = frames_;
    replay.digest = digest_;
    replay.saveFile = launchSave_;
    replay.polls = recorder_->Recorded();
    replay.fontLayout = &eng::Text::measurer() != &eng::DefaultTextMeasurer();
    const std::filesystem::path folder = PlayerReplaysFolder(session_.dataFolder());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path =
        (folder / (PlayerReplayName(replay.seed) + "-" + std::to_string(m + 1) + ".replay")).string();
    std::string why;
    if (!ba::WriteReplay(path, replay, &why) || !KeepNewestReplays(folder, kKeptReplays, why))
        eng::Log::Warning("The replay of this match was not kept: " + why);
}

}  // namespace ba
