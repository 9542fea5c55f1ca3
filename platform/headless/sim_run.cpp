#include "platform/headless/sim_run.h"

#include <cstring>
#include <filesystem>
#include <ostream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/io/file_read.h"
#include "engine/io/file_write.h"
#include "engine/ui/text.h"
#include "platform/boot/player_replays.h"
#include "platform/collector/analytics_uplink.h"
#include "platform/headless/lab_fingerprint.h"
#include "platform/headless/replay_run.h"
#include "platform/replay/match_digest.h"
#include "platform/replay/replay_file.h"
#include "platform/replay/tuning_hash.h"
#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/match/nuke_launcher.h"
#include "src/profile/game_settings.h"
#include "src/profile/player_stats.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_manager.h"
#include "src/progression/ui_matchmaker.h"
#include "src/saver/save_manager.h"

namespace ba {

namespace {

constexpr std::uint64_t kMaxSaveBytes = 16u << 20;  // as the save front reads it
constexpr float kStartWait = 20.0f;                 // game seconds before the stand-in starts a match
constexpr float kRestartWait = 6.0f;                // game seconds after a game over before the sim continues by itself

bool Started(LevelManager* lm) { return lm && lm->MatchStarted(); }

// What the matchmaking screen does when there is none: an opponent for the
// HUD, then the start of the match.
void StandInStart(LevelManager& lm, int opponentRank) {
    if (UIManager* hud = UIManager::INS.get())
        hud->SetOpponentStats(AIStats("Opponent", opponentRank >= 0 ? opponentRank : lm.Stats().CurrentRank()));
    lm.StartGame();
}

}  // namespace

MatchResult Collect(LevelManager& lm, float duration) {
    MatchResult r;
    r.winner = WinnerName(lm);
    r.duration = duration;
    r.opponentRank = lm.Opponent().rank;
    for (std::size_t t = 0; t < 2 && t < lm.spawners.size(); ++t) {
        if (!lm.spawners[t]) continue;
        const auto team = static_cast<std::size_t>(ToInt(lm.spawners[t]->team));
        r.spawned[team] = lm.spawners[t]->totalSpawned;
        r.lost[team] = lm.spawners[t]->totalLost;
    }
    std::vector<NukeLauncher*> launchers;
    eng::Engine::Current().FindObjectsOfType(launchers);
    for (NukeLauncher* l : launchers) r.nukes[ToInt(l->team)] = l->fired;
    PlayerStats stored;  // reads what the next match will see
    r.rankAfter = stored.CurrentRank();
    r.xpAfter = stored.XP();
    return r;
}

namespace {

void DrawProgress(std::ostream& err, int done, int total) {
    const int width = 30;
    const int filled = total > 0 ? done * width / total : width;
    err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(width - filled), '.') << "] " << done << "/" << total << std::flush;
}

}  // namespace

SimRun::SimRun(const SimOptions& options, std::ostream* progress)
    : options_(options),
      progress_(progress),
      // Each run is a fresh launch of the game in a session of its own, with
      // its own world, data folder, resources, seed and arena: runs on other
      // threads do not touch it. One writer per folder: a game or another sim
      // using it keeps it.
      session_({.seed = options.seed,
                .dataDir = options.dataDir,
                .scratchPrefix = "buffarena-sim",
                .requireLock = true,
                .assetsDir = options.assetsDir,
                .arena = options.arena}) {}

bool SimRun::Start(std::string* error) {
    // The policy's input, recorded for replays, or a replay's in its place.
    // A window's run has its player's every poll, and no stand-in: the
    // player started each match and went on after it.
    windowRun_ = options_.replay && options_.replay->window();
    if (session_.ok() && (options_.replay || !options_.replaysDir.empty())) {
        eng::InputSource* source = nullptr;
        if (windowRun_) source = &polled_.emplace(options_.replay->polls);
        else if (options_.replay) source = &replayed_.emplace(options_.replay->touches, session_.input());
        else source = &recorder_.emplace(session_.input());
        eng::Input::Attach(session_.engine(), source);
    }
    // A replay of a run on a player's profile starts from that profile.
    if (session_.ok() && options_.replay && !options_.replay->saveFile.empty()) {
        std::string why;
        if (!eng::WriteFileAtomically(session_.dataFolder() / "save.dat", options_.replay->saveFile, why)) {
            error_ = "the replay's profile could not be put in place: " + why;
            if (error) *error = error_;
            return false;
        }
    }
    // A replay of a run on a player's folder keeps the profile it started from.
    if (session_.ok() && recorder_ && !options_.dataDir.empty()) {
        const std::filesystem::path save = std::filesystem::path(options_.dataDir) / "save.dat";
        std::error_code ec;
        std::string why;
        if (std::filesystem::exists(save, ec) &&
            !eng::ReadFileWhole(save, kMaxSaveBytes, launchSave_, why, "a save file"))
            eng::Log::Warning("The replays of this run start from a fresh profile: " + why);
    }
    if (session_.ok() && options_.textMeasurer) eng::Text::SetMeasurer(options_.textMeasurer);
    // A fresh launch shows the login screen first; a run may go straight to matchmaking.
    if (session_.ok()) UILoginScreen::FirstMatch = options_.skipLogin;
    // A tool's run: the collector's address, when set, is the consent to send to it.
    // A window's player closed its ads: they are not closed for them.
    if (!session_.Start(
            {.rank = options_.rank, .headless = !windowRun_, .uplinks = {collector::AnalyticsUplink::ForTool()}})) {
        error_ = session_.error();
        if (error) *error = error_;
        return false;
    }
    if (options_.control) GameSettings::OverrideControls(*options_.control);
    if (recorder_) launchControl_ = options_.control ? *options_.control : GameSettings::Controls();
    bot_.emplace(session_.input(), options_.player);
    started_ = true;
    return true;
}

eng::InputSource* SimRun::playerInput() {
    if (polled_) return &*polled_;
    if (replayed_) return &*replayed_;
    if (recorder_) return &*recorder_;
    return nullptr;
}

bool SimRun::Step() {
    if (!started_ || !error_.empty()) return false;
    for (;;) {
        if (!inMatch_) {
            if (match_ >= options_.matches || finished_) return false;
            BeginMatch();
        }
        const std::uint32_t before = steps_;
        if (!MatchFrame() && !EndMatch()) return false;
        if (steps_ != before) return true;
    }
}

bool SimRun::Finish(std::string* error) {
    while (Step()) {}
    if (!error_.empty()) {
        if (error) *error = error_;
        return false;
    }
    if (progress_) *progress_ << "\n";
    SaveManager::SaveAll();  // a failure is counted with the folder's other failed writes
    return true;
}

void SimRun::BeginMatch() {
    inMatch_ = true;
    lm_ = LevelManager::INS;
    matchmaker_ = {};
    bot_->Reset();
    sceneStart_ = eng::Time::time();
    matchStart_ = -1;
    overAt_ = -1;
    rankBefore_ = 0;
    frames_ = 0;
    digest_ = kDigestBasis;
    recorded_ = false;
}

// After each match's result: whether it was the run's last.
void SimRun::Record(MatchResult r) {
    r.rankBefore = rankBefore_;
    results_.push_back(r);
    recorded_ = true;
    finished_ = match_ + 1 == options_.matches || (options_.stopAtRank >= 0 && r.rankAfter >= options_.stopAtRank);
}

bool SimRun::MatchFrame() {
    if (!lm_) return false;  // the arena was reloaded: the next match begins
    const float now = eng::Time::time();
    if (matchStart_ < 0) {
        if (Started(lm_.get())) {
            matchStart_ = now;
            rankBefore_ = lm_->Stats().CurrentRank();
        } else if (!windowRun_ && now - sceneStart_ >= kStartWait) {
            StandInStart(*lm_, options_.opponentRank);
        }
        // A fixed opponent: the one matchmaking found takes that rank before the match starts.
        if (options_.opponentRank >= 0 && matchStart_ < 0) {
            if (!matchmaker_) matchmaker_ = eng::Engine::Current().FindObjectOfType<UIMatchmaker>();
            if (matchmaker_) matchmaker_->oppStat.rank = options_.opponentRank;
        }
    } else if (!windowRun_ && !lm_->gameOver && now - matchStart_ > options_.maxSeconds) {
        MatchResult r = Collect(*lm_, now - matchStart_);
        r.winner = "none";
        Record(r);
        if (finished_ && options_.stopAtGameOver) return false;
        lm_->RestartLevel();
        overAt_ = now;
    }
    if (lm_->gameOver && !recorded_) {
        Record(Collect(*lm_, now - matchStart_));
        overAt_ = now;
    }
    if (recorded_ && finished_ && options_.stopAtGameOver) return false;
    if (!windowRun_ && recorded_ && now - overAt_ >= kRestartWait) {
        lm_->NextLevel();
        overAt_ = now + 1000.0f;  // asked once
    }
    // A window's run goes no further than its player's input: what is under
    // way there is called off.
    if (windowRun_ && steps_ >= options_.replay->polls.polls) {
        finished_ = true;
        return false;
    }
    if (!options_.replay) bot_->BeforeFrame();
    // A window steps at the rate the game asks for; the sim at its fixed one.
    if (windowRun_) session_.engine().Step(static_cast<float>(eng::Application::frameSeconds()));
    else session_.engine().Step();
    ++steps_;
    if (LevelManager::INS.get() != lm_.get()) return false;
    ++frames_;
    if (options_.digest) MixUnits(digest_, *lm_);
    return true;
}

// The replay of match m: the run's input from its launch to that match's end.
bool SimRun::WriteReplayOf(int m) {
    const MatchResult& r = results_.back();
    ReplayFile replay = ReplayOfRun(options_);
    replay.tuningHash = TuningHash(eng::Resources::Root().string());  // this engine's resources
    if (launchControl_) replay.control = ControlModeName(*launchControl_);
    replay.saveFile = launchSave_;
    replay.match = m;
    replay.winner = r.winner;
    replay.duration = r.duration;
    replay.frames = r.frames;
    replay.digest = r.digest;
    replay.touches = recorder_->touches();
    const bool players = options_.keepReplays > 0;
    const std::string name = players                       ? PlayerReplayName(options_.seed)
                             : options_.replayName.empty() ? "sim-" + std::to_string(options_.seed)
                                                           : options_.replayName;
    const std::filesystem::path folder(options_.replaysDir);
    const std::string path = (folder / (name + "-" + std::to_string(m + 1) + ".replay")).string();
    std::string why;
    bool written = WriteReplay(path, replay, &why);
    if (written && players) written = KeepNewestReplays(folder, options_.keepReplays, why);
    if (written) return true;
    if (players) {  // the player's match counts all the same
        eng::Log::Warning("The replay of this match was not kept: " + why);
        return true;
    }
    error_ = why.empty() ? "the replay of match " + std::to_string(m + 1) + " was not written" : why;
    return false;
}

bool SimRun::EndMatch() {
    inMatch_ = false;
    if (!recorded_) {
        MatchResult r;
        r.winner = "none";
        Record(r);
    }
    const int m = match_++;
    results_.back().simulated = eng::Time::time() - sceneStart_;
    results_.back().frames = frames_;
    results_.back().digest = digest_;
    if (recorder_ && !WriteReplayOf(m)) return false;
    if (progress_) DrawProgress(*progress_, m + 1, options_.matches);
    if (options_.afterMatch) options_.afterMatch();
    if (!finished_ && !LevelManager::INS) {
        error_ = "the arena did not come back after match " + std::to_string(m + 1);
        return false;
    }
    return true;
}

}  // namespace ba
