/*
 * Checks the statistics of the balance lab against reference numbers: intervals, quantiles,
 * Student's t and the tests that give p-values. The functions take plain numbers and keep no state
 * the tests would have to set up, so the tests are independent of each other and of order. Beside
 * the reference values stand the degenerate inputs, such as empty samples, no spread or no pairs,
 * where a formula would divide by zero and a fixed answer is expected instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/balance_stats.h"

namespace ba::test {
namespace {

using namespace ba::stats;

// The intervals are at 95 %, z = 1.96. For 0 of 10 the upper end is z^2 / (n + z^2) = 3.8415 /
// 13.8415 = 0.27753, and 10 of 10 is its mirror image, 1 - 0.27753.
TEST(BalanceStats, WilsonIntervalsMatchTheScoreFormulaAndStayInsideZeroToOne) {
    struct Case {
        int k, n;
        double lo, hi;
    };
    const Case cases[] = {
        {0, 10, 0.0, 0.2775328},   // all lost: not the empty interval of the normal approximation
        {10, 10, 0.7224672, 1.0},  // all won
        {5, 10, 0.2365931, 0.7634069},   {1, 3, 0.0614919, 0.7923404},
        {87, 100, 0.7901965, 0.9224283}, {0, 0, 0.0, 1.0},  // no matches: nothing is known
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.k) + "/" + std::to_string(c.n));
        const Interval i = Wilson(c.k, c.n);
        EXPECT_NEAR(i.lo, c.lo, 1e-6);
        EXPECT_NEAR(i.hi, c.hi, 1e-6);
    }
}

// The place of quantile q among n sorted values is q * (n - 1), counted from 0. For ten values and
// 0.1 that is 0.9, so 10 + 0.9 * 10 = 19; for 0.9 it is 8.1, so 90 + 0.1 * 10 = 91. An empty
// sample gives 0.
TEST(BalanceStats, QuantilesInterpolateBetweenOrderStatistics) {
    const std::vector<double> four{1, 2, 3, 4};
    const std::vector<double> ten{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    const std::vector<double> one{7};
    EXPECT_DOUBLE_EQ(Quantile(four, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(Quantile(four, 0.0), 1);
    EXPECT_DOUBLE_EQ(Quantile(four, 1.0), 4);
    EXPECT_DOUBLE_EQ(Quantile(ten, 0.1), 19);
    EXPECT_DOUBLE_EQ(Quantile(ten, 0.9), 91);
    EXPECT_DOUBLE_EQ(Quantile(one, 0.9), 7);
    EXPECT_DOUBLE_EQ(Quantile({}, 0.5), 0);
    EXPECT_DOUBLE_EQ(Mean(four), 2.5);
}

TEST(BalanceStats, StudentTMatchesTablesOfCriticalValues) {
    struct Case {
        double t, df, cdf;
    };
    // Covers both tails, degrees of freedom that are not whole, as Welch's test produces them, and
    // a million of them, where the curve is close to the normal one.
    const Case cases[] = {
        {2.228, 10, 0.9749941}, {12.706, 1, 0.9749996}, {-2.015, 5, 0.0500031},
        {0.5, 3.5, 0.6765748},  {0.0, 7, 0.5},          {1.96, 1e6, 0.9750021},
    };
    for (const Case& c : cases) EXPECT_NEAR(StudentTCdf(c.t, c.df), c.cdf, 1e-6) << c.t << " with " << c.df;
}

// The p-values are two-sided. The rank test takes half a step off for continuity: with U = 0 for
// three against three the mean is 4.5 and the deviation sqrt(5.25) = 2.291, so z = (4.5 - 0.5) /
// 2.291 = 1.746 and p = 0.081.
TEST(BalanceStats, TestsGiveTheirTextbookPValues) {
    // 45 % against 60 % of 100: z = -2.124.
    EXPECT_NEAR(TwoProportionP(45, 100, 60, 100), 0.0336721, 1e-6);
    // The pooled share is 1, so the standard error is 0 and z cannot be formed; equal shares give
    // p = 1. A side with no matches, on the next line, gives 1 as well.
    EXPECT_DOUBLE_EQ(TwoProportionP(100, 100, 50, 50), 1.0) << "both sides always won";
    EXPECT_DOUBLE_EQ(TwoProportionP(3, 0, 1, 10), 1.0);

    // Three against three, no overlap: U = 0.
    EXPECT_NEAR(MannWhitneyP(std::vector<double>{1, 2, 3}, std::vector<double>{4, 5, 6}), 0.0808556, 1e-6);
    // Ties share their mean rank and shrink the variance: U = 2.5.
    EXPECT_NEAR(MannWhitneyP(std::vector<double>{1, 2, 2, 3}, std::vector<double>{2, 3, 4, 5, 5}), 0.0785459, 1e-6);
    // When everything is tied the variance of U is 0, which must end as "no difference" and not as
    // a division by zero.
    EXPECT_DOUBLE_EQ(MannWhitneyP(std::vector<double>{5, 5}, std::vector<double>{5, 5, 5}), 1.0);
    EXPECT_DOUBLE_EQ(MannWhitneyP({}, std::vector<double>{1}), 1.0);

    // The usual worked example of Welch's test: t = -2.46, 25.0 degrees of freedom.
    const std::vector<double> a{27.5, 21.0, 19.0, 23.6, 17.0, 17.9, 16.9, 20.1,
                                21.9, 22.6, 23.1, 19.6, 19.0, 21.7, 21.4};
    const std::vector<double> b{27.1, 22.0, 20.8, 23.4, 23.4, 23.5, 25.8, 22.0,
                                24.8, 20.2, 21.9, 22.1, 22.9, 20.5, 24.4};
    EXPECT_NEAR(WelchP(a, b), 0.0213780, 1e-6);
    // Swapping the samples only turns the sign of t, so the two-sided p must stay the same.
    EXPECT_NEAR(WelchP(b, a), 0.0213780, 1e-6);
    // Without spread in either sample the means alone decide: equal gives 1, different gives 0.
    EXPECT_DOUBLE_EQ(WelchP(std::vector<double>{2, 2, 2}, std::vector<double>{2, 2}), 1.0);
    EXPECT_DOUBLE_EQ(WelchP(std::vector<double>{2, 2, 2}, std::vector<double>{3, 3}), 0.0) << "two different constants";
}

// Reference p-values from SciPy 1.10: binomtest (McNemar exact) and chi2.sf of
// (|b - c| - 1)^2 / (b + c) (McNemar, 25 or more discordant pairs), wilcoxon
// (method "exact" without ties or zeros, else "approx" with correction and
// zero_method "wilcox"), ttest_rel; Holm's adjustment worked by hand.
TEST(BalanceStats, PairedTestsGiveTheReferencePValues) {
    // onlyA and onlyB count the pairs that just one side won; pairs that ended alike do not enter
    // the test. For 1 and 5 the exact value is 2 * (1 + 6) / 2^6 = 0.21875. For 3 and 3 the
    // doubled tail would be 84 / 64, so it is capped at 1.
    struct McNemar {
        int onlyA, onlyB;
        double p;
    };
    const McNemar mcnemar[] = {
        {0, 0, 1.0},
        {0, 1, 1.0},
        {1, 5, 0.21875},
        {3, 3, 1.0},
        {0, 10, 0.001953125},
        {2, 12, 0.012939453125},
        {12, 2, 0.012939453125},  // exact, either way round
        {10, 14, 0.5412561893463135},
        {30, 50, 0.03364802587476163},
        {200, 260, 0.005943374521940561},
    };
    for (const McNemar& c : mcnemar) {
        SCOPED_TRACE("McNemar " + std::to_string(c.onlyA) + "/" + std::to_string(c.onlyB));
        EXPECT_NEAR(McNemarP(c.onlyA, c.onlyB), c.p, 1e-9 + 1e-7 * c.p);
    }
    struct Paired {
        const char* name;
        std::vector<double> d;
        double wilcoxon, t;  // t < 0: not a case for the t-test
    };
    // A value of -1 skips that test for the row. In "exact, 5" the one negative difference has
    // rank 1, and 2 of the 32 sign patterns reach a sum of 1 or less, so p = 2 * 2 / 32 = 0.125.
    const Paired paired[] = {
        {"exact, 5", {1.5, -0.5, 2.0, 3.25, 4.0}, 0.125, -1},
        {"exact, 8", {12.0, -3.0, 7.5, 1.0, -2.0, 9.0, 4.5, 6.0}, 0.078125, -1},
        {"exact, 12", {5, -1, 3, 8, -2, 7, 6, 4, -9, 10, 11, 12.5}, 0.0341796875, -1},
        {"all one way", {1, 2, 3, 4, 5, 6, 7}, 0.015625, -1},
        {"ties and a zero: normal", {1, 1, -1, 2, 2, 3, -3, 4, 0, 5}, 0.10787316046256275, -1},
        {"30: normal",
         {-3.5, 3.51,  -0.48, 6.53, 2.54,  -1.45, 5.56, 1.57,  -2.42, 4.59,  0.6,  -3.39, 3.62,  -0.37, 6.64,
          2.65, -1.34, 5.67,  1.68, -2.31, 4.7,   0.71, -3.28, 3.73,  -0.26, 6.75, 2.76,  -1.23, 5.78,  1.79},
         0.009552778610905486,
         -1},
        {"t, 5", {1, 0, 1, 1, 2}, -1, 0.034109423167409635},
        {"t, 8", {1, 0, 2, 0, 0, 3, 0, 1}, -1, 0.06392412293886486},
        {"t, B lower", {-1, 0, -2, -1}, -1, 0.09172111331157187},
    };
    for (const Paired& c : paired) {
        SCOPED_TRACE(c.name);
        if (c.wilcoxon >= 0) { EXPECT_NEAR(WilcoxonSignedRankP(c.d), c.wilcoxon, 1e-9); }
        if (c.t >= 0) { EXPECT_NEAR(PairedTP(c.d), c.t, 1e-9); }
    }
    EXPECT_DOUBLE_EQ(WilcoxonSignedRankP(std::vector<double>{0, 0, 0}), 1) << "no pair differs";
    EXPECT_DOUBLE_EQ(PairedTP(std::vector<double>{2, 2, 2}), 0) << "every pair differs alike";
    EXPECT_DOUBLE_EQ(PairedTP(std::vector<double>{0, 0}), 1);
    EXPECT_DOUBLE_EQ(PairedTP(std::vector<double>{3}), 1) << "one pair says nothing";

    // Intervals of paired differences: scipy.stats.t.ppf, and Wald's formula for paired proportions.
    EXPECT_NEAR(StudentTQuantile(0.975, 4), 2.7764451051977987, 1e-9);
    // Mean 1, standard error 0.7071 / sqrt(5) = 0.3162, times the quantile 2.7764 gives 1 -+
    // 0.878.
    const Interval mean = MeanDifference(std::vector<double>{1, 0, 1, 1, 2});
    EXPECT_NEAR(mean.lo, 0.12201096691491553, 1e-9);
    EXPECT_NEAR(mean.hi, 1.8779890330850844, 1e-9);
    // The difference is the second count minus the first over the pairs: (8 - 2) / 40 = 0.15, the
    // middle of the interval.
    const Interval share = PairedProportionDifference(2, 8, 40);
    EXPECT_NEAR(share.lo, 0.002188305460299106, 1e-9);
    EXPECT_NEAR(share.hi, 0.2978116945397009, 1e-9);

    // Sorted, the values are multiplied by 6, 5, 4, 3, 2 and 1, and none may fall below the one
    // before it: the second 0.04 gives 0.08 and is raised to 0.12. The results come back in the
    // order of the input, not sorted.
    const std::vector<double> raw{0.01, 0.04, 0.03, 0.005, 0.5, 0.04};
    const std::vector<double> holm{0.05, 0.12, 0.12, 0.03, 0.5, 0.12};
    const std::vector<double> adjusted = HolmAdjusted(raw);
    ASSERT_EQ(adjusted.size(), holm.size());
    for (std::size_t i = 0; i < holm.size(); ++i) EXPECT_NEAR(adjusted[i], holm[i], 1e-12) << i;
    EXPECT_TRUE(HolmAdjusted(std::vector<double>{}).empty());
}

}  // namespace
}  // namespace ba::test
