#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/real_text.h"

namespace {

template <class T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;  // NOLINT(bugprone-suspicious-memory-comparison): the very bits
}

// The edge values of both widths: their text, and back to the very same bits.
TEST(RealText, EdgeValuesRoundTripBitForBit) {
    const std::pair<float, const char*> floats[] = {
        {FLT_MAX, "3.4028235e+38"},
        {-FLT_MAX, "-3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {-0.0f, "-0.0"},
        {0.0f, "0.0"},
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {16777216.0f, "16777216.0"},
        {std::nextafter(1.0f, 2.0f), "1.0000001"},
        {3.14159274f, "3.1415927"},
        {123456.789f, "123456.79"},
        {0.333333343f, "0.33333334"},
        {8.38860800e+06f, "8388608.0"},
    };
    for (const auto& [v, text] : floats) {
        EXPECT_EQ(eng::RealText::Format(v), text);
        float back = 1.5f;
        ASSERT_TRUE(eng::RealText::Parse(eng::RealText::Format(v), back)) << text;
        EXPECT_TRUE(SameBits(back, v)) << text;
    }
    const double doubles[] = {DBL_MAX, DBL_MIN, std::numeric_limits<double>::denorm_min(), -0.0, 0.1, 1e300, 2.0 / 3.0};
    for (double v : doubles) {
        double back = 1.5;
        ASSERT_TRUE(eng::RealText::Parse(eng::RealText::Format(v), back)) << v;
        EXPECT_TRUE(SameBits(back, v)) << eng::RealText::Format(v);
    }
}

// Text goes straight to the width asked for, rounded once: values with nine
// significant digits, and more than a float can hold, land on the nearest float.
TEST(RealText, ParsingRoundsOnceAndRefusesWhatIsNoNumber) {
    const std::pair<const char*, float> good[] = {
        {"3.40282347e+38", FLT_MAX},
        {"3.4028235677973366e+38", FLT_MAX},  // just below the halfway point to infinity
        {"1.17549435e-38", FLT_MIN},
        {"1.4e-45", std::numeric_limits<float>::denorm_min()},
        {"0.100000001", 0.1f},
        {"-2.5E3", -2500.0f},
        {"1e-50", 0.0f},
        {"7", 7.0f},
        // Just above the halfway point between 1 and the next float: through
        // a double it would round to that point, then to even (1.0).
        {"1.00000005960464477550", std::nextafter(1.0f, 2.0f)},
    };
    for (const auto& [text, v] : good) {
        float back = 1.5f;
        ASSERT_TRUE(eng::RealText::Parse(text, back)) << text;
        EXPECT_TRUE(SameBits(back, v)) << text << " -> " << back;
    }
    float neg = 1.0f;
    ASSERT_TRUE(eng::RealText::Parse("-1e-50", neg));
    EXPECT_TRUE(SameBits(neg, -0.0f));
    for (const char* bad : {"3.5e38", "-1e39", "inf", "nan", "+1", "1e", ".", "", "0x10", "1.5f", " 1"}) {
        float back = 1.5f;
        EXPECT_FALSE(eng::RealText::Parse(bad, back)) << bad;
        EXPECT_EQ(back, 1.5f) << bad;
    }
    double d = 0;
    EXPECT_FALSE(eng::RealText::Parse("1e400", d));
    EXPECT_TRUE(eng::RealText::Parse("3.5e38", d));
}

TEST(RealText, FixedGivesTheAskedDecimalsAndNoNegativeZero) {
    struct Case {
        double v;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {12.48, 1, "12.5"}, {1, 0, "1"},    {-1.25, 2, "-1.25"}, {99.96, 1, "100.0"},
        {-0.04, 1, "0.0"},  {-0.0, 0, "0"}, {-0.6, 0, "-1"},     {1e6, 2, "1000000.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::RealText::Fixed(c.v, c.digits), c.text) << c.v << " to " << c.digits;
}

}  // namespace
