/*
 * Provides the intervals, tests and p-value adjustment behind the balance lab's figures, as
 * functions without shared state. The p-values are two-sided, and samples too small to test give
 * 1, meaning no evidence of a difference. Student's t rests on an incomplete beta function worked
 * out here, the normal curve on the standard library's erfc. McNemar and Wilcoxon count exactly
 * for small samples and use a normal or chi-square approximation for larger ones. In the paired
 * interval the sign is B minus A.
 */
#include "platform/headless/balance_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

namespace ba::stats {
namespace {

// The continued fraction of the regularized incomplete beta function
// (modified Lentz), valid for x < (a + 1) / (a + b + 2).
double BetaFraction(double a, double b, double x) {
    // Stands in for a denominator that comes out as zero, so the reciprocals stay finite.
    constexpr double kTiny = 1e-300;
    constexpr double kEps = 1e-15;
    const double qab = a + b, qap = a + 1, qam = a - 1;
    double c = 1, d = 1 - qab * x / qap;
    if (std::fabs(d) < kTiny) d = kTiny;
    d = 1 / d;
    double h = d;
    // Each pass applies an even and an odd term of the fraction and stops once the odd one changes
    // h by less than kEps. After 300 passes the latest value is returned as it is.
    for (int m = 1; m <= 300; ++m) {
        const double m2 = 2.0 * m;
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < kTiny) d = kTiny;
        c = 1 + aa / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1 / d;
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < kTiny) d = kTiny;
        c = 1 + aa / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < kEps) break;
    }
    return h;
}

// I_x(a, b), the regularized incomplete beta function.
double IncompleteBeta(double a, double b, double x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    // Summed as logarithms because the gamma functions themselves overflow for large a and b. The
    // early returns above keep log away from 0.
    const double lnFront = std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x);
    const double front = std::exp(lnFront);
    if (x < (a + 1) / (a + b + 2)) return front * BetaFraction(a, b, x) / a;
    // Mirror identity I_x(a, b) = 1 - I_(1-x)(b, a): it moves x into the range where the fraction
    // converges quickly.
    return 1 - front * BetaFraction(b, a, 1 - x) / b;
}

double TwoSided(double z) { return std::min(1.0, 2 * (1 - NormalCdf(std::fabs(z)))); }

double Variance(std::span<const double> v, double mean) {
    // The n - 1 divisor needs two values. The callers pass the mean of the same values.
    if (v.size() < 2) return 0;
    double s = 0;
    for (double x : v) s += (x - mean) * (x - mean);
    return s / static_cast<double>(v.size() - 1);
}

}  // namespace

Interval Wilson(int successes, int trials, double z) {
    // Without trials nothing is known, so the interval is the whole range. Unlike p ± z·se it
    // keeps its width at the ends: 0 of 10 with z = 1.96 gives 0 to about 0.278.
    if (trials <= 0) return {0, 1};
    const double n = trials, p = static_cast<double>(successes) / n, z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double Quantile(std::span<const double> sorted, double q) {
    if (sorted.empty()) return 0;
    // Needs ascending input. For {10, 20, 30, 40} and q = 0.9 the position is 2.7, giving 30 + 0.7
    // * 10 = 37; at q = 1 the min below stops the read past the end.
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (at - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

double Mean(std::span<const double> values) {
    if (values.empty()) return 0;
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

double NormalCdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

double StudentTCdf(double t, double df) {
    // Half the beta value is the area beyond |t|, so t = 0 gives x = 1, a tail of 0.5 and a result
    // of 0.5. df must be above 0.
    const double tail = 0.5 * IncompleteBeta(df / 2, 0.5, df / (df + t * t));
    return t >= 0 ? 1 - tail : tail;
}

double TwoProportionP(int k1, int n1, int k2, int n2) {
    if (n1 <= 0 || n2 <= 0) return 1;
    const double p1 = static_cast<double>(k1) / n1, p2 = static_cast<double>(k2) / n2;
    const double pooled = static_cast<double>(k1 + k2) / (n1 + n2);
    const double se = std::sqrt(pooled * (1 - pooled) * (1.0 / n1 + 1.0 / n2));
    if (se == 0) return 1;  // all won or all lost on both sides: no difference
    return TwoSided((p1 - p2) / se);
}

double MannWhitneyP(std::span<const double> a, std::span<const double> b) {
    const std::size_t n1 = a.size(), n2 = b.size();
    if (n1 == 0 || n2 == 0) return 1;
    std::vector<std::pair<double, int>> all;
    all.reserve(n1 + n2);
    for (double x : a) all.emplace_back(x, 0);
    for (double x : b) all.emplace_back(x, 1);
    std::sort(all.begin(), all.end());
    // Ranks from 1, ties sharing their mean rank.
    double rankSumA = 0, tieTerm = 0;
    for (std::size_t i = 0; i < all.size();) {
        std::size_t j = i;
        while (j < all.size() && all[j].first == all[i].first) ++j;
        // Positions i to j - 1 hold ranks i + 1 to j: a tie at i = 1, j = 3 shares ranks 2 and 3,
        // so each gets 2.5.
        const double meanRank = (static_cast<double>(i + 1) + static_cast<double>(j)) / 2;
        for (std::size_t k = i; k < j; ++k)
            if (all[k].second == 0) rankSumA += meanRank;
        const double t = static_cast<double>(j - i);
        tieTerm += t * t * t - t;
        i = j;
    }
    const double N1 = static_cast<double>(n1), N2 = static_cast<double>(n2), N = N1 + N2;
    const double u = rankSumA - N1 * (N1 + 1) / 2;
    const double mean = N1 * N2 / 2;
    // Ties narrow the spread of U; tieTerm is 0 when no value repeats.
    const double var = N1 * N2 / 12 * ((N + 1) - tieTerm / (N * (N - 1)));
    if (var <= 0) return 1;  // every value the same
    // The continuity correction moves U half a step toward the mean.
    const double diff = u - mean;
    const double corrected = diff > 0 ? std::max(0.0, diff - 0.5) : std::min(0.0, diff + 0.5);
    return TwoSided(corrected / std::sqrt(var));
}

double WelchP(std::span<const double> a, std::span<const double> b) {
    if (a.size() < 2 || b.size() < 2) return 1;
    const double ma = Mean(a), mb = Mean(b);
    const double va = Variance(a, ma) / static_cast<double>(a.size());
    const double vb = Variance(b, mb) / static_cast<double>(b.size());
    const double se2 = va + vb;
    // Without spread t would divide by zero: equal constants give 1, different ones 0.
    if (se2 == 0) return ma == mb ? 1 : 0;  // two constant samples
    const double t = (ma - mb) / std::sqrt(se2);
    const double df =
        se2 * se2 / (va * va / static_cast<double>(a.size() - 1) + vb * vb / static_cast<double>(b.size() - 1));
    return std::min(1.0, 2 * StudentTCdf(-std::fabs(t), df));
}

double McNemarP(int onlyA, int onlyB) {
    const int n = onlyA + onlyB;
    if (n <= 0) return 1;
    if (n < kMcNemarExactBelow) {
        // Under no difference each discordant pair is A's or B's by a fair coin.
        const int low = std::min(onlyA, onlyB);
        double tail = 0;
        for (int i = 0; i <= low; ++i)
            tail +=
                std::exp(std::lgamma(n + 1.0) - std::lgamma(i + 1.0) - std::lgamma(n - i + 1.0) - n * std::log(2.0));
        // Equal counts take in the middle term twice and pass 1, hence the cap. For 1 against 7
        // the tail is (1 + 8) / 256, so p is about 0.070.
        return std::min(1.0, 2 * tail);
    }
    // Without the floor at 0, equal counts would give -1, whose square would look like a
    // difference.
    const double gap = std::max(0.0, std::fabs(static_cast<double>(onlyA - onlyB)) - 1);
    const double chi2 = gap * gap / n;
    return std::erfc(std::sqrt(chi2 / 2));  // the chi-square's tail with one degree of freedom
}

double WilcoxonSignedRankP(std::span<const double> differences) {
    std::vector<double> size;
    std::vector<bool> positive;
    for (double d : differences)
        if (d != 0) {
            size.push_back(std::fabs(d));
            positive.push_back(d > 0);
        }
    const std::size_t n = size.size();
    if (n == 0) return 1;
    // Ranks of the sizes from 1, ties sharing their mean rank.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&size](std::size_t a, std::size_t b) { return size[a] < size[b]; });
    double plus = 0, tieTerm = 0;
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j < n && size[order[j]] == size[order[i]]) ++j;
        const double rank = (static_cast<double>(i + 1) + static_cast<double>(j)) / 2;
        for (std::size_t k = i; k < j; ++k)
            if (positive[order[k]]) plus += rank;
        const double t = static_cast<double>(j - i);
        tieTerm += t * (t * t - 1);
        i = j;
    }
    const double N = static_cast<double>(n);
    const double mean = N * (N + 1) / 4;
    // The exact count needs the whole ranks 1 to n, which ties would turn into fractions.
    if (n <= kWilcoxonExactUpTo && tieTerm == 0) {
        // The rank sum of the positive differences over all 2^n sign patterns.
        const std::size_t top = n * (n + 1) / 2;
        std::vector<double> ways(top + 1, 0);
        ways[0] = 1;
        for (std::size_t r = 1; r <= n; ++r)
            for (std::size_t s = top; s >= r; --s) ways[s] += ways[s - r];
        const auto w = static_cast<std::size_t>(plus);
        double tail = 0;
        if (plus > mean)
            for (std::size_t s = w; s <= top; ++s) tail += ways[s];
        else
            for (std::size_t s = 0; s <= w; ++s) tail += ways[s];
        return std::min(1.0, 2 * tail / std::ldexp(1.0, static_cast<int>(n)));
    }
    const double var = (N * (N + 1) * (2 * N + 1) - tieTerm / 2) / 24;
    if (var <= 0) return 1;
    // The smaller of the two rank sums; the correction then moves it half a step toward the mean.
    const double t = std::min(plus, N * (N + 1) / 2 - plus);
    const double corrected = t - mean + (t < mean ? 0.5 : t > mean ? -0.5 : 0);
    return TwoSided(corrected / std::sqrt(var));
}

double PairedTP(std::span<const double> differences) {
    const std::size_t n = differences.size();
    if (n < 2) return 1;
    const double mean = Mean(differences);
    const double se = std::sqrt(Variance(differences, mean) / static_cast<double>(n));
    if (se == 0) return mean == 0 ? 1 : 0;  // every pair differs by the same amount
    return std::min(1.0, 2 * StudentTCdf(-std::fabs(mean / se), static_cast<double>(n - 1)));
}

Interval PairedProportionDifference(int onlyA, int onlyB, int pairs, double z) {
    if (pairs <= 0) return {-1, 1};
    const double n = pairs, d = (onlyB - onlyA) / n;
    // Pairs with the same outcome count just through n. With onlyA 10, onlyB 20 and 100 pairs, d
    // is 0.1 and var 0.0029, so z = 1.96 gives about -0.006 to 0.206.
    const double var = ((onlyA + onlyB) - (onlyB - onlyA) * (onlyB - onlyA) / n) / (n * n);
    const double half = z * std::sqrt(std::max(0.0, var));
    return {std::max(-1.0, d - half), std::min(1.0, d + half)};
}

double StudentTQuantile(double p, double df) {
    // Bisection works because the CDF rises with t. Answers are limited to -1000 to 1000, and 200
    // halvings exhaust a double's precision.
    double lo = -1e3, hi = 1e3;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (StudentTCdf(mid, df) < p ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

Interval MeanDifference(std::span<const double> differences) {
    const std::size_t n = differences.size();
    const double mean = Mean(differences);
    if (n < 2) return {mean, mean};
    const double se = std::sqrt(Variance(differences, mean) / static_cast<double>(n));
    // 0.975 leaves 2.5 % on each side, a 95 % interval. Fewer than two differences returned a
    // zero-width one above.
    const double half = StudentTQuantile(0.975, static_cast<double>(n - 1)) * se;
    return {mean - half, mean + half};
}

std::vector<double> HolmAdjusted(std::span<const double> p) {
    const std::size_t m = p.size();
    std::vector<std::size_t> order(m);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&p](std::size_t a, std::size_t b) { return p[a] < p[b]; });
    std::vector<double> adjusted(m);
    double running = 0;  // adjusted p-values never fall as the raw ones rise
    for (std::size_t i = 0; i < m; ++i) {
        // The smallest p is multiplied by m, the next by m - 1, and so on. Raw {0.01, 0.04, 0.03}
        // gives 0.03, then 0.06, then 0.04 raised to 0.06; in input order that is {0.03, 0.06,
        // 0.06}.
        running = std::max(running, std::min(1.0, static_cast<double>(m - i) * p[order[i]]));
        adjusted[order[i]] = running;
    }
    return adjusted;
}

}  // namespace ba::stats
