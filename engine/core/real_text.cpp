/*
 * Writes floats and doubles as text and reads them back, with the work done in two templates
 * shared by both types. Reading takes two passes over the same text: a scan first settles whether
 * the form is allowed and how large the number is, then from_chars computes the value. A separate
 * fixed-decimal writer serves display.
 */
#include "engine/core/real_text.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>

namespace eng::RealText {
namespace {

template <class T>
void AppendReal(std::string& out, T v) {
    // NaN and infinity leave early, since their text holds no point or exponent and would
    // otherwise gain a ".0".
    if (std::isnan(v)) {
        out += "nan";
        return;
    }
    if (std::isinf(v)) {
        out += v > 0 ? "inf" : "-inf";
        return;
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    out += text;
    // "5" becomes "5.0", while "1e+20" already reads as a real and stays as it is.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// Only digits, one optional point, one optional exponent; no "inf", "nan",
// hex or leading '+' (which from_chars would take or reject inconsistently).
// magnitude: the decimal exponent of the first nonzero digit (0 for "5",
// -1 for "0.5"), so an out-of-range result can be told apart: below zero it
// underflowed, otherwise it overflowed.
bool ScanDecimal(std::string_view s, long long& magnitude) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    long long intDigits = 0, firstNonZero = -1, position = 0;
    auto digit = [&](bool integerPart) {
        if (firstNonZero < 0 && s[i] != '0') firstNonZero = position;
        ++position;
        if (integerPart) ++intDigits;
        ++i;
    };
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') digit(true);
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') digit(false);
    }
    if (position == 0) return false;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        std::size_t expDigits = 0;
        // The exponent stops growing once it reaches a thousand million, so a long run of digits
        // cannot overflow it, yet the remaining digits are still consumed.
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++expDigits)
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (s[i] - '0');
        if (expDigits == 0) return false;
        if (negative) exponent = -exponent;
    }
    // For "0.05" there is one integer digit and the first nonzero digit is at position 2, giving 1
    // - 2 - 1 = -2.
    magnitude = firstNonZero < 0 ? 0 : intDigits - firstNonZero - 1 + exponent;
    return i == s.size();
}

template <class T>
bool ParseReal(std::string_view s, T& out) {
    long long magnitude = 0;
    if (!ScanDecimal(s, magnitude)) return false;
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (p != s.data() + s.size()) return false;
    // from_chars reports overflow and underflow with the same code and leaves v alone, so the
    // magnitude decides: "1e400" fails, "-1e-400" becomes -0.0.
    if (ec == std::errc::result_out_of_range) {
        if (magnitude >= 0) return false;  // beyond the largest finite value
        v = s.front() == '-' ? -T(0) : T(0);
    } else if (ec != std::errc()) {
        return false;
    }
    out = v;
    return true;
}

}  // namespace

void Append(std::string& out, float v) { AppendReal(out, v); }
void Append(std::string& out, double v) { AppendReal(out, v); }

std::string Format(float v) {
    std::string s;
    AppendReal(s, v);
    return s;
}

std::string Format(double v) {
    std::string s;
    AppendReal(s, v);
    return s;
}

bool Parse(std::string_view text, float& out) { return ParseReal(text, out); }
bool Parse(std::string_view text, double& out) { return ParseReal(text, out); }

std::string Fixed(double v, int digits) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(digits);
    // Values that would round to zero are replaced by a plain 0.0, such as -0.04 with one digit,
    // where the threshold is 0.05.
    s << (std::fabs(v) < 0.5 * std::pow(10.0, -digits) ? 0.0 : v);  // no "-0.0"
    return s.str();
}

}  // namespace eng::RealText
