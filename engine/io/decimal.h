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

    friend bool operator==(const Decimal&, const Decimal&) = default;
};

}  // namespace eng
