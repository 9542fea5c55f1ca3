#include "engine/io/decimal.h"

#include <algorithm>

namespace eng {
namespace {
__extension__ typedef unsigned __int128 U128;

constexpr U128 kMax96 = (static_cast<U128>(1) << 96) - 1;
}  // namespace

std::string Decimal::ToString() const {
    U128 m = (static_cast<U128>(hi) << 64) | (static_cast<U128>(mid) << 32) | lo;
    std::string digits;
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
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
        if (m > kMax96) return std::nullopt;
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
