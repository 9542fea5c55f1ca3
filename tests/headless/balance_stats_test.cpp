/*
 * Checks the statistics behind the balance tables against worked values, with a tolerance of 1e-6
 * for the intervals, the t distribution and most p-values. Intervals, quantiles and means describe
 * one sample, while the three tests compare two and give a two-sided p-value; Welch's test rests
 * on the t distribution. Input such as no matches or samples without spread must still give a
 * defined number.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/balance_stats.h"

namespace ba::test {
namespace {

using namespace ba::stats;

TEST(BalanceStats, WilsonIntervalsMatchTheScoreFormulaAndStayInsideZeroToOne) {
    struct Case {
        int k, n;
        double lo, hi;
    };
    const Case cases[] = {
        {0, 10, 0.0, 0.2775328},          // all lost: not the empty interval of the normal approximation
        {10, 10, 0.7224672, 1.0},         // all won
        {5, 10, 0.2365931, 0.7634069},
        {1, 3, 0.0614919, 0.7923404},
        {87, 100, 0.7901965, 0.9224283},
        {0, 0, 0.0, 1.0},                 // no matches: nothing is known
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.k) + "/" + std::to_string(c.n));
        const Interval i = Wilson(c.k, c.n);
        EXPECT_NEAR(i.lo, c.lo, 1e-6);
        EXPECT_NEAR(i.hi, c.hi, 1e-6);
    }
}

TEST(BalanceStats, QuantilesInterpolateBetweenOrderStatistics) {
    const std::vector<double> four{1, 2, 3, 4};
    const std::vector<double> ten{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    const std::vector<double> one{7};
    // A quantile q lies at position q * (n - 1), counted from 0: for ten values q = 0.1 gives 0.9,
    // so 10 + 0.9 * 10 = 19. An empty sample gives 0.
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
    // The expected value is the area to the left of t, so 2.228 with 10 degrees of freedom gives
    // 0.975. Fractional degrees such as 3.5 have to work because Welch's test produces them.
    const Case cases[] = {
        {2.228, 10, 0.9749941}, {12.706, 1, 0.9749996}, {-2.015, 5, 0.0500031},
        {0.5, 3.5, 0.6765748},  {0.0, 7, 0.5},          {1.96, 1e6, 0.9750021},
    };
    for (const Case& c : cases) EXPECT_NEAR(StudentTCdf(c.t, c.df), c.cdf, 1e-6) << c.t << " with " << c.df;
}

TEST(BalanceStats, TestsGiveTheirTextbookPValues) {
    // 45 % against 60 % of 100: z = -2.124.
    EXPECT_NEAR(TwoProportionP(45, 100, 60, 100), 0.0336721, 1e-6);
    // The pooled share is 1, so the standard error is 0 and z would be 0 / 0.
    EXPECT_DOUBLE_EQ(TwoProportionP(100, 100, 50, 50), 1.0) << "both sides always won";
    EXPECT_DOUBLE_EQ(TwoProportionP(3, 0, 1, 10), 1.0);

    // Three against three, no overlap: U = 0.
    EXPECT_NEAR(MannWhitneyP(std::vector<double>{1, 2, 3}, std::vector<double>{4, 5, 6}), 0.0808556, 1e-6);
    // Ties share their mean rank and shrink the variance: U = 2.5.
    EXPECT_NEAR(MannWhitneyP(std::vector<double>{1, 2, 2, 3}, std::vector<double>{2, 3, 4, 5, 5}), 0.0785459, 1e-6);
    // With all values tied the variance of U is 0, so there is no z to compute.
    EXPECT_DOUBLE_EQ(MannWhitneyP(std::vector<double>{5, 5}, std::vector<double>{5, 5, 5}), 1.0);
    EXPECT_DOUBLE_EQ(MannWhitneyP({}, std::vector<double>{1}), 1.0);

    // The usual worked example of Welch's test: t = -2.46, 25.0 degrees of freedom.
    const std::vector<double> a{27.5, 21.0, 19.0, 23.6, 17.0, 17.9, 16.9, 20.1, 21.9, 22.6, 23.1, 19.6, 19.0, 21.7, 21.4};
    const std::vector<double> b{27.1, 22.0, 20.8, 23.4, 23.4, 23.5, 25.8, 22.0, 24.8, 20.2, 21.9, 22.1, 22.9, 20.5, 24.4};
    EXPECT_NEAR(WelchP(a, b), 0.0213780, 1e-6);
    EXPECT_NEAR(WelchP(b, a), 0.0213780, 1e-6);
    // Without spread the t statistic would divide by zero, so the means decide: equal ones give 1,
    // different ones 0.
    EXPECT_DOUBLE_EQ(WelchP(std::vector<double>{2, 2, 2}, std::vector<double>{2, 2}), 1.0);
    EXPECT_DOUBLE_EQ(WelchP(std::vector<double>{2, 2, 2}, std::vector<double>{3, 3}), 0.0) << "two different constants";
}

}  // namespace
}  // namespace ba::test
