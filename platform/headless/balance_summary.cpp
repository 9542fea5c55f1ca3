/*
 * Turns the outcomes of planned jobs into the numbers of the report. Gather walks jobs and
 * outcomes in step, files single matches into cells and careers into a list, then summarizes both.
 * Each cell of variant 0 is compared with the variant 1 cell of the same rank and policy, which
 * must come after the summaries because Compare subtracts them. The adjustment for many tests runs
 * last, since it needs the p-values of every comparison at once.
 */
#include "platform/headless/balance_summary.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace ba {

// The per-side fields first hold sums and become means only in the block for a non-empty cell, so
// no matches leaves them at 0. The win interval is then the whole of [0, 1] and the three lengths
// are 0.
CellSummary Summarize(std::span<const LabMatch> matches) {
    CellSummary s;
    s.matches = static_cast<int>(matches.size());
    std::vector<double> seconds;
    double opponents = 0;
    for (const LabMatch& m : matches) {
        const MatchResult& r = m.result;
        if (r.winner == "allies") ++s.wins;
        else if (r.winner == "enemies") ++s.losses;
        else ++s.draws;
        // A match without a winner was cut off, so its duration would measure the time limit
        // rather than the length of a match.
        if (r.winner != "none") seconds.push_back(r.duration);
        for (int t = 0; t < 2; ++t) {
            s.nukes[t] += r.nukes[t];
            s.spawned[t] += r.spawned[t];
            s.lost[t] += r.lost[t];
        }
        opponents += r.opponentRank;
    }
    if (s.matches > 0) {
        const double n = s.matches;
        s.winRate = s.wins / n;
        for (int t = 0; t < 2; ++t) {
            s.nukes[t] /= n;
            s.spawned[t] /= n;
            s.lost[t] /= n;
        }
        s.opponentRank = opponents / n;
    }
    s.winInterval = stats::Wilson(s.wins, s.matches);
    // Quantile expects sorted values. Lengths of 100, 200 and 300 give a median of 200, a p10 of
    // 120 and a p90 of 280.
    std::sort(seconds.begin(), seconds.end());
    s.medianSeconds = stats::Quantile(seconds, 0.5);
    s.p10Seconds = stats::Quantile(seconds, 0.1);
    s.p90Seconds = stats::Quantile(seconds, 0.9);
    return s;
}

// Expects careers of one variant and policy, since the labels come from the first one. Gather
// passes such sets.
ProgressionSummary SummarizeCareers(std::span<const LabCareer> careers) {
    ProgressionSummary p;
    if (!careers.empty()) {
        p.variant = careers.front().variant;
        p.policy = careers.front().policy;
    }
    for (int rank = 1; rank <= kLabTopRank; ++rank) {
        RankReach reach{.rank = rank, .careers = static_cast<int>(careers.size())};
        std::vector<double> needed;
        // Finds the first match after which the career held this rank or a higher one. Ranks of 1,
        // 1, 3 after three matches mean rank 1 took 1 match and ranks 2 and 3 took 3 each. A later
        // drop changes nothing, and a career that never got there adds no value.
        for (const LabCareer& c : careers)
            for (std::size_t k = 0; k < c.matches.size(); ++k)
                if (c.matches[k].rankAfter >= rank) {
                    needed.push_back(static_cast<double>(k + 1));
                    break;
                }
        std::sort(needed.begin(), needed.end());
        reach.reached = static_cast<int>(needed.size());
        if (!needed.empty()) {
            reach.median = stats::Quantile(needed, 0.5);
            reach.fewest = static_cast<int>(needed.front());
            reach.most = static_cast<int>(needed.back());
        }
        p.ranks.push_back(reach);
    }
    // The curve runs as long as the longest career; one that stopped at
    // Diamond holds it, one that stopped at the cap ends the curve there.
    std::size_t longest = 0;
    for (const LabCareer& c : careers) longest = std::max(longest, c.matches.size());
    std::vector<double> at;
    // The number of careers behind a point can shrink along the curve: if two careers stop below
    // the top rank after 3 and 5 matches, points 4 and 5 rest on the second alone. At least one
    // career has a match at each k, so the quantiles never see an empty list.
    for (std::size_t k = 0; k < longest; ++k) {
        at.clear();
        for (const LabCareer& c : careers) {
            if (k < c.matches.size()) at.push_back(c.matches[k].rankAfter);
            else if (!c.matches.empty() && c.matches.back().rankAfter >= kLabTopRank)
                at.push_back(c.matches.back().rankAfter);
        }
        std::sort(at.begin(), at.end());
        p.curve.median.push_back(stats::Quantile(at, 0.5));
        p.curve.p10.push_back(stats::Quantile(at, 0.1));
        p.curve.p90.push_back(stats::Quantile(at, 0.9));
    }
    return p;
}

CellComparison Compare(const LabCell& a, const LabCell& b) {
    CellComparison c;
    c.rank = a.rank;
    c.policy = a.policy;
    // These differences cover all matches of both cells, paired or not, while the tests and
    // intervals below use pairs only. The two can disagree when one cell lacks some matches.
    c.winRate = b.summary.winRate - a.summary.winRate;
    c.medianSeconds = b.summary.medianSeconds - a.summary.medianSeconds;
    for (int t = 0; t < 2; ++t) {
        c.nukes[t] = b.summary.nukes[t] - a.summary.nukes[t];
        c.lost[t] = b.summary.lost[t] - a.summary.lost[t];
    }
    // A match of A and the match of B on the same seed are a pair.
    std::map<int, const MatchResult*> ofB;
    // Pairs are matched by index, and the map points into b.matches, so nothing is copied.
    for (const LabMatch& m : b.matches) ofB[m.index] = &m.result;
    std::vector<double> seconds, nukes[2], lost[2];
    for (const LabMatch& m : a.matches) {
        const auto it = ofB.find(m.index);
        if (it == ofB.end()) continue;
        const MatchResult& ra = m.result;
        const MatchResult& rb = *it->second;
        ++c.pairs;
        const bool wonA = ra.winner == "allies", wonB = rb.winner == "allies";
        // A draw counts as not won: A winning where B draws adds to onlyA. Pairs with the same
        // answer on both sides add to neither count.
        c.onlyA += wonA && !wonB;
        c.onlyB += wonB && !wonA;
        if (ra.winner != "none" && rb.winner != "none") {
            ++c.decidedPairs;
            seconds.push_back(static_cast<double>(rb.duration) - static_cast<double>(ra.duration));
        }
        // Unlike the lengths, these means use every pair, draws included, as the cell summaries
        // do.
        for (int t = 0; t < 2; ++t) {
            nukes[t].push_back(rb.nukes[t] - ra.nukes[t]);
            lost[t].push_back(rb.lost[t] - ra.lost[t]);
        }
    }
    c.winRateInterval = stats::PairedProportionDifference(c.onlyA, c.onlyB, c.pairs);
    c.meanSeconds = stats::Mean(seconds);
    c.meanSecondsInterval = stats::MeanDifference(seconds);
    c.pWinRate = stats::McNemarP(c.onlyA, c.onlyB);
    c.pSeconds = stats::WilcoxonSignedRankP(seconds);
    for (int t = 0; t < 2; ++t) {
        c.pNukes[t] = stats::PairedTP(nukes[t]);
        c.pLost[t] = stats::PairedTP(lost[t]);
    }
    return c;
}

// The p-values go through the adjustment as one flat list, six per comparison in the order of
// ComparisonTest: test 3 of comparison 2 sits at 2 * 6 + 3 = 15. RawP has to keep that order.
void AdjustForManyTests(std::vector<CellComparison>& comparisons) {
    std::vector<double> raw;
    for (const CellComparison& c : comparisons)
        for (double p : c.RawP()) raw.push_back(p);
    const std::vector<double> adjusted = stats::HolmAdjusted(raw);
    for (std::size_t i = 0; i < comparisons.size(); ++i)
        for (std::size_t t = 0; t < kComparisonTests; ++t)
            comparisons[i].pAdjusted[t] = adjusted[i * kComparisonTests + t];
}

LabResults Gather(const BalanceOptions& options, const std::vector<LabJob>& jobs,
                  const std::vector<JobOutcome>& outcomes) {
    LabResults results;
    // Cells and career sets appear in the order of their first job.
    std::map<std::tuple<int, int, int>, std::size_t> cellAt;
    // Job i belongs to outcome i, and the walk ends with the shorter list.
    for (std::size_t i = 0; i < jobs.size() && i < outcomes.size(); ++i) {
        const LabJob& job = jobs[i];
        const JobOutcome& out = outcomes[i];
        if (!out.error.empty()) results.errors.push_back(out.error);
        for (const MatchResult& r : out.matches) {
            ++results.matchesPlayed;
            results.gameSeconds += r.simulated;
        }
        if (job.kind == LabJob::Kind::Career) {
            results.careers.push_back({job.variant, job.policy, job.index, job.seed, out.matches});
            continue;
        }
        const auto key = std::make_tuple(job.variant, job.rank, static_cast<int>(job.policy));
        // The map stores places rather than pointers, because results.cells may reallocate as it
        // grows. The current size is the place a new cell gets from the push_back below.
        auto [it, added] = cellAt.try_emplace(key, results.cells.size());
        if (added) results.cells.push_back({job.variant, job.rank, job.policy, {}, {}});
        // The cell exists even when its job yielded no match, so it still appears in the results
        // with what its other jobs brought.
        if (!out.matches.empty())
            results.cells[it->second].matches.push_back({job.index, job.seed, out.matches.front()});
    }
    for (LabCell& cell : results.cells) cell.summary = Summarize(cell.matches);

    // Progression sets come out by variant, then in the order of options.policies. A combination
    // without careers is left out.
    for (int v = 0; v < 2; ++v)
        for (PlayerPolicy policy : options.policies) {
            std::vector<LabCareer> set;
            for (const LabCareer& c : results.careers)
                if (c.variant == v && c.policy == policy) set.push_back(c);
            if (set.empty()) continue;
            results.progression.push_back(SummarizeCareers(set));
        }

    for (std::size_t a = 0; a < results.cells.size(); ++a) {
        if (results.cells[a].variant != 0) continue;
        // Same rank and policy under variant 1. Without such a cell there is no comparison, so a
        // run of A alone leaves the list empty.
        const auto key = std::make_tuple(1, results.cells[a].rank, static_cast<int>(results.cells[a].policy));
        const auto b = cellAt.find(key);
        if (b == cellAt.end()) continue;
        CellComparison c = Compare(results.cells[a], results.cells[b->second]);
        c.a = a;
        c.b = b->second;
        results.comparison.push_back(c);
    }
    AdjustForManyTests(results.comparison);
    return results;
}

}  // namespace ba
