/*
 * Converts a scaled 96-bit decimal to and from integers, reals and text, using 128-bit integers so
 * that intermediate values have headroom. Parse and FromReal refuse a magnitude above kMax96
 * before it is split into the three words. The outward conversions clamp the scale to 28, which
 * bounds the power of ten even for a flags word that was never validated.
 */
#include "engine/io/decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {
__extension__ typedef unsigned __int128 U128;

constexpr U128 kMax96 = (static_cast<U128>(1) << 96) - 1;

U128 Magnitude(const Decimal& d) { return (static_cast<U128>(d.hi) << 64) | (static_cast<U128>(d.mid) << 32) | d.lo; }

U128 Pow10(int n) {
    U128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// m / 10^n rounded to nearest, ties to even.
U128 DivRoundEven(U128 m, int n) {
    // n may be at most 38, the largest power of ten that fits in 128 bits.
    const U128 p = Pow10(n);
    U128 q = m / p, r = m % p;
    // Doubling the remainder compares it with half the divisor: 25 / 10 leaves 5, a tie, and stays
    // at the even 2, while 35 / 10 goes up to 4.
    if (r * 2 > p || (r * 2 == p && (q & 1) != 0)) ++q;
    return q;
}

Decimal Make(U128 m, int scale, bool negative) {
    Decimal d;
    d.lo = static_cast<std::uint32_t>(m);
    d.mid = static_cast<std::uint32_t>(m >> 32);
    d.hi = static_cast<std::uint32_t>(m >> 64);
    // Zero gets no sign here, so a negative real that rounds to zero equals plain zero.
    d.flags = (static_cast<std::uint32_t>(scale) << 16) | (negative && m != 0 ? 0x80000000u : 0u);
    return d;
}
}  // namespace

Decimal Decimal::FromInteger(std::int64_t v) {
    const bool negative = v < 0;
    // Adding 1 before negating avoids overflow at INT64_MIN, whose magnitude does not fit in
    // int64_t.
    const U128 m = negative ? static_cast<U128>(-(v + 1)) + 1 : static_cast<U128>(v);
    return Make(m, 0, negative);
}

std::optional<Decimal> Decimal::FromReal(double v, int significantDigits) {
    if (!std::isfinite(v)) return std::nullopt;
    significantDigits = std::clamp(significantDigits, 1, 17);
    // "d.ddddde[+-]x": the digits rounded as the real's text form rounds them.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significantDigits - 1, std::fabs(v));
    U128 m = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') m = m * 10 + static_cast<U128>(*p - '0');
    if (*p != 'e') return std::nullopt;
    const long exponent = std::strtol(p + 1, nullptr, 10);
    // For 0.1 at 7 digits the text is 1.000000e-01, so m = 1000000 and shift = -7; the loop below
    // strips that to 1 with scale 1.
    long shift = exponent - (significantDigits - 1);  // value = m * 10^shift
    int scale = 0;
    if (shift >= 0) {
        if (shift > 28) return std::nullopt;
        for (; shift > 0; --shift) {
            m *= 10;
            if (m > kMax96) return std::nullopt;
        }
    } else if (-shift > 28) {
        // Beyond 28 decimal places: round away the digits that do not fit.
        const long drop = -shift - 28;
        // m has at most 17 digits, so dropping more than 38 leaves zero, and Pow10 would overflow.
        m = drop > 38 ? 0 : DivRoundEven(m, static_cast<int>(drop));
        scale = 28;
    } else {
        scale = static_cast<int>(-shift);
    }
    while (scale > 0 && m % 10 == 0) {
        m /= 10;
        --scale;
    }
    if (m > kMax96) return std::nullopt;
    return Make(m, scale, v < 0);
}

long double Decimal::ToLongDouble() const {
    long double x = static_cast<long double>(Magnitude(*this)) / static_cast<long double>(Pow10(std::min(Scale(), 28)));
    return Negative() ? -x : x;
}

std::optional<std::int64_t> Decimal::RoundToInt64() const {
    const U128 q = DivRoundEven(Magnitude(*this), std::min(Scale(), 28));
    constexpr U128 kMaxPositive = static_cast<U128>(INT64_MAX);
    if (!Negative()) {
        if (q > kMaxPositive) return std::nullopt;
        return static_cast<std::int64_t>(q);
    }
    // The negative range reaches one further, to 2^63, which is returned as INT64_MIN because that
    // magnitude cannot be cast and then negated.
    if (q > kMaxPositive + 1) return std::nullopt;
    return q == kMaxPositive + 1 ? INT64_MIN : -static_cast<std::int64_t>(q);
}

std::string Decimal::ToString() const {
    U128 m = (static_cast<U128>(hi) << 64) | (static_cast<U128>(mid) << 32) | lo;
    std::string digits;
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    // Zeros are padded until a digit precedes the point: magnitude 5 with scale 2 becomes 005 and
    // prints as 0.05.
    const auto scale = static_cast<std::size_t>(std::min(Scale(), 28));
    while (digits.size() <= scale) digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    if (scale > 0) digits.insert(digits.end() - static_cast<std::ptrdiff_t>(scale), '.');
    bool zero = (lo | mid | hi) == 0;
    if (Negative() && !zero) digits.insert(digits.begin(), '-');
    return digits;
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    U128 m = 0;
    int scale = 0;
    bool seenPoint = false, seenDigit = false;
    for (char c : text) {
        if (c == '.') {
            if (seenPoint) return std::nullopt;
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        seenDigit = true;
        m = m * 10 + static_cast<U128>(c - '0');
        // Checking after each digit keeps m within 96 bits before the next multiplication, so U128
        // cannot wrap however long the text is.
        if (m > kMax96) return std::nullopt;
        // Trailing zeros count towards the scale: "1.50" is stored as 150 with scale 2 and so
        // differs from "1.5" under ==.
        if (seenPoint && ++scale > 28) return std::nullopt;
    }
    if (!seenDigit) return std::nullopt;
    Decimal d;
    d.lo = static_cast<std::uint32_t>(m);
    d.mid = static_cast<std::uint32_t>(m >> 32);
    d.hi = static_cast<std::uint32_t>(m >> 64);
    d.flags = (static_cast<std::uint32_t>(scale) << 16) | (negative ? 0x80000000u : 0u);
    return d;
}

}  // namespace eng
