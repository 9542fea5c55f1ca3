#pragma once
// Floating-point from_chars / to_chars for standard libraries that have only
// the integer ones. Built on strtod/strtof and snprintf, which round
// correctly; the C library's locale must be "C" (it is in a browser, and the
// game never changes it).
//
// FloatFromChars reads what std::from_chars reads in chars_format::general:
// an optional '-', digits with an optional point and exponent, "inf",
// "infinity", "nan" or "nan(...)"; no leading space, '+' or "0x".
// FloatToChars writes the shortest text that reads back to the same value,
// fixed or scientific, whichever is shorter (fixed on a tie), as
// std::to_chars(first, last, value) does.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace ba::compat {

namespace detail {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool StartsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p) {
        if (p == last) return false;
        char c = *p;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != *word) return false;
    }
    return true;
}

// Length of the decimal number at p (digits, point, exponent), 0 when none.
inline std::size_t DecimalLength(const char* p, const char* last) {
    const char* q = p;
    bool digits = false;
    while (q != last && IsDigit(*q)) ++q, digits = true;
    if (q != last && *q == '.') {
        ++q;
        while (q != last && IsDigit(*q)) ++q, digits = true;
    }
    if (!digits) return 0;
    if (q != last && (*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        if (e != last && IsDigit(*e)) {
            while (e != last && IsDigit(*e)) ++e;
            q = e;
        }
    }
    return static_cast<std::size_t>(q - p);
}

template <class T>
T Parse(const char* text, char** end) {
    if constexpr (std::is_same_v<T, float>) return std::strtof(text, end);
    else return std::strtod(text, end);
}

}  // namespace detail

template <class T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (p == last) return {first, std::errc::invalid_argument};
    if (detail::StartsWithNoCase(p, last, "inf")) {
        p += detail::StartsWithNoCase(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (detail::StartsWithNoCase(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last &&
                   (detail::IsDigit(*q) || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || *q == '_'))
                ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {p, std::errc()};
    }
    const std::size_t n = detail::DecimalLength(p, last);
    if (n == 0) return {first, std::errc::invalid_argument};
    const char* end = p + n;
    // strtod wants a terminated string; the number is copied out of the
    // caller's buffer, which need not be terminated.
    const auto size = static_cast<std::size_t>(end - first);
    char small[64];
    std::string large;
    const char* text = small;
    if (size < sizeof small) {
        std::memcpy(small, first, size);
        small[size] = '\0';
    } else {
        large.assign(first, end);
        text = large.c_str();
    }
    errno = 0;
    const T parsed = detail::Parse<T>(text, nullptr);
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

template <class T>
std::to_chars_result FloatToChars(char* first, char* last, T value) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
    char out[64];
    int length = 0;
    if (std::isnan(value) || std::isinf(value)) {
        length =
            std::snprintf(out, sizeof out, "%s%s", std::signbit(value) ? "-" : "", std::isnan(value) ? "nan" : "inf");
    } else {
        // The fewest significant digits that read back to the same value.
        char sci[40];
        int precision = 1;
        for (; precision < std::numeric_limits<T>::max_digits10; ++precision) {
            std::snprintf(sci, sizeof sci, "%.*e", precision - 1, static_cast<double>(value));
            if (detail::Parse<T>(sci, nullptr) == value) break;
        }
        std::snprintf(sci, sizeof sci, "%.*e", precision - 1, static_cast<double>(value));
        // sci is [-]d[.ddd]e±XX: split it into sign, digits and exponent.
        const char* s = sci;
        std::string sign;
        if (*s == '-') sign = "-", ++s;
        std::string digits;
        for (; *s != 'e'; ++s)
            if (*s != '.') digits += *s;
        const int exponent = std::atoi(s + 1);
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        const int count = static_cast<int>(digits.size());

        std::string fixed = sign;
        if (exponent >= count - 1) {
            // A whole number: its exact digits, which are as short as the
            // shortest digits padded with zeros and nearer to the value.
            char whole[320];
            std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
            fixed = whole;
        } else if (exponent >= 0) {
            fixed += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                     digits.substr(static_cast<std::size_t>(exponent) + 1);
        } else {
            fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
        std::string scientific = sign + digits.substr(0, 1);
        if (count > 1) scientific += "." + digits.substr(1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        scientific += tail;
        const std::string& best = fixed.size() <= scientific.size() ? fixed : scientific;
        length = static_cast<int>(best.size());
        std::memcpy(out, best.data(), best.size());
    }
    if (length > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, out, static_cast<std::size_t>(length));
    return {first + length, std::errc()};
}

}  // namespace ba::compat
