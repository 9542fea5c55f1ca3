#include "platform/headless/sim.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/render/camera.h"
#include "platform/headless/bot_player.h"
#include "platform/headless/game_boot.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/match/nuke_launcher.h"
#include "src/progression/player_stats.h"
#include "src/progression/stored_keys.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_manager.h"
#include "src/saver/save_manager.h"
#include "src/scenes/arena_catalog.h"
#include "src/scenes/scenes.h"

namespace ba {

namespace {

constexpr float kStartWait = 20.0f;    // game seconds before the stand-in starts a match
constexpr float kRestartWait = 6.0f;   // game seconds after a game over before the sim continues by itself

// A folder of this run, removed at the end unless the caller named one.
class RunFolder {
public:
    explicit RunFolder(const std::string& given) {
        if (!given.empty()) {
            path_ = given;
            return;
        }
        path_ = std::filesystem::temp_directory_path() /
                ("buffarena-sim-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(path_);
        owned_ = true;
    }
    ~RunFolder() {
        std::error_code ec;
        if (owned_) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
    bool owned_ = false;
};

bool Started(LevelManager* lm) { return lm && lm->MatchStarted(); }

// What the matchmaking screen does when there is none: an opponent for the
// HUD, then the start of the match.
void StandInStart(LevelManager& lm) {
    if (UIManager* hud = UIManager::INS.get()) hud->SetOpponentStats(AIStats("Opponent", lm.Stats().CurrentRank()));
    lm.StartGame();
}

MatchResult Collect(LevelManager& lm, float duration) {
    MatchResult r;
    r.winner = lm.losingTeam == 1 ? "allies" : (lm.losingTeam == 0 ? "enemies" : "none");
    r.duration = duration;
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

std::string Fixed(double v, int digits) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(digits);
    s << v;
    return s.str();
}

std::string MatchLine(int index, const MatchResult& r) {
    return "match " + std::to_string(index + 1) + ": winner " + r.winner + ", " + Fixed(r.duration, 1) +
           " s, spawned " + std::to_string(r.spawned[0]) + "/" + std::to_string(r.spawned[1]) + ", lost " +
           std::to_string(r.lost[0]) + "/" + std::to_string(r.lost[1]) + ", nukes " + std::to_string(r.nukes[0]) +
           "/" + std::to_string(r.nukes[1]) + ", rank " + std::to_string(r.rankAfter) + ", xp " +
           Fixed(r.xpAfter, 0);
}

void DrawProgress(std::ostream& err, int done, int total) {
    const int width = 30;
    const int filled = total > 0 ? done * width / total : width;
    err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(width - filled), '.') << "] " << done << "/" << total << std::flush;
}

}  // namespace

bool RunSimulation(const SimOptions& options, std::vector<MatchResult>& results, std::string* error) {
    if (!SelectArena(options.arena, error)) return false;
    RunFolder folder(options.dataDir);
    // The run's folder is used only while it runs (it may be removed at the end).
    struct RestoreFolder {
        std::filesystem::path previous = eng::DataFolder::Path();
        ~RestoreFolder() { eng::DataFolder::Set(previous); }
    } restore;
    eng::DataFolder::Set(folder.path());

    eng::Engine engine;
    eng::Random::Seed(options.seed);
    eng::ScriptedInputSource input;
    input.SetScreen(1080, 1920);
    eng::Input::Attach(engine, &input);
    eng::Camera::SetScreenSize(1080, 1920);
    UILoginScreen::FirstMatch = false;  // each run starts as a fresh launch of the game

    GameBoot boot;
    if (!boot.Start(engine, {.rank = options.rank, .headless = true})) {
        if (error) *error = "the arena scene could not be built (see the log above)";
        eng::Input::Detach();
        return false;
    }

    BotPlayer bot(input, options.idlePlayer ? BotPlayer::Mode::Idle : BotPlayer::Mode::Bot);
    for (int m = 0; m < options.matches; ++m) {
        eng::Ref<LevelManager> lm = LevelManager::INS;
        bot.Reset();
        const float sceneStart = eng::Time::time();
        float matchStart = -1, overAt = -1;
        bool recorded = false;
        for (;;) {
            if (!lm) break;  // the arena was reloaded: the next match begins
            const float now = eng::Time::time();
            if (matchStart < 0) {
                if (Started(lm.get())) matchStart = now;
                else if (now - sceneStart >= kStartWait) StandInStart(*lm);
            } else if (!lm->gameOver && now - matchStart > options.maxSeconds) {
                MatchResult r = Collect(*lm, now - matchStart);
                r.winner = "none";
                results.push_back(r);
                recorded = true;
                lm->RestartLevel();
                overAt = now;
            }
            if (lm->gameOver && !recorded) {
                results.push_back(Collect(*lm, now - matchStart));
                recorded = true;
                overAt = now;
            }
            if (recorded && now - overAt >= kRestartWait) {
                lm->NextLevel();
                overAt = now + 1000.0f;  // asked once
            }
            bot.BeforeFrame();
            engine.Step();
            if (LevelManager::INS.get() != lm.get()) break;
        }
        if (!recorded) {
            MatchResult r;
            r.winner = "none";
            results.push_back(r);
        }
        results.back().simulated = eng::Time::time() - sceneStart;
        if (options.progressBar) DrawProgress(std::cerr, m + 1, options.matches);
        if (m + 1 < options.matches && !LevelManager::INS) {
            if (error) *error = "the arena did not come back after match " + std::to_string(m + 1);
            eng::Input::Detach();
            return false;
        }
    }
    if (options.progressBar) std::cerr << "\n";
    SaveManager::SaveAll();
    eng::Input::Detach();
    return true;
}

std::string SimReportJson(const SimOptions& options, const std::vector<MatchResult>& results) {
    nlohmann::ordered_json j;
    j["seed"] = options.seed;
    nlohmann::ordered_json matches = nlohmann::ordered_json::array();
    int wins[3] = {0, 0, 0};
    double total = 0;
    for (const MatchResult& r : results) {
        nlohmann::ordered_json o;
        o["winner"] = r.winner;
        o["duration"] = std::round(static_cast<double>(r.duration) * 1000.0) / 1000.0;
        o["spawned"] = {{"allies", r.spawned[0]}, {"enemies", r.spawned[1]}};
        o["lost"] = {{"allies", r.lost[0]}, {"enemies", r.lost[1]}};
        o["nukes"] = {{"allies", r.nukes[0]}, {"enemies", r.nukes[1]}};
        o["rankAfter"] = r.rankAfter;
        o["xpAfter"] = r.xpAfter;
        matches.push_back(o);
        wins[r.winner == "allies" ? 0 : (r.winner == "enemies" ? 1 : 2)]++;
        total += r.duration;
    }
    j["matches"] = matches;
    j["summary"] = {{"matches", results.size()},
                    {"alliesWins", wins[0]},
                    {"enemiesWins", wins[1]},
                    {"withoutWinner", wins[2]},
                    {"meanDuration", results.empty() ? 0.0 : std::round(total / static_cast<double>(results.size()) * 1000.0) / 1000.0}};
    return j.dump(2) + "\n";
}

namespace {

const char* kUsage =
    "usage: buffarena sim [--seed S] [--matches N] [--rank R] [--player bot|idle]\n"
    "                     [--json FILE] [--data-dir DIR] [--max-seconds T] [--arena NAME]\n"
    "Plays whole matches headless (fixed 1/30 s steps), a bot player against the AI,\n"
    "and prints one line per match and a summary.\n"
    "  --seed S         random seed (default 1); the same seed gives the same matches\n"
    "  --matches N      matches to play, 1 or more (default 1)\n"
    "  --rank R         the player's rank at the start, 0 or more (default: as saved)\n"
    "  --player MODE    bot (default) or idle (nobody plays the player's side)\n"
    "  --json FILE      also write the report as JSON\n"
    "  --data-dir DIR   keep the profile in DIR (default: a fresh folder per run)\n"
    "  --max-seconds T  game seconds after which a match is called off (default 600)\n"
    "  --arena NAME     standard (default), or a stress arena such as units-500\n";

bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    try {
        std::size_t used = 0;
        long long v = std::stoll(s, &used);
        if (used != s.size() || v < lo || v > hi) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

int RunSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SimOptions o;
    o.progressBar = ::isatty(2) != 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        }
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--seed") {
            if (!value(v) || !ParseInt(v, 0, std::numeric_limits<long long>::max(), n)) {
                err << "sim: --seed needs a whole number of 0 or more\n" << kUsage;
                return 2;
            }
            o.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--matches") {
            if (!value(v) || !ParseInt(v, 1, 100000, n)) {
                err << "sim: --matches needs a whole number from 1 to 100000\n" << kUsage;
                return 2;
            }
            o.matches = static_cast<int>(n);
        } else if (a == "--rank") {
            if (!value(v) || !ParseInt(v, 0, 1000, n)) {
                err << "sim: --rank needs a whole number from 0 to 1000\n" << kUsage;
                return 2;
            }
            o.rank = static_cast<int>(n);
        } else if (a == "--player") {
            if (!value(v) || (v != "bot" && v != "idle")) {
                err << "sim: --player is bot or idle\n" << kUsage;
                return 2;
            }
            o.idlePlayer = v == "idle";
        } else if (a == "--json") {
            if (!value(o.jsonFile) || o.jsonFile.empty()) {
                err << "sim: --json needs a file name\n" << kUsage;
                return 2;
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) {
                err << "sim: --data-dir needs a folder\n" << kUsage;
                return 2;
            }
        } else if (a == "--max-seconds") {
            float t = 0;
            try {
                std::size_t used = 0;
                if (!value(v)) throw 0;
                t = std::stof(v, &used);
                if (used != v.size() || !(t > 0) || !std::isfinite(t)) throw 0;
            } catch (...) {
                err << "sim: --max-seconds needs a positive number of seconds\n" << kUsage;
                return 2;
            }
            o.maxSeconds = t;
        } else if (a == "--arena") {
            std::string why = "--arena needs a name";
            if (!value(o.arena) || !SelectArena(o.arena, &why)) {
                err << "sim: " << why << "\n" << kUsage;
                return 2;
            }
        } else {
            err << "sim: unknown argument '" << a << "'\n" << kUsage;
            return 2;
        }
    }

    eng::Log::SetEcho(eng::Log::Echo::Errors);
    std::vector<MatchResult> results;
    std::string error;
    if (!RunSimulation(o, results, &error)) {
        err << "sim: " << error << "\n";
        return 1;
    }
    int wins[3] = {0, 0, 0};
    for (std::size_t i = 0; i < results.size(); ++i) {
        out << MatchLine(static_cast<int>(i), results[i]) << "\n";
        wins[results[i].winner == "allies" ? 0 : (results[i].winner == "enemies" ? 1 : 2)]++;
    }
    out << "summary: " << results.size() << " matches, allies won " << wins[0] << ", enemies won " << wins[1];
    if (wins[2]) out << ", " << wins[2] << " without a winner";
    out << "\n";
    if (!o.jsonFile.empty()) {
        std::ofstream f(o.jsonFile, std::ios::binary | std::ios::trunc);
        f << SimReportJson(o, results);
        if (!f) {
            err << "sim: cannot write " << o.jsonFile << "\n";
            return 1;
        }
    }
    if (wins[2]) {
        err << "sim: " << wins[2] << " match(es) ended without a winner\n";
        return 1;
    }
    return 0;
}

}  // namespace ba
