#pragma once
// A 128-bit decimal number in its wire layout: a 96-bit magnitude (lo, mid,
// hi) and a flags word holding the scale (0..28, bits 16-23) and the sign
// (bit 31). Value = (-1)^sign * magnitude / 10^scale. Only carried and
// printed here; no arithmetic.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct Decimal {
    std::uint32_t lo = 0;
    std::uint32_t mid = 0;
    std::uint32_t hi = 0;
    std::uint32_t flags = 0;

    int Scale() const { return static_cast<int>((flags >> 16) & 0xFFu); }
    bool Negative() const { return (flags & 0x80000000u) != 0; }
    // Scale within 0..28 and no bits outside the scale and sign fields.
    bool Valid() const { return (flags & 0x7F00FFFFu) == 0 && Scale() <= 28; }

    // Plain decimal text keeping the scale's trailing zeros ("-1.50").
    std::string ToString() const;
    // Parses "[-]digits[.digits]"; nullopt when malformed or out of range.
    static std::optional<Decimal> Parse(std::string_view text);

    // Conversions as the numeric kinds convert among themselves: integers
    // exactly; reals rounded to `significantDigits` (7 for 32-bit, 15 for
    // 64-bit reals), trailing zeros dropped, nullopt for NaN, infinities and
    // magnitudes beyond 96 bits.
    static Decimal FromInteger(std::int64_t v);
    static std::optional<Decimal> FromReal(double v, int significantDigits);
    long double ToLongDouble() const;
    // Rounded to the nearest integer, ties to even; nullopt beyond 64 bits.
    std::optional<std::int64_t> RoundToInt64() const;

    friend bool operator==(const Decimal&, const Decimal&) = default;
};

}  // namespace eng
