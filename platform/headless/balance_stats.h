#pragma once
// The statistics the balance lab reports: intervals for win rates, quantiles
// of match lengths, and two-sided tests for the A/B comparison. Plain
// numbers in, plain numbers out.
#include <span>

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

// The lab marks a difference as significant below this p-value.
inline constexpr double kSignificance = 0.05;

}  // namespace ba::stats
