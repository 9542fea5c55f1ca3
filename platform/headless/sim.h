#pragma once
// `buffarena sim`: whole matches headless, the bot player against the AI, at
// a fixed step of 1/30 s through the real scenes and the scene reload
// between matches. Exit codes: 0 done, 1 failed (a match without a winner,
// an unwritable report, a failed write of the data folder, a data folder
// that another game or tool is using).
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/player_policy.h"
#include "src/profile/game_settings.h"

namespace eng {
class TextMeasurer;
}  // namespace eng

namespace ba {

struct SimOptions {
    std::uint64_t seed = 1;
    int matches = 1;
    int rank = -1;  // -1: keep the profile's rank
    PlayerPolicy player = PlayerPolicy::Bot;
    // How the player's drag moves the buff area in this run (the bot plays
    // either); unset: as the data folder's settings say. Never stored.
    std::optional<ControlMode> control;
    std::string jsonFile;            // empty: no JSON report; "-": standard output
    std::string csvFile;             // empty: no CSV table, one row per match; "-": standard output
    std::string dataDir;             // empty: a fresh folder for this run
    float maxSeconds = 600.0f;       // game seconds a match may last before it is called off
    bool progressBar = false;        // draw a progress bar on the error stream
    std::string arena = "standard";  // one of ArenaNames()
    // For runs of the balance lab (the sim command leaves them as they are):
    std::string assetsDir;             // non-empty: the resources (a tuning variant) come from there
    int opponentRank = -1;             // >= 0: the opponent matchmaking finds has this rank instead of a drawn one
    bool skipLogin = false;            // the login screen hands over at once, as it does after a run's first match
    int stopAtRank = -1;               // >= 0: no further match once the profile holds this rank
    bool stopAtGameOver = false;       // the run ends at the last match's game over, without its game-over screen
    std::function<void()> afterMatch;  // called after each match's result (the lab's progress)
    bool digest = true;                // false: MatchResult::digest stays 0 (a run that keeps no replays)
    // Replays: with replaysDir, each match's replay is written there as
    // <replayName>-<match>.replay (default name: sim-<seed>); with replay,
    // the run plays the recorded input instead of the policy.
    std::string replaysDir, replayName;
    const struct ReplayFile* replay = nullptr;
    // The texts' measure in the run (null: the estimate a run without a font
    // uses); a replay of a window's run lays them out as the window did.
    const eng::TextMeasurer* textMeasurer = nullptr;
    // > 0: the player's own matches (PlayerReplayName, platform/boot): only
    // the newest this many replays stay in replaysDir, and a replay that
    // cannot be written is logged in one line while the run goes on.
    int keepReplays = 0;
};

struct MatchResult {
    std::string winner;  // "allies", "enemies" or "none" (called off)
    float duration = 0;  // game seconds from StartGame to GameOver
    int spawned[2] = {0, 0};
    int lost[2] = {0, 0};
    int nukes[2] = {0, 0};
    int rankBefore = 0;    // the player's rank when the match started
    int opponentRank = 0;  // the rank the AI played at
    int rankAfter = 0;
    float xpAfter = 0;
    float simulated = 0;  // game seconds the match's scene ran, screens included (not in the report)
    // Not in the report either: frames the match's scene ran, and a hash of
    // every unit's state (active, dead, position, health) after each of them,
    // so that two runs can be compared frame by frame.
    int frames = 0;
    std::uint64_t digest = 0;
};

// Plays the matches on options.arena; false (with the reason in error)
// when set-up fails, the arena is unknown, a replay cannot be written or the
// arena does not come back after a match (results then hold the matches
// played before). The progress bar, when asked for, is drawn on *progress (none when null).
bool RunSimulation(const SimOptions& options, std::vector<MatchResult>& results, std::ostream* progress,
                   std::string& error);
inline bool RunSimulation(const SimOptions& options, std::vector<MatchResult>& results, std::string& error) {
    return RunSimulation(options, results, nullptr, error);
}

// The JSON report: {"seed", "matches": [...], "summary": {...}}.
std::string SimReportJson(const SimOptions& options, const std::vector<MatchResult>& results);
// The CSV table: a header row, then one row per match.
std::string SimReportCsv(const std::vector<MatchResult>& results);

// The "sim" command: the reports' paths are checked before the first match,
// the match lines and the summary go to out (to err when a report takes
// standard output), messages and the progress bar to err.
int RunSimCommand(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ba
