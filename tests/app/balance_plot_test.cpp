/*
 * Builds small sets of lab results by hand, turns them into a chart page with app::BalanceChart
 * and checks the numbers that reach the panels. The two helpers make matches and cells, with each
 * cell's summary computed by the real ba::Summarize, so the charts see consistent input. One test
 * covers the win, length and fourth panels, the other the two extra panels that an A/B comparison
 * adds. No picture is drawn: the checks read the page's data.
 */
#include "app/balance_plot.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

ba::LabMatch Match(const char* winner, float seconds) {
    ba::LabMatch m;
    m.result.winner = winner;
    m.result.duration = seconds;
    return m;
}

// The summary is taken from c.matches, not from the parameter, which has been moved from by then.
ba::LabCell Cell(int variant, int rank, ba::PlayerPolicy policy, std::vector<ba::LabMatch> matches) {
    ba::LabCell c{variant, rank, policy, std::move(matches), {}};
    c.summary = ba::Summarize(c.matches);
    return c;
}

TEST(BalancePlot, PanelsShowEachSeriesInPercentAndCountOnlyDecidedMatchesAsLengths) {
    ba::BalanceOptions o;
    o.rankMin = 1;
    o.rankMax = 2;
    o.policies = {ba::PlayerPolicy::Bot};
    o.compareDir = "b";
    ba::LabResults r;
    // Arguments are variant (0 is A, 1 is B), then rank. A wins 1 of 2 at both ranks, as a draw
    // still counts as a match played: 50 and 50. B wins 2 of 2, then 0 of 2: 100 and 0. The
    // decided matches number 3 for A and 4 for B.
    r.cells = {Cell(0, 1, ba::PlayerPolicy::Bot, {Match("allies", 95), Match("enemies", 125)}),
               Cell(0, 2, ba::PlayerPolicy::Bot, {Match("allies", 65), Match("none", 600)}),
               Cell(1, 1, ba::PlayerPolicy::Bot, {Match("allies", 200), Match("allies", 70)}),
               Cell(1, 2, ba::PlayerPolicy::Bot, {Match("enemies", 80), Match("enemies", 85)})};
    const ba::sdl::ChartPage page = app::BalanceChart(o, r);
    ASSERT_EQ(page.panels.size(), 4u) << "no careers: the nukes fill the fourth panel, no quarter is empty";
    EXPECT_EQ(page.panels[3].title.rfind("Nukes per match", 0), 0u) << page.panels[3].title;

    const ba::sdl::ChartPanel& wins = page.panels[0];
    ASSERT_EQ(wins.lines.size(), 2u) << "bot with A and with B";
    EXPECT_EQ(wins.lines[0].y, (std::vector<double>{50, 50}));
    EXPECT_EQ(wins.lines[1].y, (std::vector<double>{100, 0}));
    EXPECT_TRUE(wins.lines[1].dashed) << "B is told apart";
    EXPECT_NEAR(wins.lines[0].low[0], ba::stats::Wilson(1, 2).lo * 100, 1e-9);
    EXPECT_NE(wins.lines[0].x[0], wins.lines[1].x[0]) << "side by side, not on top of each other";

    const ba::sdl::ChartPanel& lengths = page.panels[1];
    ASSERT_EQ(lengths.lines.size(), 2u) << "one histogram per policy and tuning";
    const auto& a = lengths.lines[0].y;
    EXPECT_EQ(std::accumulate(a.begin(), a.end(), 0.0), 3.0) << "the draw's 600 s is no length";
    EXPECT_EQ(std::accumulate(lengths.lines[1].y.begin(), lengths.lines[1].y.end(), 0.0), 4.0);
    EXPECT_TRUE(lengths.lines[1].dashed);
    EXPECT_EQ(lengths.lines[0].label, "bot (A)");
    ASSERT_EQ(lengths.spans.size(), 1u);
    EXPECT_EQ(lengths.spans[0].from, 60);
    EXPECT_EQ(lengths.spans[0].to, 180);
    // The longest decided match lasts 200 s, so the axis has to reach at least that far.
    EXPECT_GE(lengths.x.max, 200);

    r.careers = {{0, ba::PlayerPolicy::Bot, 0, 1, {}}};
    ba::MatchResult up;
    up.rankAfter = 1;
    // Both matches end at rank 1 and the career starts at 0, so the median has three points for
    // two matches: 0, 1, 1.
    r.careers[0].matches = {up, up};
    r.progression = {ba::SummarizeCareers(r.careers)};
    const ba::sdl::ChartPage withCareers = app::BalanceChart(o, r);
    ASSERT_EQ(withCareers.panels.size(), 4u);
    const ba::sdl::ChartLine& curve = withCareers.panels[3].lines[0];  // the band's lower edge
    EXPECT_EQ(withCareers.panels[3].lines.back().y, (std::vector<double>{0, 1, 1}))
        << "the median: from a fresh profile, then after each match";
    EXPECT_EQ(curve.steps, true);
    EXPECT_TRUE(curve.dashed) << "the band's edges, drawn apart from the median";
}

TEST(BalancePlot, TheABRowsShowBMinusAPerCellWithIntervalsAndRingTheSignificantOnes) {
    ba::BalanceOptions o;
    o.rankMin = o.rankMax = 1;
    o.policies = {ba::PlayerPolicy::Bot, ba::PlayerPolicy::Idle};
    o.compareDir = "b";
    std::vector<ba::LabMatch> wins, losses;
    for (int i = 0; i < 30; ++i) {
        wins.push_back(Match("allies", 100));
        wins.back().index = i;
        losses.push_back(Match("enemies", 100));
        losses.back().index = i;
    }
    ba::LabResults r;
    r.cells = {Cell(0, 1, ba::PlayerPolicy::Bot, wins), Cell(0, 1, ba::PlayerPolicy::Idle, wins),
               Cell(1, 1, ba::PlayerPolicy::Bot, losses), Cell(1, 1, ba::PlayerPolicy::Idle, wins)};
    // Cells 0 and 1 are A, cells 2 and 3 are B with the same policies in the same order, so a + 2
    // is the partner of a. The indices are set after Compare, whose result replaces the whole
    // entry.
    for (std::size_t a = 0; a < 2; ++a) {
        r.comparison.push_back(ba::Compare(r.cells[a], r.cells[a + 2]));
        r.comparison.back().a = a;
        r.comparison.back().b = a + 2;
    }
    // Runs once both comparisons are in, because the adjustment depends on how many tests there
    // are.
    ba::AdjustForManyTests(r.comparison);
    const ba::sdl::ChartPage page = app::BalanceChart(o, r);
    ASSERT_EQ(page.panels.size(), 6u) << "two more panels: the A/B rows";
    const ba::sdl::ChartPanel& diff = page.panels[4];
    ASSERT_EQ(diff.lines.size(), 3u) << "the rings, then one line per policy";
    EXPECT_EQ(diff.lines[0].label, "significant after Holm");
    // Bot goes from 100 percent with A to 0 with B, and B minus A is -100.
    EXPECT_EQ(diff.lines[0].y, (std::vector<double>{-100})) << "bot lost every match with B: ringed";
    EXPECT_EQ(diff.lines[1].y, (std::vector<double>{-100}));
    EXPECT_EQ(diff.lines[2].y, (std::vector<double>{0})) << "idle: no change, no ring";
    EXPECT_EQ(diff.lines[2].low, (std::vector<double>{0}));
    EXPECT_LT(diff.y.min, -100);
    EXPECT_GT(page.height, 1100);
}

}  // namespace
