#pragma once
// What the balance lab's tables, files and plot say about its matches: per
// cell, per career set, and the differences between two tuning variants.
#include <array>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/balance_lab.h"
#include "platform/headless/balance_stats.h"

namespace ba {

// One match of a cell, with what names it.
struct LabMatch {
    int index = 0;
    std::uint64_t seed = 0;
    MatchResult result;
};

struct CellSummary {
    int matches = 0, wins = 0, losses = 0, draws = 0;  // a draw: still running at --max-seconds
    double winRate = 0;                                // wins / matches
    stats::Interval winInterval;                       // 95 %
    // Game seconds of the matches that ended with a winner.
    double medianSeconds = 0, p10Seconds = 0, p90Seconds = 0;
    // Means per match, [0] the player's side, [1] the AI's.
    std::array<double, 2> nukes{}, spawned{}, lost{};
    double opponentRank = 0;  // mean rank the AI played at
};

struct LabCell {
    int variant = 0;
    int rank = 0;
    PlayerPolicy policy = PlayerPolicy::Bot;
    std::vector<LabMatch> matches;  // by index
    CellSummary summary;
};

struct LabCareer {
    int variant = 0;
    PlayerPolicy policy = PlayerPolicy::Bot;
    int index = 0;
    std::uint64_t seed = 0;
    std::vector<MatchResult> matches;  // until Diamond or the cap
};

// How many matches a policy's careers needed to reach one rank.
struct RankReach {
    int rank = 0;
    int reached = 0, careers = 0;  // careers that got there, of all
    double median = 0;             // matches, over those that got there
    int fewest = 0, most = 0;      // the range, over those that got there
};

// The rank held after each match played, over a policy's careers: the
// median and the 10th and 90th percentiles after match k (index k - 1). A
// career that reached Diamond holds it for the rest of the curve.
struct ProgressionCurve {
    std::vector<double> median, p10, p90;
};

struct ProgressionSummary {
    int variant = 0;
    PlayerPolicy policy = PlayerPolicy::Bot;
    std::vector<RankReach> ranks;  // ranks 1 to Diamond
    ProgressionCurve curve;
};

// The tests of one comparison, in this order.
enum ComparisonTest {
    kWinRateTest,
    kSecondsTest,
    kNukesYouTest,
    kNukesAiTest,
    kLostYouTest,
    kLostAiTest,
    kComparisonTests
};

// One cell of A against the same cell of B: B minus A, and the paired tests
// over the seeds both played (McNemar for the win rate, Wilcoxon
// signed-rank for the lengths, paired t for the means). A difference is
// significant when its p-value, adjusted by Holm over every test of the
// run, is below stats::kSignificance.
struct CellComparison {
    int rank = 0;
    PlayerPolicy policy = PlayerPolicy::Bot;
    std::size_t a = 0, b = 0;  // the two cells' places in LabResults::cells
    double winRate = 0, medianSeconds = 0;
    std::array<double, 2> nukes{}, lost{};
    int pairs = 0;             // seeds played in both cells
    int onlyA = 0, onlyB = 0;  // pairs that only A, only B won
    int decidedPairs = 0;      // pairs with a winner in both (the lengths' test)
    double pWinRate = 1, pSeconds = 1;
    std::array<double, 2> pNukes{1, 1}, pLost{1, 1};
    std::array<double, kComparisonTests> pAdjusted{1, 1, 1, 1, 1, 1};
    // 95 % intervals of the paired differences, for the plot: B's win rate
    // minus A's, and the mean length difference over the decided pairs.
    stats::Interval winRateInterval;
    double meanSeconds = 0;
    stats::Interval meanSecondsInterval;

    std::array<double, kComparisonTests> RawP() const {
        return {pWinRate, pSeconds, pNukes[0], pNukes[1], pLost[0], pLost[1]};
    }
    bool Significant(ComparisonTest test) const { return pAdjusted[test] < stats::kSignificance; }
};

struct LabResults {
    nlohmann::ordered_json fingerprint;  // LabFingerprint of the run (null: none taken)
    // Jobs of this run (its shard's, when sharded) and those with a result;
    // fewer done than planned when the run was stopped.
    std::size_t jobsPlanned = 0, jobsDone = 0;
    bool partial = false;
    std::vector<LabCell> cells;  // in report order (PlanJobs)
    std::vector<LabCareer> careers;
    std::vector<ProgressionSummary> progression;
    std::vector<CellComparison> comparison;  // empty without a B variant
    std::vector<std::string> errors;         // jobs that could not be played
    int matchesPlayed = 0;
    int matchesThisRun = 0;  // of those, played by this process (not taken from a report)
    double gameSeconds = 0;  // every match's scene time, screens included
};

CellSummary Summarize(std::span<const LabMatch> matches);
ProgressionSummary SummarizeCareers(std::span<const LabCareer> careers);
// B minus A, tested pair by pair (the places and adjusted p-values are left
// for the caller).
CellComparison Compare(const LabCell& a, const LabCell& b);
// Holm's adjustment over every test of every comparison, into pAdjusted.
void AdjustForManyTests(std::vector<CellComparison>& comparisons);

// Gathers the outcomes of PlanJobs(options) (in that order) into cells,
// careers and their summaries.
LabResults Gather(const BalanceOptions& options, const std::vector<LabJob>& jobs,
                  const std::vector<JobOutcome>& outcomes);

}  // namespace ba
