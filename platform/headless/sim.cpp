#include "platform/headless/sim.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/build_info.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/real_text.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/io/data_folder_access.h"
#include "engine/io/output_file.h"
#include "engine/render/renderer.h"
#include "platform/boot/game_session.h"
#include "platform/collector/analytics_uplink.h"
#include "platform/headless/bot_player.h"
#include "platform/headless/lab_fingerprint.h"
#include "platform/headless/match_report.h"
#include "platform/headless/replay_file.h"
#include "platform/headless/replay_input.h"
#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/match/nuke_launcher.h"
#include "src/profile/game_settings.h"
#include "src/profile/player_stats.h"
#include "src/profile/stored_keys.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_manager.h"
#include "src/progression/ui_matchmaker.h"
#include "src/saver/save_manager.h"

namespace ba {

namespace {

constexpr float kStartWait = 20.0f;   // game seconds before the stand-in starts a match
constexpr float kRestartWait = 6.0f;  // game seconds after a game over before the sim continues by itself

bool Started(LevelManager* lm) { return lm && lm->MatchStarted(); }

// FNV-1a over the bytes of v.
template <class T>
void Mix(std::uint64_t& h, const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ull;
}

// Every pooled unit of both sides, as it stands after a frame.
void MixUnits(std::uint64_t& h, const LevelManager& lm) {
    for (const auto& spawner : lm.spawners) {
        if (!spawner) continue;
        for (const auto& ref : spawner->GetCharacterArray()) {
            const Character* u = ref.get();
            if (!u) continue;
            const bool active = u->gameObject().activeSelf();
            Mix(h, active);
            if (!active) continue;
            Mix(h, u->IsDead());
            Mix(h, u->currentHealth);
            const eng::Vec3 p = u->transform().position();
            Mix(h, p.x);
            Mix(h, p.z);
        }
    }
}

// What the matchmaking screen does when there is none: an opponent for the
// HUD, then the start of the match.
void StandInStart(LevelManager& lm, int opponentRank) {
    if (UIManager* hud = UIManager::INS.get())
        hud->SetOpponentStats(AIStats("Opponent", opponentRank >= 0 ? opponentRank : lm.Stats().CurrentRank()));
    lm.StartGame();
}

MatchResult Collect(LevelManager& lm, float duration) {
    MatchResult r;
    r.winner = lm.losingTeam == 1 ? "allies" : (lm.losingTeam == 0 ? "enemies" : "none");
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

using eng::RealText::Fixed;

std::string MatchLine(int index, const MatchResult& r) {
    return "match " + std::to_string(index + 1) + ": winner " + r.winner + ", " + Fixed(r.duration, 1) +
           " s, spawned " + std::to_string(r.spawned[0]) + "/" + std::to_string(r.spawned[1]) + ", lost " +
           std::to_string(r.lost[0]) + "/" + std::to_string(r.lost[1]) + ", nukes " + std::to_string(r.nukes[0]) + "/" +
           std::to_string(r.nukes[1]) + ", rank " + std::to_string(r.rankAfter) + ", xp " + Fixed(r.xpAfter, 0);
}

void DrawProgress(std::ostream& err, int done, int total) {
    const int width = 30;
    const int filled = total > 0 ? done * width / total : width;
    err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(width - filled), '.') << "] " << done << "/" << total << std::flush;
}

// The replay of match m: the run's input from its launch to that match's end.
bool WriteMatchReplay(const SimOptions& o, int m, const MatchResult& r, const std::vector<RecordedTouch>& touches,
                      std::string* error) {
    ReplayFile replay;
    replay.version = eng::BuildInfo::Version();
    replay.commit = eng::BuildInfo::Commit();
    replay.buildType = eng::BuildInfo::Type();
    replay.tuningHash = TuningHash(eng::Resources::Root().string());  // this engine's resources
    replay.seed = o.seed;
    replay.arena = o.arena;
    replay.rank = o.rank;
    replay.opponentRank = o.opponentRank;
    replay.policy = PolicyName(o.player);
    replay.control = o.control ? ControlModeName(*o.control) : "";
    replay.maxSeconds = o.maxSeconds;
    replay.skipLogin = o.skipLogin;
    replay.stopAtGameOver = o.stopAtGameOver;
    replay.match = m;
    replay.winner = r.winner;
    replay.duration = r.duration;
    replay.frames = r.frames;
    replay.digest = r.digest;
    replay.touches = touches;
    const std::string name = o.replayName.empty() ? "sim-" + std::to_string(o.seed) : o.replayName;
    const std::string path =
        (std::filesystem::path(o.replaysDir) / (name + "-" + std::to_string(m + 1) + ".replay")).string();
    return WriteReplay(path, replay, error);
}

}  // namespace

bool RunSimulation(const SimOptions& options, std::vector<MatchResult>& results, std::string* error,
                   std::ostream* progress) {
    const bool drawProgress = options.progressBar && progress;
    // Each run is a fresh launch of the game in a session of its own, with
    // its own world, data folder, resources, seed and arena: runs on other
    // threads do not touch it. One writer per folder: a game or another sim
    // using it keeps it.
    GameSession session({.seed = options.seed,
                         .dataDir = options.dataDir,
                         .scratchPrefix = "buffarena-sim",
                         .requireLock = true,
                         .assetsDir = options.assetsDir,
                         .arena = options.arena});
    // Nothing ever draws this engine: what only shows is left out.
    {
        const eng::Engine::Scope scope(session.engine());
        eng::RenderWorld::SetUnseen(true);
    }
    // The policy's input, recorded for replays, or a replay's in its place.
    std::optional<RecordingInputSource> recorder;
    std::optional<ReplayInputSource> replayed;
    if (session.ok() && (options.replay || !options.replaysDir.empty())) {
        eng::InputSource* source = options.replay
                                       ? static_cast<eng::InputSource*>(&replayed.emplace(options.replay->touches))
                                       : &recorder.emplace(session.input());
        eng::Input::Attach(session.engine(), source);
    }
    // A fresh launch shows the login screen first; a run may go straight to matchmaking.
    if (session.ok()) UILoginScreen::FirstMatch = options.skipLogin;
    // A tool's run: the collector's address, when set, is the consent to send to it.
    if (!session.Start({.rank = options.rank, .headless = true, .uplinks = {collector::AnalyticsUplink::ForTool()}})) {
        if (error) *error = session.error();
        return false;
    }
    eng::Engine& engine = session.engine();

    if (options.control) GameSettings::OverrideControls(*options.control);
    BotPlayer bot(session.input(), options.player);
    bool finished = false;  // the last match is over
    for (int m = 0; m < options.matches && !finished; ++m) {
        eng::Ref<LevelManager> lm = LevelManager::INS;
        eng::Ref<UIMatchmaker> matchmaker;
        bot.Reset();
        const float sceneStart = eng::Time::time();
        float matchStart = -1, overAt = -1;
        int rankBefore = 0;
        int frames = 0;
        std::uint64_t digest = 0xcbf29ce484222325ull;
        bool recorded = false;
        // After each match's result: whether it was the run's last.
        auto record = [&](MatchResult r) {
            r.rankBefore = rankBefore;
            results.push_back(r);
            recorded = true;
            finished = m + 1 == options.matches || (options.stopAtRank >= 0 && r.rankAfter >= options.stopAtRank);
        };
        for (;;) {
            if (!lm) break;  // the arena was reloaded: the next match begins
            const float now = eng::Time::time();
            if (matchStart < 0) {
                if (Started(lm.get())) {
                    matchStart = now;
                    rankBefore = lm->Stats().CurrentRank();
                } else if (now - sceneStart >= kStartWait) {
                    StandInStart(*lm, options.opponentRank);
                }
                // A fixed opponent: the one matchmaking found takes that rank before the match starts.
                if (options.opponentRank >= 0 && matchStart < 0) {
                    if (!matchmaker) matchmaker = eng::Engine::Current().FindObjectOfType<UIMatchmaker>();
                    if (matchmaker) matchmaker->oppStat.rank = options.opponentRank;
                }
            } else if (!lm->gameOver && now - matchStart > options.maxSeconds) {
                MatchResult r = Collect(*lm, now - matchStart);
                r.winner = "none";
                record(r);
                if (finished && options.stopAtGameOver) break;
                lm->RestartLevel();
                overAt = now;
            }
            if (lm->gameOver && !recorded) {
                record(Collect(*lm, now - matchStart));
                overAt = now;
            }
            if (recorded && finished && options.stopAtGameOver) break;
            if (recorded && now - overAt >= kRestartWait) {
                lm->NextLevel();
                overAt = now + 1000.0f;  // asked once
            }
            if (!options.replay) bot.BeforeFrame();
            engine.Step();
            if (LevelManager::INS.get() != lm.get()) break;
            ++frames;
            if (options.digest) MixUnits(digest, *lm);
        }
        if (!recorded) {
            MatchResult r;
            r.winner = "none";
            record(r);
        }
        results.back().simulated = eng::Time::time() - sceneStart;
        results.back().frames = frames;
        results.back().digest = digest;
        if (recorder && !WriteMatchReplay(options, m, results.back(), recorder->touches(), error)) return false;
        if (drawProgress) DrawProgress(*progress, m + 1, options.matches);
        if (options.afterMatch) options.afterMatch();
        if (!finished && !LevelManager::INS) {
            if (error) *error = "the arena did not come back after match " + std::to_string(m + 1);
            return false;
        }
    }
    if (drawProgress) *progress << "\n";
    SaveManager::SaveAll();  // a failure is counted with the folder's other failed writes
    return true;
}

std::string SimReportJson(const SimOptions& options, const std::vector<MatchResult>& results) {
    nlohmann::ordered_json j;
    j["seed"] = options.seed;
    nlohmann::ordered_json matches = nlohmann::ordered_json::array();
    int wins[3] = {0, 0, 0};
    double total = 0;
    for (const MatchResult& r : results) {
        matches.push_back(MatchResultJson(r));
        wins[r.winner == "allies" ? 0 : (r.winner == "enemies" ? 1 : 2)]++;
        total += r.duration;
    }
    j["matches"] = matches;
    j["summary"] = {
        {"matches", results.size()},
        {"alliesWins", wins[0]},
        {"enemiesWins", wins[1]},
        {"withoutWinner", wins[2]},
        {"meanDuration",
         results.empty() ? 0.0 : std::round(total / static_cast<double>(results.size()) * 1000.0) / 1000.0}};
    return j.dump(2) + "\n";
}

std::string SimReportCsv(const std::vector<MatchResult>& results) {
    std::ostringstream csv;
    csv << "match," << kMatchResultCsvHeader << '\n';
    for (std::size_t i = 0; i < results.size(); ++i) {
        csv << i + 1 << ',';
        MatchResultCsv(csv, results[i]);
        csv << '\n';
    }
    return csv.str();
}

int RunSimCommand(const SimOptions& o, std::ostream& out, std::ostream& err) {
    const bool reportOnStdout = eng::OutputFile::IsStdout(o.jsonFile) || eng::OutputFile::IsStdout(o.csvFile);
    // A named data folder is made first: a report may go into it.
    std::error_code ec;
    if (!o.dataDir.empty()) std::filesystem::create_directories(o.dataDir, ec);
    if (!o.replaysDir.empty() && !std::filesystem::is_directory(o.replaysDir, ec) &&
        !std::filesystem::create_directories(o.replaysDir, ec)) {
        err << "sim: cannot make the replays folder " << o.replaysDir << ": " << ec.message() << "\n";
        return 1;
    }
    for (const std::string* file : {&o.jsonFile, &o.csvFile}) {
        if (file->empty()) continue;
        if (std::string problem; !eng::OutputFile::CheckWritable(*file, problem)) {
            err << "sim: " << problem << "\n";
            return 1;
        }
    }
    // The lines are the data unless a report took standard output.
    std::ostream& lines = reportOnStdout ? err : out;

    eng::Log::SetEcho(eng::Log::Echo::Errors);
    std::vector<MatchResult> results;
    std::string error;
    const int failedBefore = eng::DataFolderAccess::WriteFailures();
    if (!RunSimulation(o, results, &error, &err)) {
        err << "sim: " << error << "\n";
        return 1;
    }
    int wins[3] = {0, 0, 0};
    for (std::size_t i = 0; i < results.size(); ++i) {
        lines << MatchLine(static_cast<int>(i), results[i]) << "\n";
        wins[results[i].winner == "allies" ? 0 : (results[i].winner == "enemies" ? 1 : 2)]++;
    }
    lines << "summary: " << results.size() << " matches, allies won " << wins[0] << ", enemies won " << wins[1];
    if (wins[2]) lines << ", " << wins[2] << " without a winner";
    lines << "\n";
    int code = 0;
    const std::pair<const std::string*, std::string> reports[] = {
        {&o.jsonFile, o.jsonFile.empty() ? std::string() : SimReportJson(o, results)},
        {&o.csvFile, o.csvFile.empty() ? std::string() : SimReportCsv(results)}};
    for (const auto& [file, text] : reports) {
        if (file->empty()) continue;
        if (!eng::OutputFile::Write(*file, text, out, error)) {
            err << "sim: " << error << "\n";
            code = 1;
        }
    }
    // The profile's writes, not the report's: those are said above.
    const int failedWrites = eng::DataFolderAccess::WriteFailures() - failedBefore;
    if (failedWrites > 0) {
        err << "sim: " << failedWrites << " write(s) to the data folder failed (see the log above); "
            << "the profile on disk may not hold these matches\n";
        code = 1;
    }
    if (wins[2]) {
        err << "sim: " << wins[2] << " match(es) ended without a winner\n";
        code = 1;
    }
    return code;
}

}  // namespace ba
