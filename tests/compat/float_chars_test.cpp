// The stand-ins for floating-point from_chars/to_chars, held against the
// standard library's own on a machine that has them.
#include "compat/float_chars.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

// The reference text: to_chars without a precision gives the shortest text that reads back to the
// same value. For a float or double that fits easily in 64 characters, and r.ptr marks the end
// because no terminator is written.
template <class T>
std::string StdText(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class T>
std::string CompatText(T v) {
    char buf[64];
    auto r = ba::compat::FloatToChars(buf, buf + sizeof buf, v);
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns a string.
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

TEST(FloatToChars, WritesWhatTheStandardLibraryWritesForATableOfValues) {
    // The values sit where the form or the digits are easily got wrong: signed zero, the switch
    // between fixed and scientific form, and the smallest and largest doubles. The last, 2^53 + 1,
    // has no double of its own and is stored as 9007199254740992.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.1,
                             0.5,
                             1.5,
                             2.0 / 3.0,
                             10.0,
                             100.0,
                             1e5,
                             123456.0,
                             1234567.0,
                             1e7,
                             1e15,
                             1e16,
                             1e21,
                             1e22,
                             1e-4,
                             1e-5,
                             0.0001234,
                             3.14159265358979,
                             299792458.0,
                             1e300,
                             1e-300,
                             5e-324,
                             1.7976931348623157e308,
                             2.2250738585072014e-308,
                             0.3,
                             1e23,
                             9007199254740993.0};
    for (double v : values) {
        EXPECT_EQ(CompatText(v), StdText(v)) << "double " << StdText(v);
        // The same value has another shortest text as a float: 2/3 gives 0.6666666666666666 as a
        // double but 0.6666667 as a float. So the float overload is checked separately.
        const float f = static_cast<float>(v);
        EXPECT_EQ(CompatText(f), StdText(f)) << "float " << StdText(f);
    }
    // The limits of the float range, and whole numbers around 2^24, where floats stop holding
    // every integer: 16777217.0f is stored as 16777216.
    for (float f : {std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                    std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::epsilon(), 16777216.0f,
                    16777217.0f, 0.2f, 0.7f, 1.1f})
        EXPECT_EQ(CompatText(f), StdText(f)) << "float " << StdText(f);
}

TEST(FloatToChars, WritesInfinityAndNanAsTheStandardLibraryDoes) {
    const double inf = std::numeric_limits<double>::infinity();
    // Texts are compared, not values, since a NaN equals nothing, not even itself; the negated
    // values check that a sign is written as the library writes it.
    EXPECT_EQ(CompatText(inf), StdText(inf));
    EXPECT_EQ(CompatText(-inf), StdText(-inf));
    EXPECT_EQ(CompatText(std::numeric_limits<float>::quiet_NaN()), StdText(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(CompatText(-std::numeric_limits<double>::quiet_NaN()),
              StdText(-std::numeric_limits<double>::quiet_NaN()));
}

// Floats spread over every exponent: each text is the standard one and reads
// back to the same bits.
TEST(FloatToChars, MatchesTheStandardLibraryAcrossTheFloatRange) {
    int mismatches = 0;
    // Walks the bit patterns of the positive floats from the smallest subnormal up to, but not
    // including, infinity (0x7f800000). Each exponent spans 0x800000 patterns and the step is
    // about an eighth of that, so every exponent is hit some eight times, roughly 2040 values in
    // all. The odd step also varies the lowest mantissa bits.
    for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 0x000ffff1u) {
        const float f = std::bit_cast<float>(bits);
        const std::string text = CompatText(f);
        // Zero is not among the patterns tried, so a text that cannot be read leaves a value that
        // fails the comparison.
        float back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), bits) << text;
        if (text != StdText(f)) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(FloatToChars, ReportsABufferTooSmall) {
    char buf[4];
    // 0.125 needs five characters and the buffer has four. As with std::to_chars, the end pointer
    // then equals the end of the buffer, and the buffer's contents are not to be used.
    auto r = ba::compat::FloatToChars(buf, buf + sizeof buf, 0.125);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

// The name becomes part of the gtest name, so it must be unique and made of letters, digits and
// underscores.
struct ReadCase {
    const char* name;
    std::string_view text;
};

class FloatFromChars : public testing::TestWithParam<ReadCase> {};

// Same value (or same untouched value), same stop position and same error as
// the standard library, for float and for double.
TEST_P(FloatFromChars, ReadsAsTheStandardLibraryReads) {
    const std::string_view s = GetParam().text;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    {
        float mine = -7.0f, theirs = -7.0f;
        auto a = ba::compat::FloatFromChars(first, last, mine);
        auto b = std::from_chars(first, last, theirs);
        // The stop position shows how much was taken: "3.5kg" stops at 3, and "2e+" at 1, because
        // an exponent without digits is not part of the number.
        EXPECT_EQ(a.ptr - first, b.ptr - first);
        EXPECT_EQ(a.ec, b.ec);
        // NaNs may differ in their bits, so being NaN is enough. Other values are compared bit by
        // bit, which also tells -0 from 0 and shows an error in the last digit.
        if (std::isnan(theirs)) EXPECT_TRUE(std::isnan(mine));
        else EXPECT_EQ(std::bit_cast<std::uint32_t>(mine), std::bit_cast<std::uint32_t>(theirs));
    }
    {
        // Repeated for double because the ranges differ: "1e39" is too large for a float but an
        // ordinary double.
        double mine = -7.0, theirs = -7.0;
        auto a = ba::compat::FloatFromChars(first, last, mine);
        auto b = std::from_chars(first, last, theirs);
        EXPECT_EQ(a.ptr - first, b.ptr - first);
        EXPECT_EQ(a.ec, b.ec);
        if (std::isnan(theirs)) EXPECT_TRUE(std::isnan(mine));
        else EXPECT_EQ(std::bit_cast<std::uint64_t>(mine), std::bit_cast<std::uint64_t>(theirs));
    }
}

// Several texts are valid only in part or not at all for from_chars: "+1" and " 1" are refused,
// "0x1p3" reads as 0 and stops at the x, and "infinit" reads as inf and stops after three letters.
// A new case needs no expected result, as the standard library supplies it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatFromChars,
    testing::Values(ReadCase{"integer", "42"}, ReadCase{"negative", "-1.5"}, ReadCase{"point_first", ".25"},
                    ReadCase{"point_last", "5."}, ReadCase{"exponent", "1.5e3"}, ReadCase{"negative_exponent", "25E-2"},
                    ReadCase{"exponent_without_digits", "2e"}, ReadCase{"exponent_sign_only", "2e+"},
                    ReadCase{"stops_at_a_letter", "3.5kg"}, ReadCase{"second_point", "1.2.3"},
                    ReadCase{"plus_sign", "+1"}, ReadCase{"leading_space", " 1"}, ReadCase{"empty", ""},
                    ReadCase{"minus_only", "-"}, ReadCase{"point_only", "."}, ReadCase{"hex_prefix", "0x1p3"},
                    ReadCase{"inf", "inf"}, ReadCase{"infinity", "-Infinity"}, ReadCase{"infinit", "infinit"},
                    ReadCase{"nan", "nan"}, ReadCase{"nan_payload", "nan(123)"}, ReadCase{"nan_open_payload", "nan(12"},
                    ReadCase{"overflow", "1e999"}, ReadCase{"underflow", "1e-999"}, ReadCase{"float_overflow", "1e39"},
                    ReadCase{"long",
                             "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899"},
                    ReadCase{"letters", "abc"}),
    [](const testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.name); });

TEST(FloatFromChars, StopsAtTheEndOfAnUnterminatedBuffer) {
    // The third digit lies just past the end that is passed in. A reader that looked for a
    // terminator or ran on would return 125 instead of 12.
    const char text[] = {'1', '2', '5'};
    double v = 0;
    auto r = ba::compat::FloatFromChars(text, text + 2, v);
    EXPECT_EQ(r.ptr, text + 2);
    EXPECT_EQ(v, 12.0);
}

}  // namespace
