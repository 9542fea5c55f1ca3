#pragma once
// The statistics the balance lab reports: intervals for win rates, quantiles
// of match lengths, and two-sided tests for the A/B comparison. Plain
// numbers in, plain numbers out.
#include <cstddef>
#include <span>
#include <vector>

namespace ba::stats {

struct Interval {
    double lo = 0, hi = 0;
};

// 1.96: the normal quantile of a two-sided 95 % interval.
inline constexpr double kZ95 = 1.959963984540054;

// Wilson's score interval for successes out of trials (both ends in [0, 1];
// the whole of [0, 1] for no trials). Unlike the normal approximation it
// stays inside [0, 1] and is not empty at 0 % or 100 %.
Interval Wilson(int successes, int trials, double z = kZ95);

// The q-quantile (0 to 1) of sorted values, linear between order statistics
// (the common "type 7" definition: the median of 1, 2, 3, 4 is 2.5). 0 for
// no values.
double Quantile(std::span<const double> sorted, double q);
double Mean(std::span<const double> values);

double NormalCdf(double z);
// Student's t distribution with df degrees of freedom (df > 0).
double StudentTCdf(double t, double df);

// Two-sided p-values: how likely a difference at least this large is when
// both samples come from the same population.
// Win rates: the pooled two-proportion z-test.
double TwoProportionP(int k1, int n1, int k2, int n2);
// Match lengths: the Mann-Whitney U test (normal approximation with the tie
// correction), which asks only that one sample tends to run longer.
double MannWhitneyP(std::span<const double> a, std::span<const double> b);
// Means (nukes, units): Welch's t-test, which does not assume equal variances.
double WelchP(std::span<const double> a, std::span<const double> b);

// Paired two-sided tests, for A and B played on the same seeds: each pair is
// one seed played by both, and the tests ask whether B differs from A
// within pairs, which the same seed's luck cannot explain.
//
// Win rates: McNemar's test on the discordant pairs, onlyA (won by A only)
// and onlyB: exact (binomial) below kMcNemarExactBelow discordant pairs,
// else the chi-square with continuity correction.
inline constexpr int kMcNemarExactBelow = 25;
double McNemarP(int onlyA, int onlyB);
// Match lengths: the Wilcoxon signed-rank test on the differences B - A
// (zero differences dropped): exact up to kWilcoxonExactUpTo differences
// without tied sizes, else the normal approximation with the tie and
// continuity corrections.
inline constexpr std::size_t kWilcoxonExactUpTo = 25;
double WilcoxonSignedRankP(std::span<const double> differences);
// Means (nukes, units): the paired t-test on the differences B - A.
double PairedTP(std::span<const double> differences);

// 95 % intervals of paired differences: of B's win rate minus A's, from the
// discordant pairs of n pairs (Wald's interval for paired proportions), and
// of the mean of differences (Student's t; the mean alone for fewer than 2).
Interval PairedProportionDifference(int onlyA, int onlyB, int pairs, double z = kZ95);
Interval MeanDifference(std::span<const double> differences);
// The t value below which a share p of Student's t distribution lies.
double StudentTQuantile(double p, double df);

// Holm's step-down adjustment of p-values for many tests at once: the
// chance of even one false "significant" among them stays below the level.
// Adjusted p-values, in the order given.
std::vector<double> HolmAdjusted(std::span<const double> p);

// The lab marks a difference as significant below this p-value.
inline constexpr double kSignificance = 0.05;

}  // namespace ba::stats
