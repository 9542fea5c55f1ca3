/*
 * Builds small sets of lab results by hand and checks the chart page made from them, panel by
 * panel. The same results are charted twice: first without careers, then with one career added,
 * which must bring a fourth panel. The expected numbers can all be worked out from the match lists
 * in the cells.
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

ba::LabCell Cell(int variant, int rank, ba::PlayerPolicy policy, std::vector<ba::LabMatch> matches) {
    ba::LabCell c{variant, rank, policy, std::move(matches), {}};
    // The summary is computed from the cell's own matches, after they were moved in, so the two
    // cannot disagree.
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
    // The first number is the variant, 0 for A and 1 for B, and the second the rank. Each cell
    // holds two matches, so one win is 50 percent.
    r.cells = {Cell(0, 1, ba::PlayerPolicy::Bot, {Match("allies", 95), Match("enemies", 125)}),
               Cell(0, 2, ba::PlayerPolicy::Bot, {Match("allies", 65), Match("none", 600)}),
               Cell(1, 1, ba::PlayerPolicy::Bot, {Match("allies", 200), Match("allies", 70)}),
               Cell(1, 2, ba::PlayerPolicy::Bot, {Match("enemies", 80), Match("enemies", 85)})};
    const ba::sdl::ChartPage page = app::BalanceChart(o, r);
    ASSERT_EQ(page.panels.size(), 3u) << "no careers, no progression panel";

    const ba::sdl::ChartPanel& wins = page.panels[0];
    ASSERT_EQ(wins.lines.size(), 2u) << "bot with A and with B";
    // At rank 2 the draw still counts as a match played: one win of two gives 50, not 100.
    EXPECT_EQ(wins.lines[0].y, (std::vector<double>{50, 50}));
    EXPECT_EQ(wins.lines[1].y, (std::vector<double>{100, 0}));
    EXPECT_TRUE(wins.lines[1].dashed) << "B is told apart";
    EXPECT_NEAR(wins.lines[0].low[0], ba::stats::Wilson(1, 2).lo * 100, 1e-9);
    EXPECT_NE(wins.lines[0].x[0], wins.lines[1].x[0]) << "side by side, not on top of each other";

    const ba::sdl::ChartPanel& lengths = page.panels[1];
    ASSERT_EQ(lengths.bars.size(), 2u);
    const auto& a = lengths.bars[0].height;
    // A has three decided matches, of 95, 125 and 65 seconds, so its bar heights add up to 3.
    EXPECT_EQ(std::accumulate(a.begin(), a.end(), 0.0), 3.0) << "the draw's 600 s is no length";
    EXPECT_EQ(std::accumulate(lengths.bars[1].height.begin(), lengths.bars[1].height.end(), 0.0), 4.0);
    ASSERT_EQ(lengths.spans.size(), 1u);
    EXPECT_EQ(lengths.spans[0].from, 60);
    EXPECT_EQ(lengths.spans[0].to, 180);
    // The axis has to reach the longest decided match, B's 200 seconds.
    EXPECT_GE(lengths.x.max, 200);

    r.careers = {{0, ba::PlayerPolicy::Bot, 0, 1, {}}};
    ba::MatchResult up;
    up.rankAfter = 1;
    r.careers[0].matches = {up, up};
    r.progression = {ba::SummarizeCareers(r.careers)};
    const ba::sdl::ChartPage withCareers = app::BalanceChart(o, r);
    ASSERT_EQ(withCareers.panels.size(), 4u);
    const ba::sdl::ChartLine& curve = withCareers.panels[3].lines[0];
    // Two matches give three points, because the starting rank 0 comes before them.
    EXPECT_EQ(curve.y, (std::vector<double>{0, 1, 1})) << "from a fresh profile, then after each match";
}

}  // namespace
