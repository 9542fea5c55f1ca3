#pragma once
// The balance lab: many independent headless matches per cell (the player's
// rank and the policy that plays the player's side), optionally careers from
// a fresh profile and a second tuning folder to compare against.
//
// Every match is a fresh launch of the game in an engine of its own, with a
// seed derived from the run's seed, its cell and its index alone, and a data
// folder of its own: no match sees another's state, so the results are the
// same whichever executor plays them, on however many workers, in whatever
// order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/player_policy.h"
#include "platform/headless/sim.h"

namespace ba {

// The highest rank a career plays for, and the highest player rank of a cell.
inline constexpr int kLabTopRank = 5;  // Diamond

struct BalanceOptions {
    std::uint64_t seed = 1;
    int rankMin = 0, rankMax = kLabTopRank;  // the player's ranks, one cell row each
    int opponentRank = -1;                   // >= 0: every opponent has this rank; -1: matchmaking draws it
    std::vector<PlayerPolicy> policies{PlayerPolicy::Bot, PlayerPolicy::Idle, PlayerPolicy::BotNoNuke};
    int matches = 100;                         // per cell
    std::string arena = "standard";            // the arena every match plays on (one of ArenaNames())
    ControlMode control = ControlMode::Glide;  // how the player's drag moves the buff area
    std::string assetsDir;                     // tuning variant A; empty: the game's own resources
    std::string compareDir;                    // tuning variant B; empty: no comparison
    float maxSeconds = 600;                    // a match still running after this many game seconds is a draw
    int progression = 0;                       // careers per policy from a fresh profile; 0: none
    int progressionMax = 100;                  // matches a career may take to reach Diamond
    int jobs = 0;                              // workers; 0: one per core
    std::string jsonFile, csvFile, plotFile;   // empty: none; "-": standard output (JSON, CSV)
    bool progressBar = false;                  // a bar with an ETA on the error stream
    bool progressLines = false;                // plain progress lines on the error stream (no terminal needed)
    // This run plays shard shardIndex (0 to shardCount - 1) of the run's jobs;
    // "buffarena balance merge" puts the shards' JSON reports together.
    int shardIndex = 0, shardCount = 1;
    std::string resumeFile;  // a JSON report of this run, perhaps partial: its matches are not played again
    // Replays of the matches of these cells (rank -1: every cell) go into replaysDir.
    struct ReplayCell {
        int rank = -1;
        PlayerPolicy policy = PlayerPolicy::Bot;
    };
    std::string replaysDir;
    std::vector<ReplayCell> replayCells;
};

// Jobs of a run are dealt to shards in turn (job k of PlanJobs to shard
// k mod count), so every shard gets its share of careers and of each cell.
inline bool InShard(std::size_t job, int shardIndex, int shardCount) {
    return shardCount <= 1 || job % static_cast<std::size_t>(shardCount) == static_cast<std::size_t>(shardIndex);
}

// One unit of work: a single match of a cell, or a whole career.
struct LabJob {
    enum class Kind { Match, Career };
    Kind kind = Kind::Match;
    int variant = 0;  // 0: assetsDir (A), 1: compareDir (B)
    int rank = 0;     // the player's rank at the start (careers: 0)
    PlayerPolicy policy = PlayerPolicy::Bot;
    int index = 0;  // the match's index in its cell, or the career's among its policy's
    std::uint64_t seed = 0;
};

struct JobOutcome {
    std::vector<MatchResult> matches;  // one for a match; a career's, in order
    std::string error;                 // the game could not be started (nothing was played)
    bool abandoned = false;            // the run was stopped before this job was played
};

// The seed of one job: a mix of the run's seed and what names the job (its
// kind, rank, fixed opponent, policy and index), not its variant, so that A
// and B play the same seeds and a cell keeps its seeds when other cells or
// policies are added to the run.
std::uint64_t JobSeed(std::uint64_t runSeed, const LabJob& job, int opponentRank);

// Every job of a run: the careers of A and of B first (the long jobs, so
// that no worker is left with one at the end), then the cells of variant A
// (rank by rank, each policy in the order given, each match), then B's.
// Cells and careers are reported in this order.
std::vector<LabJob> PlanJobs(const BalanceOptions& options);

// Plays one job in a fresh game on the calling thread; afterMatch (when set)
// is called on that thread at the end of each of its matches. Lengths come
// back in whole milliseconds, as the reports write them, so that a report
// read back (merge, --resume) gives the very same results.
JobOutcome PlayJob(const BalanceOptions& options, const LabJob& job, const std::function<void()>& afterMatch = {});

// Whether the game can start from a tuning folder on the arena; false with
// the reason in error when it cannot (an unknown arena there, or the first
// error it logged while building its scenes). Empty dir: the game's own.
bool CheckAssets(const std::string& dir, const std::string& arena, std::string& error);

}  // namespace ba
