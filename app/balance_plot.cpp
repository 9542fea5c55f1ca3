/*
 * Turns the options and results of a balance run into one page of charts and has it written as a
 * PNG. BalanceChart picks the panels, and each panel builder collects the results that belong to a
 * series, turns them into lines and sizes any axis without a fixed range from the largest value it
 * met. The builders share the helpers for colour, series name, sideways shift and tick spacing, so
 * a policy looks the same from panel to panel. Variant 0 is tuning A; variant 1 is tuning B, which
 * is expected only when a compare folder is set. Nothing is kept between calls.
 */
#include "app/balance_plot.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/real_text.h"
#include "platform/headless/balance_report.h"
#include "src/profile/player_stats.h"

namespace app {

namespace {

using ba::sdl::ChartColor;

constexpr double kBandFrom = 60, kBandTo = 180;  // the match lengths the game aims for, seconds

// The switch has no default label, so a compiler that warns about unhandled enum values can point
// at a newly added policy. Until it gets a case here, such a policy is drawn black.
ChartColor PolicyColor(ba::PlayerPolicy p) {
    switch (p) {
        case ba::PlayerPolicy::Bot: return {38, 98, 184};
        case ba::PlayerPolicy::Idle: return {120, 120, 130};
        case ba::PlayerPolicy::BotNoNuke: return {34, 150, 80};
        case ba::PlayerPolicy::NukeOnly: return {206, 72, 52};
    }
    return {0, 0, 0};
}

ChartColor Alpha(ChartColor c, std::uint8_t a) { return {c.r, c.g, c.b, a}; }

using eng::RealText::Fixed;

// A round step (1, 2 or 5 times a power of ten) that cuts range into about n parts.
double NiceStep(double range, int n) {
    // Written as a negation so that NaN takes this exit as well as zero and negative ranges, none
    // of which has a usable logarithm.
    if (!(range > 0)) return 1;
    // For a range of 210 in 6 parts raw is 35 and power is 10, so the loop rejects 10 and 20 and
    // returns 50.
    const double raw = range / n, power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    // Reached only when rounding in log10 or pow leaves raw slightly above ten times power.
    return 10 * power;
}

// Starts at the first multiple of step at or above from, so the ticks fall on round values even
// when the axis does not begin on one. Steps below 1 get one decimal, larger ones none.
std::vector<ba::sdl::ChartTick> Ticks(double from, double to, double step, const std::string& unit = "") {
    std::vector<ba::sdl::ChartTick> ticks;
    // Adding step again and again gathers rounding error; the allowance of a millionth of a step
    // keeps the last tick at to from being lost.
    for (double v = std::ceil(from / step) * step; v <= to + step * 1e-6; v += step)
        ticks.push_back({v, Fixed(v, step < 1 ? 1 : 0) + unit});
    return ticks;
}

// Both ends are included, with one named tick per whole rank; from above to gives no ticks.
std::vector<ba::sdl::ChartTick> RankTicks(int from, int to) {
    std::vector<ba::sdl::ChartTick> ticks;
    for (int r = from; r <= to; ++r) ticks.push_back({static_cast<double>(r), ba::RankDisplayName(r)});
    return ticks;
}

// The (A) and (B) endings appear only in a comparison, since a single tuning needs no telling
// apart.
std::string SeriesName(const ba::BalanceOptions& o, ba::PlayerPolicy p, int variant) {
    std::string name = ba::PolicyName(p);
    if (!o.compareDir.empty()) name += variant == 0 ? " (A)" : " (B)";
    return name;
}

// Series of one policy side by side: a small shift apart along the rank axis.
double Shift(const ba::BalanceOptions& o, ba::PlayerPolicy p, int variant) {
    // A comparison doubles the number of slots. A policy's slot is then twice its index plus the
    // variant, so its A and B points are neighbours.
    const int series = static_cast<int>(o.policies.size()) * (o.compareDir.empty() ? 1 : 2);
    int at = 0;
    for (std::size_t i = 0; i < o.policies.size(); ++i)
        if (o.policies[i] == p) at = static_cast<int>(i) * (o.compareDir.empty() ? 1 : 2) + variant;
    // Centres the slots on the rank. Four policies without a comparison are 0.08 apart, at -0.12,
    // -0.04, 0.04 and 0.12. From seven series on the gap shrinks to 0.5 / series, which keeps the
    // outermost points within a quarter of a rank, so neighbouring ranks never mix.
    return series > 1 ? (at - (series - 1) / 2.0) * std::min(0.08, 0.5 / series) : 0;
}

// Builds either the win rate panel or the match length panel; both share the rank axis, with half
// a rank of margin at each end, and the loop that fills the lines.
ba::sdl::ChartPanel RankPanel(const ba::BalanceOptions& o, const ba::LabResults& r, bool winRate) {
    ba::sdl::ChartPanel panel;
    panel.x = {"player's rank", o.rankMin - 0.5, o.rankMax + 0.5, RankTicks(o.rankMin, o.rankMax)};
    // The axis reaches at least 210 s, so the aimed-for band is fully visible even when the
    // matches are short.
    double top = kBandTo + 30;
    // The slowest p90 gets 8 % of headroom so that its interval does not end on the frame.
    if (!winRate)
        for (const ba::LabCell& c : r.cells) top = std::max(top, c.summary.p90Seconds * 1.08);
    if (winRate) {
        panel.title = "Win rate by rank, 95 % intervals";
        // The range goes a little past 0 and 100 so that points at the extremes are clear of the
        // frame, while the ticks stay within 0 to 100.
        panel.y = {"player's win rate (%)", -4, 104, Ticks(0, 100, 20)};
    } else {
        panel.title = "Match length by rank: median, p10 to p90";
        // With top at 210 the step is 50 and the axis ends at 250, the next whole step.
        const double step = NiceStep(top, 6);
        panel.y = {"match length (s)", 0, std::ceil(top / step) * step, Ticks(0, std::ceil(top / step) * step, step)};
        // The aimed-for lengths run along y here: a band across the whole width.
        panel.bands.push_back({"1 to 3 minutes",
                               {60, 170, 90, 40},
                               {panel.x.min, panel.x.max},
                               {kBandFrom, kBandFrom},
                               {kBandTo, kBandTo},
                               false});
    }
    const int variants = o.compareDir.empty() ? 1 : 2;
    for (int v = 0; v < variants; ++v)
        for (ba::PlayerPolicy p : o.policies) {
            ba::sdl::ChartLine line;
            line.label = SeriesName(o, p, v);
            line.color = PolicyColor(p);
            line.dashed = v == 1;
            line.hollowMarkers = v == 1;
            for (const ba::LabCell& c : r.cells) {
                if (c.variant != v || c.policy != p) continue;
                const ba::CellSummary& s = c.summary;
                // A cell in which nobody won or lost has no length to show, but it still gets its
                // point in the win rate panel.
                if (!winRate && s.wins + s.losses == 0) continue;
                line.x.push_back(c.rank + Shift(o, p, v));
                line.y.push_back(winRate ? s.winRate * 100 : s.medianSeconds);
                // low and high hold the interval's ends as axis values, not as distances from y,
                // so they need the same scaling to percent as y itself.
                line.low.push_back(winRate ? s.winInterval.lo * 100 : s.p10Seconds);
                line.high.push_back(winRate ? s.winInterval.hi * 100 : s.p90Seconds);
            }
            panel.lines.push_back(line);
        }
    return panel;
}

// One histogram per policy (and tuning), drawn as steps so that they overlap legibly.
ba::sdl::ChartPanel LengthPanel(const ba::BalanceOptions& o, const ba::LabResults& r) {
    ba::sdl::ChartPanel panel;
    panel.title = "Match lengths per policy";
    // Matches without a winner are left out here and in the counts below, so a match that was
    // called off does not stretch the axis.
    double longest = kBandTo + 30;
    for (const ba::LabCell& c : r.cells)
        for (const ba::LabMatch& m : c.matches)
            if (m.result.winner != "none") longest = std::max(longest, static_cast<double>(m.result.duration));
    // Bins are 10 s wide up to a longest match of 600 s, then 30 s. A longest match of 247 s gives
    // 25 bins ending at 250; one of 750 s gives 25 bins ending at 750.
    const double bin = longest > 600 ? 30 : 10;
    const double right = std::ceil(longest / bin) * bin;
    const auto bins = static_cast<std::size_t>(right / bin);
    // Starts at 1 so that the count axis keeps some height when there is nothing to count.
    double highest = 1;
    const int variants = o.compareDir.empty() ? 1 : 2;
    for (int v = 0; v < variants; ++v)
        for (ba::PlayerPolicy p : o.policies) {
            // Pools the decided matches of one policy and tuning over the ranks that were played.
            std::vector<double> seconds;
            for (const ba::LabCell& c : r.cells)
                if (c.variant == v && c.policy == p)
                    for (const ba::LabMatch& m : c.matches)
                        if (m.result.winner != "none") seconds.push_back(m.result.duration);
            std::vector<double> count(bins, 0);
            // A match that lasts exactly as long as the right edge would land one past the last
            // bin. With an edge at 250 and bins of 10 s, 250 / 10 is 25, which the minimum turns
            // into index 24. There are at least 21 bins, so bins - 1 cannot wrap.
            for (double d : seconds) count[std::min(bins - 1, static_cast<std::size_t>(d / bin))] += 1;
            ba::sdl::ChartLine line;
            line.label = SeriesName(o, p, v);
            line.color = PolicyColor(p);
            line.dashed = v == 1;
            line.steps = true;
            line.markers = false;
            line.width = 2.5f;
            // Steps from 0 at the left edge of the first bin back to 0 after the last.
            line.x.push_back(0);
            line.y.push_back(0);
            for (std::size_t b = 0; b < bins; ++b) {
                line.x.push_back(static_cast<double>(b) * bin);
                line.y.push_back(count[b]);
                highest = std::max(highest, count[b]);
            }
            line.x.push_back(right);
            line.y.push_back(0);
            panel.lines.push_back(line);

            // The order is for the three Quantile calls below; the count of matches in the band
            // does not depend on it.
            std::sort(seconds.begin(), seconds.end());
            const auto inBand =
                std::count_if(seconds.begin(), seconds.end(), [](double d) { return d >= kBandFrom && d <= kBandTo; });
            // A series without a decided match gets no note, which also keeps its size of zero out
            // of the division.
            if (!seconds.empty())
                panel.notes.push_back(
                    SeriesName(o, p, v) + ": median " + Fixed(ba::stats::Quantile(seconds, 0.5), 0) + " s, p10-p90 " +
                    Fixed(ba::stats::Quantile(seconds, 0.1), 0) + "-" + Fixed(ba::stats::Quantile(seconds, 0.9), 0) +
                    " s, " + Fixed(100.0 * static_cast<double>(inBand) / static_cast<double>(seconds.size()), 0) +
                    " % in 1-3 min");
        }
    // Match length runs along x in this panel, so the band is a vertical span here and not a
    // ChartBand as in RankPanel.
    panel.spans.push_back({kBandFrom, kBandTo, {60, 170, 90, 40}, "1 to 3 min"});
    panel.x = {"match length (s), bins of " + Fixed(bin, 0) + " s", 0, right, Ticks(0, right, NiceStep(right, 8))};
    // Leaves a quarter of headroom above the tallest bin: a highest count of 40 gives a step of 10
    // and a top of 50.
    const double step = NiceStep(highest * 1.25, 5);
    const double top = std::ceil(highest * 1.25 / step) * step;
    panel.y = {"matches", 0, top, Ticks(0, top, step)};
    return panel;
}

// Without careers, the fourth panel: the nukes each policy fires per match, by rank.
ba::sdl::ChartPanel NukePanel(const ba::BalanceOptions& o, const ba::LabResults& r) {
    ba::sdl::ChartPanel panel;
    panel.title = "Nukes per match by rank: yours (solid), the AI's (thin)";
    panel.x = {"player's rank", o.rankMin - 0.5, o.rankMax + 0.5, RankTicks(o.rankMin, o.rankMax)};
    // At least 1, so that the axis has a height even when no nukes were fired.
    double top = 1;
    const int variants = o.compareDir.empty() ? 1 : 2;
    for (int v = 0; v < variants; ++v)
        for (ba::PlayerPolicy p : o.policies)
            for (int side = 0; side < 2; ++side) {
                ba::sdl::ChartLine line;
                // Side 0 is the player and side 1 the AI, the same order as in the summary's
                // nukes. Only the player's line carries a name; the AI's is a thinner,
                // half-transparent line in the same colour.
                line.label = side == 0 ? SeriesName(o, p, v) : "";
                line.color = side == 0 ? PolicyColor(p) : Alpha(PolicyColor(p), 140);
                line.dashed = v == 1;
                line.hollowMarkers = v == 1 || side == 1;
                line.width = side == 0 ? 3 : 1.5f;
                line.markerRadius = side == 0 ? 6 : 4.5f;
                for (const ba::LabCell& c : r.cells) {
                    if (c.variant != v || c.policy != p) continue;
                    line.x.push_back(c.rank + Shift(o, p, v));
                    line.y.push_back(c.summary.nukes[static_cast<std::size_t>(side)]);
                    top = std::max(top, c.summary.nukes[static_cast<std::size_t>(side)]);
                }
                panel.lines.push_back(line);
            }
    // With top at 1 the step is 0.5 and the axis ends at 1.5, so Ticks writes these labels with
    // one decimal.
    const double step = NiceStep(top * 1.15, 5);
    const double high = std::ceil(top * 1.15 / step) * step;
    panel.y = {"nukes per match", 0, high, Ticks(0, high, step)};
    return panel;
}

// B minus A by rank per policy, with the paired 95 % intervals; a black ring
// marks a cell whose difference is significant after Holm's adjustment.
ba::sdl::ChartPanel DifferencePanel(const ba::BalanceOptions& o, const ba::LabResults& r, bool winRate) {
    ba::sdl::ChartPanel panel;
    panel.title =
        winRate ? "B - A win rate by rank, paired 95 % intervals" : "B - A match length by rank, mean of pairs";
    panel.x = {"player's rank", o.rankMin - 0.5, o.rankMax + 0.5, RankTicks(o.rankMin, o.rankMax)};
    // The axis covers at least 10 points or seconds either way, so that tiny differences do not
    // look large.
    double reach = 10;
    ba::sdl::ChartLine rings;
    rings.label = "significant after Holm";
    rings.color = {20, 20, 20};
    // No line joins the rings, because they gather significant cells from different policies in
    // one series.
    rings.width = 0;
    rings.markerRadius = 10;
    rings.hollowMarkers = true;
    // Held back until the loop ends, so that the finished rings can go into the panel first.
    std::vector<ba::sdl::ChartLine> lines;
    for (ba::PlayerPolicy p : o.policies) {
        ba::sdl::ChartLine line;
        line.label = ba::PolicyName(p);
        line.color = PolicyColor(p);
        for (const ba::CellComparison& c : r.comparison) {
            if (c.policy != p) continue;
            // The shift is that of variant 0, so a difference sits at the same x as the A point of
            // its cell in the rank panels.
            const double x = c.rank + Shift(o, p, 0);
            const double y = winRate ? c.winRate * 100 : c.meanSeconds;
            const ba::stats::Interval i =
                winRate ? ba::stats::Interval{c.winRateInterval.lo * 100, c.winRateInterval.hi * 100}
                        : c.meanSecondsInterval;
            line.x.push_back(x);
            line.y.push_back(y);
            line.low.push_back(i.lo);
            line.high.push_back(i.hi);
            // Tracks the interval end farthest from zero on either side, because the axis is
            // symmetric around zero.
            reach = std::max({reach, std::fabs(i.lo), std::fabs(i.hi)});
            if (c.Significant(winRate ? ba::kWinRateTest : ba::kSecondsTest)) {
                rings.x.push_back(x);
                rings.y.push_back(y);
            }
        }
        lines.push_back(line);
    }
    if (!rings.x.empty()) panel.lines.push_back(rings);  // under the points it rings
    for (ba::sdl::ChartLine& l : lines) panel.lines.push_back(std::move(l));
    // For a reach of 10 the step is 5 and the axis runs from -15 to 15, so zero always lies on a
    // tick.
    const double step = NiceStep(2 * reach * 1.1, 6);
    const double edge = std::ceil(reach * 1.1 / step) * step;
    panel.y = {winRate ? "B - A win rate (points)" : "B - A match length (s)", -edge, edge,
               Ticks(-edge, edge, step, "")};
    // No difference: a thin band along zero.
    panel.bands.push_back({"",
                           {90, 90, 90, 70},
                           {panel.x.min, panel.x.max},
                           {-edge * 0.004, -edge * 0.004},
                           {edge * 0.004, edge * 0.004},
                           false});
    return panel;
}

ba::sdl::ChartPanel ProgressionPanel(const ba::BalanceOptions& o, const ba::LabResults& r) {
    ba::sdl::ChartPanel panel;
    panel.title = "Progression from a fresh profile: median rank, p10 to p90";
    // At least 1, so that the match axis has a width even if the curves are empty.
    std::size_t longest = 1;
    for (const ba::ProgressionSummary& p : r.progression) longest = std::max(longest, p.curve.median.size());
    const double right = static_cast<double>(longest);
    panel.x = {"matches played", 0, right, Ticks(0, right, NiceStep(right, 8))};
    panel.y = {"rank", -0.2, ba::kLabTopRank + 0.3, RankTicks(0, ba::kLabTopRank)};
    for (const ba::ProgressionSummary& p : r.progression) {
        const ChartColor color = PolicyColor(p.policy);
        ba::sdl::ChartBand band;
        // B's band is fainter than A's, so that the two can be told apart where they overlap.
        band.color = Alpha(color, p.variant == 0 ? 40 : 24);
        band.steps = true;
        // The band's edges in the policy's colour: overlapping bands stay apart.
        ba::sdl::ChartLine edges[2];
        for (ba::sdl::ChartLine& e : edges) {
            e.color = Alpha(color, 170);
            e.steps = true;
            e.markers = false;
            e.dashed = true;
            e.width = 1.5f;
            // The curves begin at rank 0 after no matches, which is where a fresh profile starts;
            // the band and the median line get the same first point below.
            e.x.push_back(0);
            e.y.push_back(0);
        }
        ba::sdl::ChartLine line;
        line.label = SeriesName(o, p.policy, p.variant) + ", " + std::to_string(o.progression) + " careers";
        line.color = color;
        line.steps = true;
        line.markers = false;
        line.dashed = p.variant == 1;
        band.x.push_back(0);
        band.low.push_back(0);
        band.high.push_back(0);
        line.x.push_back(0);
        line.y.push_back(0);
        // Entry k is the state after match k + 1, so median[0] is drawn at x = 1. p10 and p90 are
        // read with the same index and must be as long as the median.
        for (std::size_t k = 0; k < p.curve.median.size(); ++k) {
            band.x.push_back(static_cast<double>(k + 1));
            band.low.push_back(p.curve.p10[k]);
            band.high.push_back(p.curve.p90[k]);
            line.x.push_back(static_cast<double>(k + 1));
            line.y.push_back(p.curve.median[k]);
            edges[0].x.push_back(static_cast<double>(k + 1));
            edges[0].y.push_back(p.curve.p10[k]);
            edges[1].x.push_back(static_cast<double>(k + 1));
            edges[1].y.push_back(p.curve.p90[k]);
        }
        panel.bands.push_back(band);
        // The edges go in before the median line, in the order the panel keeps its lines. They are
        // moved from, so nothing may use them afterwards.
        for (ba::sdl::ChartLine& e : edges) panel.lines.push_back(std::move(e));
        panel.lines.push_back(line);
    }
    return panel;
}

}  // namespace

// Lays out two columns: win rate and histogram, then match length and either nukes or progression.
// A comparison adds a third row.
ba::sdl::ChartPage BalanceChart(const ba::BalanceOptions& o, const ba::LabResults& r) {
    ba::sdl::ChartPage page;
    page.title = "Buff Arena balance lab";
    page.subtitle =
        std::to_string(r.matchesPlayed) + " matches: " + std::to_string(o.matches) + " per cell, " +
        (o.opponentRank >= 0 ? "every opponent at " + ba::RankDisplayName(o.opponentRank)
                             : std::string("opponents drawn by matchmaking")) +
        ", seed " + std::to_string(o.seed) + (o.arena == "standard" ? "" : ", arena " + o.arena) +
        (o.compareDir.empty() ? std::string()
                              : ", A: " + (o.assetsDir.empty() ? std::string("the game's tuning") : o.assetsDir) +
                                    " (solid), B: " + o.compareDir + " (dashed)");
    page.width = 1600;
    page.columns = 2;
    page.panels.push_back(RankPanel(o, r, true));
    page.panels.push_back(LengthPanel(o, r));
    page.panels.push_back(RankPanel(o, r, false));
    // Careers take the fourth place when some were played; the nukes fill it otherwise, so the
    // grid has no gap.
    page.panels.push_back(r.progression.empty() ? NukePanel(o, r) : ProgressionPanel(o, r));
    page.height = 1100;
    if (!r.comparison.empty()) {
        // The A/B rows: what B changed, cell by cell.
        page.panels.push_back(DifferencePanel(o, r, true));
        page.panels.push_back(DifferencePanel(o, r, false));
        // Three rows in place of two, at the same 550 pixels per row.
        page.height = 1650;
    }
    return page;
}

// Builds the page anew from its arguments; the result and the problem text are those of
// WriteChartPng.
bool WriteBalancePlot(const ba::BalanceOptions& options, const ba::LabResults& results, const std::string& file,
                      std::string& problem) {
    return ba::sdl::WriteChartPng(BalanceChart(options, results), file, problem);
}

}  // namespace app
