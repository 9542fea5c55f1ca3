/*
 * Checks the balance lab from plan to report: how a run splits into seeded jobs, how played
 * matches become cell summaries, career curves and an A/B comparison, and what whole runs print
 * and write. The plan and summary tests build options and results by hand and pass them to
 * PlanJobs, Summarize, SummarizeCareers and Gather, so the expected figures can be worked out on
 * paper. The BalanceLabRun tests go through RunBalanceCommand instead, with a scratch folder for
 * tuning copies and output files. Where a run must stop before playing, they pass an executor that
 * only counts the jobs handed to it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/headless/balance_command.h"
#include "platform/headless/balance_report.h"
#include "src/profile/player_stats.h"
#include "tests/common/scratch_folders.h"

namespace ba::test {
namespace {

namespace fs = std::filesystem;

// A match of a cell as the summaries see it.
LabMatch Played(const char* winner, float seconds, int nukesYou = 0, int nukesAi = 0, int opponentRank = 0) {
    // Index 0 is the player's side and 1 the opponent's. The unit counts are the same in every
    // match, so a mean over any number of them must come out as exactly these values.
    LabMatch m;
    m.result.winner = winner;
    m.result.duration = seconds;
    m.result.nukes[0] = nukesYou;
    m.result.nukes[1] = nukesAi;
    m.result.spawned[0] = 50;
    m.result.spawned[1] = 40;
    m.result.lost[0] = 20;
    m.result.lost[1] = 30;
    m.result.opponentRank = opponentRank;
    return m;
}

// Descriptors open in this process, read from Linux's /proc/self/fd. The iterator's own descriptor
// is counted too, so only the difference between two calls means something.
std::size_t OpenFiles() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// Whether a line of text begins with these words, separated by any spaces.
bool HasRowStartingWith(const std::string& text, const std::vector<std::string>& words) {
    // Words are compared whole, so "2" does not match a cell that reads "20". A line with fewer
    // words than asked for fails, and a word that itself contains a space can never match.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        bool all = true;
        for (const std::string& w : words) {
            std::string got;
            all = all && (in >> got) && got == w;
        }
        if (all) return true;
    }
    return false;
}

// A career told by the rank held after each match, in order. Each match is a win even where the
// rank stays or is 0, and rankBefore keeps its default, so expectations built on this may depend
// on rankAfter alone.
LabCareer Career(const std::vector<int>& ranksAfter) {
    LabCareer c;
    for (int r : ranksAfter) {
        MatchResult m;
        m.winner = "allies";
        m.rankAfter = r;
        c.matches.push_back(m);
    }
    return c;
}

// The plan has 32 jobs: careers of A at 0-3 and of B at 4-7, then matches of A at 8-19 and of B at
// 20-31. Within A's matches, rank 1 has bot at 8-10 and idle at 11-13, and rank 2 follows in the
// same order. The fixed offsets below, 4 between career twins and 12 between match twins, rest on
// this layout.
TEST(BalancePlan, EveryJobHasASeedNamedByItsCellAndIndexAlone) {
    BalanceOptions o;
    o.rankMin = 1;
    o.rankMax = 2;
    o.policies = {PlayerPolicy::Bot, PlayerPolicy::Idle};
    o.matches = 3;
    o.compareDir = "b";
    o.progression = 2;
    const std::vector<LabJob> jobs = PlanJobs(o);
    ASSERT_EQ(jobs.size(), 2u * 2 * 2 + 2u * 2 * 2 * 3) << "careers of A and B, then the cells of A and B";
    EXPECT_EQ(jobs[0].kind, LabJob::Kind::Career) << "the long jobs first";
    EXPECT_EQ(jobs[4].variant, 1);
    const std::size_t cells = 8;
    EXPECT_EQ(jobs[cells].kind, LabJob::Kind::Match);
    EXPECT_EQ(jobs[cells].rank, 1);
    EXPECT_EQ(jobs[cells + 3].policy, PlayerPolicy::Idle) << "rank by rank, each policy, each match";
    EXPECT_EQ(jobs[cells + 12].variant, 1);

    // The paired tests of a comparison need match i of A and match i of B to share a seed, while
    // matches within A must differ or they would count the same game twice.
    std::set<std::uint64_t> seedsOfA;
    for (std::size_t i = cells; i < cells + 12; ++i) {
        seedsOfA.insert(jobs[i].seed);
        EXPECT_EQ(jobs[i].seed, jobs[i + 12].seed) << "B plays A's seeds";
    }
    EXPECT_EQ(seedsOfA.size(), 12u) << "no two matches of a run share a seed";
    EXPECT_NE(jobs[0].seed, jobs[cells].seed);
    EXPECT_NE(jobs[0].seed, jobs[1].seed);
    EXPECT_EQ(jobs[0].seed, jobs[4].seed) << "a career of B plays its A twin's seed";

    // A cell keeps its seeds when the run around it changes.
    BalanceOptions other = o;
    // The smaller plan drops bot and B and plays five matches a cell, so every job moves: idle's
    // two careers take 0 and 1, and rank 1 idle starts at 2. Equal seeds here show that neither a
    // job's position nor the number of matches goes into the seed.
    other.policies = {PlayerPolicy::Idle};
    other.matches = 5;
    other.compareDir.clear();
    const std::vector<LabJob> alone = PlanJobs(other);
    EXPECT_EQ(alone[2].seed, jobs[cells + 3].seed) << "rank 1, idle, match 0 (after idle's two careers)";
    // Index 4 is idle's match 2, which sits at 8 + 5 = 13 in the larger plan.
    EXPECT_EQ(alone[4].seed, jobs[cells + 5].seed);
    other.seed = 2;
    EXPECT_NE(PlanJobs(other)[2].seed, jobs[cells + 3].seed) << "another run seed, other matches";
    // The run seed goes back first, so that the fixed opponent is the only thing left that can
    // change the seed.
    other.seed = o.seed;
    other.opponentRank = 3;
    EXPECT_NE(PlanJobs(other)[2].seed, jobs[cells + 3].seed) << "a fixed opponent makes another cell";
}

TEST(BalanceSummary, ACellCountsDrawsApartAndTimesOnlyDecidedMatches) {
    // Two wins, one loss and one draw. The draw has a length far from the others and no nukes, so
    // each figure below shows whether it was counted.
    const std::vector<LabMatch> matches{Played("allies", 100, 2, 1, 1), Played("enemies", 60, 0, 3, 2),
                                        Played("allies", 140, 4, 2, 1), Played("none", 600, 0, 0, 0)};
    const CellSummary s = Summarize(matches);
    EXPECT_EQ(s.matches, 4);
    EXPECT_EQ(s.wins, 2);
    EXPECT_EQ(s.losses, 1);
    EXPECT_EQ(s.draws, 1);
    EXPECT_DOUBLE_EQ(s.winRate, 0.5) << "a draw is not a win";
    // The interval is over all four matches, so the draw widens the sample without adding a win.
    EXPECT_DOUBLE_EQ(s.winInterval.lo, stats::Wilson(2, 4).lo);
    EXPECT_DOUBLE_EQ(s.medianSeconds, 100) << "the draw's 600 s is not a length";
    // Percentiles interpolate between the sorted decided lengths 60, 100 and 140: the 10th lies
    // 0.2 steps in, 60 + 0.2 * 40 = 68, and the 90th 1.8 steps in, 100 + 0.8 * 40 = 132.
    EXPECT_DOUBLE_EQ(s.p10Seconds, 68);
    EXPECT_DOUBLE_EQ(s.p90Seconds, 132);
    // Means other than time include the draw: (2 + 0 + 4 + 0) / 4 = 1.5, where the decided matches
    // alone would give 2. The mean opponent rank is likewise (1 + 2 + 1 + 0) / 4 = 1.
    EXPECT_DOUBLE_EQ(s.nukes[0], 1.5);
    EXPECT_DOUBLE_EQ(s.nukes[1], 1.5);
    EXPECT_DOUBLE_EQ(s.spawned[0], 50);
    EXPECT_DOUBLE_EQ(s.lost[1], 30);
    EXPECT_DOUBLE_EQ(s.opponentRank, 1);
}

TEST(BalanceSummary, CareersGiveMatchesToEachRankAndACurveThatHoldsDiamond) {
    // The first career reaches rank 5 after six matches and the third after five. The second stops
    // at rank 2 after four, so it counts for the low ranks but not for the high ones.
    const std::vector<LabCareer> careers{Career({1, 1, 2, 3, 4, 5}), Career({0, 1, 1, 2}), Career({1, 2, 3, 4, 5})};
    const ProgressionSummary p = SummarizeCareers(careers);
    ASSERT_EQ(p.ranks.size(), 5u);
    EXPECT_EQ(p.ranks[0].rank, 1);
    EXPECT_EQ(p.ranks[0].reached, 3);
    // Rank 1 comes after 1, 2 and 1 matches, so the median is 1, the fewest 1 and the most 2.
    // Entry i of ranks is rank i + 1, since rank 0 is where a career starts.
    EXPECT_DOUBLE_EQ(p.ranks[0].median, 1);
    EXPECT_EQ(p.ranks[0].fewest, 1);
    EXPECT_EQ(p.ranks[0].most, 2);
    EXPECT_EQ(p.ranks[1].reached, 3);
    EXPECT_DOUBLE_EQ(p.ranks[1].median, 3) << "silver after 3, 4 and 2 matches";
    EXPECT_EQ(p.ranks[4].reached, 2) << "the second career stopped short";
    EXPECT_EQ(p.ranks[4].careers, 3);
    // Only careers that got there enter the median: 6 and 5 give 5.5, while careers still says 3.
    EXPECT_DOUBLE_EQ(p.ranks[4].median, 5.5);
    EXPECT_EQ(p.ranks[4].fewest, 5);
    EXPECT_EQ(p.ranks[4].most, 6);

    // The curve is as long as the longest career, with one point for each match played.
    ASSERT_EQ(p.curve.median.size(), 6u);
    EXPECT_DOUBLE_EQ(p.curve.median[0], 1);
    EXPECT_DOUBLE_EQ(p.curve.median[3], 3) << "after match 4: 3, 2 and 4";
    EXPECT_DOUBLE_EQ(p.curve.median[4], 4.5) << "the cut-short career leaves the curve; 4 and 5 stay";
    EXPECT_DOUBLE_EQ(p.curve.median[5], 5) << "the career at diamond keeps it";
    // After the first match the ranks are 1, 0 and 1; sorted as 0, 1, 1, the 10th percentile lies
    // 0.2 of the way from 0 to 1.
    EXPECT_DOUBLE_EQ(p.curve.p10[0], 0.2);
}

TEST(BalanceSummary, AComparisonIsBMinusAAndMarksOnlyWhatChanceCannotExplain) {
    BalanceOptions o;
    // With a single rank there is one comparison per policy, in the order of the policies, which
    // is what lets the test take bot at 0 and idle at 1.
    o.rankMin = o.rankMax = 2;
    o.policies = {PlayerPolicy::Bot, PlayerPolicy::Idle};
    o.matches = 40;
    o.compareDir = "b";
    std::vector<LabJob> jobs = PlanJobs(o);
    std::vector<JobOutcome> outcomes;
    for (const LabJob& job : jobs) {
        // bot: A wins 10 of 40, B 30 of 40; idle: A and B win 20 of 40.
        const bool won = job.policy == PlayerPolicy::Bot ? job.index < (job.variant == 0 ? 10 : 30) : job.index < 20;
        // The length depends on the index alone, so both matches of a pair last equally long and
        // any difference in time has to be 0.
        MatchResult r = Played(won ? "allies" : "enemies", 100.0f + static_cast<float>(job.index)).result;
        r.rankBefore = job.rank;
        // Outcomes are pushed in the order of the jobs, because Gather gets the two lists side by
        // side and an outcome carries no job of its own.
        outcomes.push_back({{r}, ""});
    }
    const LabResults results = Gather(o, jobs, outcomes);
    ASSERT_EQ(results.cells.size(), 4u);
    ASSERT_EQ(results.comparison.size(), 2u);
    const CellComparison& bot = results.comparison[0];
    const CellComparison& idle = results.comparison[1];
    EXPECT_EQ(bot.policy, PlayerPolicy::Bot);
    EXPECT_DOUBLE_EQ(bot.winRate, 0.5);
    // B alone wins indices 10 to 29 and A alone wins none, so all 20 discordant pairs point one
    // way: 2 / 2^20, about 0.000002.
    EXPECT_LT(bot.pWinRate, stats::kSignificance);
    EXPECT_DOUBLE_EQ(idle.winRate, 0);
    EXPECT_DOUBLE_EQ(idle.pWinRate, 1);
    EXPECT_DOUBLE_EQ(idle.medianSeconds, 0);
    const std::string table = ComparisonTable(o, results);
    EXPECT_NE(table.find("+50.0 pts *"), std::string::npos) << table;
    // The blank after "pts" matters: it shows that idle's zero difference carries no star.
    EXPECT_NE(table.find(" 0.0 pts "), std::string::npos) << table;
    // Two policies, two variants and 40 matches each.
    EXPECT_EQ(results.matchesPlayed, 160);
}

// Follows one cell through pairing, the exact test, the adjustment for several tests, the printed
// table and the JSON report. The win rates differ too little for an unpaired test, yet clearly
// once the matches are paired by seed.
TEST(BalanceSummary, PairedTestsFindWhatTheSameSeedsShowAndHolmKeepsChanceOut) {
    BalanceOptions o;
    o.rankMin = o.rankMax = 1;
    o.policies = {PlayerPolicy::NukeOnly};
    o.matches = 100;
    o.compareDir = "b";
    const std::vector<LabJob> jobs = PlanJobs(o);
    std::vector<JobOutcome> outcomes;
    for (const LabJob& job : jobs) {
        // A wins seeds 0-49, B the same but 40-49: 10 pairs only A won, none only B.
        const bool won = job.index < (job.variant == 0 ? 50 : 40);
        // Lengths vary from 90 to 96 seconds but are equal within a pair, so the test on time must
        // find nothing.
        MatchResult r = Played(won ? "allies" : "enemies", 90.0f + static_cast<float>(job.index % 7)).result;
        // B loses 2 units more in every pair, give or take one.
        r.lost[0] = 20 + job.index % 5 + (job.variant == 1 ? 2 + job.index % 3 - 1 : 0);
        outcomes.push_back({{r}, ""});
    }
    const LabResults results = Gather(o, jobs, outcomes);
    ASSERT_EQ(results.comparison.size(), 1u);
    const CellComparison& c = results.comparison[0];
    EXPECT_EQ(c.pairs, 100);
    EXPECT_EQ(c.onlyA, 10);
    EXPECT_EQ(c.onlyB, 0);
    // Pooled rate 0.45 gives a standard error near 0.070 and z near 1.42, so p is about 0.16.
    EXPECT_GT(stats::TwoProportionP(50, 100, 40, 100), 0.1) << "as independent samples: nothing to see";
    EXPECT_NEAR(c.pWinRate, 2.0 / 1024, 1e-12) << "McNemar exact: 10 of 10 discordant pairs one way";
    // Losses must have the smaller p-value, or the factor of 5 expected next would be wrong. B
    // loses 1, 2 or 3 units more in each pair, so all 100 differences have the same sign.
    ASSERT_LT(c.pLost[0], c.pWinRate);
    EXPECT_NEAR(c.pAdjusted[kWinRateTest], 5 * 2.0 / 1024, 1e-12)
        << "Holm: the second smallest of six p-values, times 5";
    EXPECT_TRUE(c.Significant(kWinRateTest));
    EXPECT_TRUE(c.Significant(kLostYouTest));
    EXPECT_DOUBLE_EQ(c.pSeconds, 1) << "the same lengths in every pair";
    EXPECT_FALSE(c.Significant(kSecondsTest));
    // Holm multiplies by at least 1, so an adjusted value below its raw one would mean that the
    // two arrays are out of step.
    for (int t = 0; t < kComparisonTests; ++t) EXPECT_GE(c.pAdjusted[t], c.RawP()[t]) << t;

    const std::string table = ComparisonTable(o, results);
    EXPECT_NE(table.find("-10.0 pts *"), std::string::npos) << table;
    EXPECT_NE(table.find("Holm's adjustment over all 6 tests"), std::string::npos) << table;
    EXPECT_NE(table.find("Note: 2 of the 2 significant differences are in one cell (BRONZE nuke-only)"),
              std::string::npos)
        << table;
    const auto report = nlohmann::json::parse(LabReportJson(o, results));
    const auto& win = report["comparison"][0]["winRate"];
    EXPECT_EQ(win["test"], "McNemar exact");
    // The report rounds to six decimals: 2 / 1024 = 0.001953125 and five times that is
    // 0.009765625. The raw value is compared exactly here, so a change of rounding breaks this
    // test.
    EXPECT_DOUBLE_EQ(win["p"].get<double>(), 0.001953);
    EXPECT_DOUBLE_EQ(win["pAdjusted"].get<double>(), 0.009766);
    EXPECT_EQ(win["significant"], true);
    EXPECT_EQ(report["comparisonTests"]["adjustment"], "Holm, over every test of the run");
}

// Whole runs of the lab on the real game, small enough for a unit test.
class BalanceLabRun : public ::testing::Test {
protected:
    ba_test::ScratchFolder folder_{"ba-balance"};
    // Refers into folder_, so it has to stay declared after it: members are initialised in the
    // order of declaration.
    const fs::path& dir = folder_.path;
    // Two policies over two ranks, two matches a cell and one short career each.
    static BalanceOptions SmallRun(std::uint64_t seed, int rankMin, int rankMax) {
        // At most 12 matches: two ranks, two policies and two matches make 8, and each policy's
        // one career adds no more than 2.
        BalanceOptions o;
        o.seed = seed;
        o.rankMin = rankMin;
        o.rankMax = rankMax;
        o.policies = {PlayerPolicy::Bot, PlayerPolicy::Idle};
        o.matches = 2;
        o.progression = 1;
        o.progressionMax = 2;
        return o;
    }
    // A tuning folder: the game's own with one file replaced.
    fs::path Tuning(const std::string& name, const std::string& file, const std::string& text) {
        // The copy is recursive to bring the arenas folder along. Each name can be used once per
        // test, as fs::copy throws on files that already exist.
        fs::path t = dir / name;
        fs::copy(fs::path(BA_SOURCE_DIR) / "assets", t, fs::copy_options::recursive);
        // Opening truncates the copied file, and the temporary stream closes at the end of the
        // statement, so the text is on disk before the lab reads it.
        std::ofstream(t / file) << text;
        return t;
    }
    // The exit code with both streams. Tests below expect 0 for a finished run, 1 for an output
    // that cannot be written and 2 for unusable tuning.
    struct Ran {
        int code;
        std::string out, err;
    };
    // Without an executor the command plays real matches on o.jobs workers; with one, the jobs go
    // to it.
    Ran Run(const BalanceOptions& o, LabExecutor* executor = nullptr) {
        std::ostringstream out, err;
        const int code = RunBalanceCommand(o, out, err, nullptr, executor);
        return {code, out.str(), err.str()};
    }
};

// Counts what it is given and plays nothing.
class NoMatches final : public LabExecutor {
public:
    std::vector<JobOutcome> Run(const std::vector<LabJob>& jobs, const PlayFn&, const ProgressFn&) override {
        asked += static_cast<int>(jobs.size());
        // One blank outcome per job keeps the two lists equally long, as a caller that matches
        // them by position expects.
        return std::vector<JobOutcome>(jobs.size());
    }
    int workers() const override { return 1; }
    int asked = 0;
};

TEST_F(BalanceLabRun, TablesAndReportsOfASmallFixedRunAgreeWithItsMatches) {
    BalanceOptions o = SmallRun(5, 0, 1);
    o.jobs = 1;
    o.jsonFile = (dir / "lab.json").string();
    o.csvFile = (dir / "lab.csv").string();
    // Taken before the run so that the count afterwards must be equal; a descriptor left behind
    // per match would add up over a long run.
    const std::size_t filesOpen = OpenFiles();
    const Ran ran = Run(o);
    ASSERT_EQ(ran.code, 0) << ran.err;
    EXPECT_EQ(OpenFiles(), filesOpen) << "no match keeps a file of its folder open";
    EXPECT_NE(ran.err.find("matches in "), std::string::npos) << "the speed, at the end: " << ran.err;
    EXPECT_NE(ran.err.find("real-time factor"), std::string::npos) << ran.err;

    const auto report = nlohmann::json::parse(ba_test::ReadText(dir / "lab.json"));
    ASSERT_EQ(report["cells"].size(), 4u);
    int rows = 0;
    for (const auto& cell : report["cells"]) {
        SCOPED_TRACE(cell["policy"].get<std::string>() + " at " + std::to_string(cell["rank"].get<int>()));
        ASSERT_EQ(cell["matches"].size(), 2u);
        int wins = 0, draws = 0;
        for (const auto& m : cell["matches"]) {
            EXPECT_EQ(m["rankBefore"], cell["rank"]) << "each match starts at its cell's rank";
            // The comparison adds 1 when true. Winners are recounted from the single matches, so
            // the summary and the printed row are checked against the raw results and not against
            // each other.
            wins += m["winner"] == "allies";
            draws += m["winner"] == "none";
            EXPECT_GT(m["duration"].get<double>(), 10.0);
            if (cell["rank"] == 0) {
                EXPECT_EQ(m["opponentRank"], 0) << "matchmaking meets an unranked player with one";
            }
            if (cell["policy"] == "idle") { EXPECT_EQ(m["nukes"]["allies"], 0) << "idle never touches the screen"; }
            ++rows;
        }
        EXPECT_EQ(cell["summary"]["wins"], wins);
        EXPECT_EQ(cell["summary"]["draws"], draws);
        EXPECT_DOUBLE_EQ(cell["summary"]["winRate"].get<double>(), wins / 2.0);
        // The table's row says the same: rank, policy, matches, won.
        const std::vector<std::string> row{RankDisplayName(cell["rank"].get<int>()), cell["policy"].get<std::string>(),
                                           "2", std::to_string(wins)};
        EXPECT_TRUE(HasRowStartingWith(ran.out, row)) << ran.out;
    }
    ASSERT_EQ(report["progression"].size(), 2u) << "one career set per policy";
    const auto& career = report["progression"][0]["careers"][0]["matches"];
    ASSERT_GE(career.size(), 1u);
    ASSERT_LE(career.size(), 2u) << "cut short at --progression-max";
    EXPECT_EQ(career[0]["rankBefore"], 0) << "a career starts from a fresh profile";
    for (std::size_t k = 1; k < career.size(); ++k)
        EXPECT_EQ(career[k]["rankBefore"], career[k - 1]["rankAfter"]) << "the profile carries from match to match";

    const std::string csv = ba_test::ReadText(dir / "lab.csv");
    // One header line, one row per cell match and one per career match: with both careers at their
    // limit of two, 1 + 8 + 4 = 13. The count holds only while no field contains a line break.
    std::size_t lines = 0;
    for (char ch : csv) lines += ch == '\n';
    std::size_t careerRows = 0;
    for (const auto& p : report["progression"]) careerRows += p["careers"][0]["matches"].size();
    EXPECT_EQ(lines, 1 + static_cast<std::size_t>(rows) + careerRows) << csv;
    // Searching backwards from position 0 can match only at the start, so this tests the header as
    // a prefix and leaves room for more columns after duration.
    EXPECT_EQ(csv.rfind("kind,variant,policy,rank,opponent_rank,index,match,seed,winner,duration,", 0), 0u);
    EXPECT_NE(ran.out.find("Progression: 1 careers per policy"), std::string::npos) << ran.out;
}

// Results must not depend on which worker finishes first. The printed tables must match as well,
// so the number of workers and the output file names, which differ between the runs, may not
// appear on standard output; the worker count goes to the error stream.
TEST_F(BalanceLabRun, OneWorkerAndEightGiveTheSameBytes) {
    BalanceOptions o = SmallRun(11, 1, 2);
    std::string reports[2][2], tables[2];
    for (int run = 0; run < 2; ++run) {
        o.jobs = run == 0 ? 1 : 8;
        o.jsonFile = (dir / ("lab" + std::to_string(o.jobs) + ".json")).string();
        o.csvFile = (dir / ("lab" + std::to_string(o.jobs) + ".csv")).string();
        const Ran ran = Run(o);
        ASSERT_EQ(ran.code, 0) << ran.err;
        EXPECT_NE(ran.err.find(run == 0 ? "on 1 worker" : "on 8 workers"), std::string::npos) << ran.err;
        reports[run][0] = ba_test::ReadText(o.jsonFile);
        reports[run][1] = ba_test::ReadText(o.csvFile);
        tables[run] = ran.out;
    }
    EXPECT_EQ(reports[0][0], reports[1][0]) << "the JSON report";
    EXPECT_EQ(reports[0][1], reports[1][1]) << "the CSV table";
    EXPECT_EQ(tables[0], tables[1]);
    const auto report = nlohmann::json::parse(reports[0][0]);
    // If the matches within a cell were copies of each other, four cells could give at most four
    // lengths, so a fifth proves that some cell holds different matches. Without this, equal
    // reports could come from a lab that repeats one game.
    std::set<double> lengths;
    for (const auto& cell : report["cells"])
        for (const auto& m : cell["matches"]) lengths.insert(m["duration"].get<double>());
    EXPECT_GT(lengths.size(), 4u) << "the matches differ from one another: each has its own seed";
}

TEST_F(BalanceLabRun, AMatchStillRunningAtTheLimitIsADrawAndTheRunGoesOn) {
    BalanceOptions o;
    o.rankMin = o.rankMax = 2;
    o.policies = {PlayerPolicy::Idle};
    o.matches = 2;
    // Four game seconds leave no time for a decision, so both matches hit the limit.
    o.maxSeconds = 4;
    o.jobs = 1;
    o.jsonFile = (dir / "draws.json").string();
    const Ran ran = Run(o);
    EXPECT_EQ(ran.code, 0) << "draws are results, not failures: " << ran.err;
    EXPECT_NE(ran.out.find("2 match(es) still running after 4 game seconds counted as draws"), std::string::npos)
        << ran.out;
    const auto report = nlohmann::json::parse(ba_test::ReadText(dir / "draws.json"));
    EXPECT_EQ(report["cells"][0]["summary"]["draws"], 2);
    EXPECT_EQ(report["cells"][0]["summary"]["winRate"], 0);
    for (const auto& m : report["cells"][0]["matches"]) EXPECT_EQ(m["winner"], "none");
}

TEST_F(BalanceLabRun, ATuningFolderTheGameCannotStartFromStopsTheRunBeforeAnyMatch) {
    // A run with one bad input: A's folder, B's folder, a text the error must contain, and the
    // arena, which only the last case changes.
    struct Case {
        std::string assets, compare, says;
        std::string arena = "standard";
    };
    // Cut off in the middle of an array, so it does not parse.
    const fs::path broken = Tuning("broken", "RankProgress.json", "{\"progressionByRank\": [1,");
    // Valid JSON, but an array with nothing in it, so the failure comes from the content and not
    // from parsing.
    const fs::path noArena = Tuning("no-arena", "arena.json", "[]");
    // Writes the file back with its own text, so the copy is unchanged until the arenas folder is
    // removed. The folder then lacks only the named arenas.
    const fs::path noStress = Tuning("no-stress", "RankProgress.json",
                                     ba_test::ReadText(fs::path(BA_SOURCE_DIR) / "assets" / "RankProgress.json"));
    fs::remove_all(noStress / "arenas");
    // The first two cases put the bad folder on A's side and the last two on B's, so the check has
    // to cover both before a job is handed out.
    const Case cases[] = {
        {(dir / "missing").string(), "", "missing is not a folder"},
        {broken.string(), "", "RankProgress.json"},
        {"", noArena.string(), "the tuning in " + noArena.string() + " cannot be used"},
        {"", noStress.string(), "unknown arena \"units-50\"", "units-50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        BalanceOptions o;
        o.assetsDir = c.assets;
        o.compareDir = c.compare;
        o.arena = c.arena;
        o.matches = 1;
        o.jsonFile = (dir / "never.json").string();
        NoMatches executor;
        const Ran ran = Run(o, &executor);
        EXPECT_EQ(ran.code, 2);
        EXPECT_NE(ran.err.find(c.says), std::string::npos) << ran.err;
        EXPECT_EQ(executor.asked, 0) << "no match was handed out";
        // The failed run leaves neither a partial table nor a report file behind, so a script
        // cannot take it for a result.
        EXPECT_EQ(ran.out, "");
        EXPECT_FALSE(fs::exists(dir / "never.json"));
    }
}

TEST_F(BalanceLabRun, AnOutputThatCannotBeWrittenFailsBeforeAnyMatch) {
    for (int which = 0; which < 3; ++which) {
        BalanceOptions o;
        // Its parent folders do not exist, so opening the file fails. Each pass gives the path to
        // one output only, JSON, CSV or plot, to show that each is tried before the matches; the
        // plot's path also gets its .png ending.
        const std::string bad = (dir / "no" / "such" / "file").string();
        (which == 0 ? o.jsonFile : which == 1 ? o.csvFile : o.plotFile) = bad + (which == 2 ? ".png" : "");
        NoMatches executor;
        const Ran ran = Run(o, &executor);
        EXPECT_EQ(ran.code, 1) << which;
        EXPECT_NE(ran.err.find("cannot write"), std::string::npos) << ran.err;
        EXPECT_EQ(executor.asked, 0);
    }
}

}  // namespace
}  // namespace ba::test
