/*
 * Pins down the vector, angle, comparison and shuffle helpers of MorloExtensions and
 * MorloUtilities with known values. The clamps take a selector vector whose non-zero components
 * mark what to change, and the others pass through as they were. For the random helpers the tests
 * reseed eng::Random and repeat the draws by hand, which fixes the number and order of draws as
 * well as the results.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "src/tools/extensions.h"
#include "src/tools/utilities.h"

namespace {

namespace ext = ba::MorloExtensions;
using eng::Vec2;
using eng::Vec3;

TEST(Shuffle, FollowsTheDrawOrderAndKeepsTheElements) {
    eng::Engine engine;
    eng::Random::Seed(7);
    std::vector<int> v{0, 1, 2, 3, 4, 5};
    ext::Shuffle(v);
    // Replay the same draws by hand.
    eng::Random::Seed(7);
    std::vector<int> expected{0, 1, 2, 3, 4, 5};
    // The swap works from the end: k is drawn while n is still the old count, then n drops to the
    // index of the last open slot. The first round draws from 0 to 5 and swaps with index 5, and
    // six elements take five draws.
    for (int n = 6; n > 1;) {
        int k = eng::Random::Range(0, n);
        --n;
        std::swap(expected[static_cast<std::size_t>(n)], expected[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(v, expected);
    std::array<int, 3> arr{1, 2, 3};
    ba::MorloUtilities::Shuffle(arr);
    // Sorting removes the unknown order, which leaves only the check that no element was lost or
    // doubled.
    std::sort(arr.begin(), arr.end());
    EXPECT_EQ(arr, (std::array<int, 3>{1, 2, 3}));
}

TEST(Shuffle, OneOrNoElementMakesNoDraw) {
    eng::Engine engine;
    eng::Random::Seed(11);
    // Keeps the first value that follows seed 11. Had either shuffle made a draw, the last line
    // would read a later value of the sequence.
    const int first = eng::Random::Range(0, 1000000);
    eng::Random::Seed(11);
    std::vector<int> one{42}, none;
    ext::Shuffle(one);
    ext::Shuffle(none);
    EXPECT_EQ(one, std::vector<int>{42});
    EXPECT_EQ(eng::Random::Range(0, 1000000), first);
}

TEST(Clamps, ClampOnlyTheSelectedComponents) {
    EXPECT_EQ(ext::VectorClamp(Vec3{-5, 5, 0.5f}, Vec3{1, 0, 2}, 0, 1), (Vec3{0, 5, 0.5f}));
    // A negative selector counts as selected: x has 0 and stays at -5, y has -1 and is clamped
    // from 5 to 1.
    EXPECT_EQ(ext::VectorClamp(Vec2{-5, 5}, Vec2{0, -1}, 0, 1), (Vec2{-5, 1}));
    EXPECT_EQ(ext::VectorEqualClamp(Vec2{-5, 5}, Vec2{1, 1}, 0, 1), (Vec2{0, 1}));
    Vec3 v{3, -3, 3};
    ext::ClampVector(v, Vec3{1, 1, 0}, -1, 1);
    EXPECT_EQ(v, (Vec3{1, -1, 3}));
    const eng::Quat q = ext::QuaterinonClamp(eng::Quat{2, -2, 0.5f, 9}, eng::Quat{1, 1, 1, 0}, -1, 1);
    EXPECT_EQ(q, (eng::Quat{1, -1, 0.5f, 9}));
    EXPECT_EQ(ba::MorloUtilities::EqualClamp(5, 0, 1), 1);
    EXPECT_EQ(ba::MorloUtilities::EqualClamp(1, 2, 0), 2) << "min wins when the bounds are crossed";
}

TEST(ClampAngle, WrapsBeforeClamping) {
    struct Case {
        float in, min, max, out;
    };
    // Also covered are whole turns, where 740 becomes 20, and both ends of the wrapped range,
    // where 180 and -180 each stay as they are.
    const Case cases[] = {
        {350, -30, 30, -10},  // 350 is -10, not far above 30
        {190, -45, 45, -45},  // 190 is -170
        {-200, -180, 180, 160}, {720 + 20, -90, 90, 20}, {100, -30, 30, 30},
        {180, -180, 180, 180},  {-180, -180, 180, 180},
    };
    for (const Case& c : cases) {
        const Vec3 r = ext::ClampAngle(Vec3{c.in, 400, c.in}, Vec3{1, 0, 1}, c.min, c.max);
        EXPECT_FLOAT_EQ(r.x, c.out) << c.in;
        EXPECT_FLOAT_EQ(r.z, c.out) << c.in;
        EXPECT_EQ(r.y, 400) << "unselected component kept";
    }
    EXPECT_TRUE(std::isnan(ext::WrapAngle(std::numeric_limits<float>::quiet_NaN())));
}

TEST(Directions, DifferenceAndNormalizedDifference) {
    EXPECT_EQ(ext::Direction(Vec3{3, 2, 1}, Vec3{1, 1, 1}), (Vec3{2, 1, 0}));
    EXPECT_EQ(ext::NormalizedDirection(Vec3{1, 2, 3}, Vec3{1, 2, 3}), Vec3{}) << "equal vectors give zero";
    // The difference is about 0.000001. Without the threshold it would be scaled up to a full unit
    // vector along y.
    EXPECT_EQ(ext::NormalizedDirection(Vec2{1, 1}, Vec2{1, 1.000001f}), Vec2{}) << "within 0.00001 counts as zero";
    const Vec2 n = ext::NormalizedDirection(Vec2{3, 4}, Vec2{0, 0});
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    Vec3 a{0, 0, 5};
    // The Get forms write their result into the first argument: (0, 0, 5) minus (0, 0, 1) is (0,
    // 0, 4), which normalizes to (0, 0, 1).
    ext::GetNormalizedDirection(a, Vec3{0, 0, 1});
    EXPECT_EQ(a, (Vec3{0, 0, 1}));
    Vec2 b{5, 5};
    ext::GetDirection(b, Vec2{1, 2});
    EXPECT_EQ(b, (Vec2{4, 3}));
}

TEST(Comparisons, ToleranceIsInclusive) {
    EXPECT_TRUE(ext::VectorsEqualIgnoreY(Vec3{1, 5, 2}, Vec3{1, -5, 2}));
    EXPECT_FALSE(ext::VectorsEqualIgnoreY(Vec3{1, 5, 2}, Vec3{1, 5, 2.0001f}));
    EXPECT_TRUE(ext::VectorsEqual(Vec3{1, 2, 3}, Vec3{1, 2, 3}, 0));
    EXPECT_FALSE(ext::VectorsEqual(Vec3{1, 2, 3}, Vec3{1, 2, 3.0001f}, 0));
    // 0.5 and 0.75 are exact in binary, so rounding cannot blur the test at the limit.
    EXPECT_TRUE(ext::VectorsEqual(Vec2{0, 0}, Vec2{0.5f, -0.5f}, 0.5f)) << "a difference equal to the tolerance";
    EXPECT_FALSE(ext::VectorsEqual(Vec2{0, 0}, Vec2{0.5f, -0.75f}, 0.5f));
}

TEST(RandomVectors, DrawOnlySelectedComponentsInOrder) {
    eng::Engine engine;
    eng::Random::Seed(3);
    // x is drawn before z, as the declarators run from left to right. A helper that also made a
    // draw for the unselected y would get a different z.
    const float x = eng::Random::Range(-1.0f, 1.0f), z = eng::Random::Range(-1.0f, 1.0f);
    eng::Random::Seed(3);
    EXPECT_EQ(ext::RandomizeVector(Vec3{9, 9, 9}, Vec3{1, 0, 1}, -1, 1), (Vec3{x, 9, z}));
    eng::Random::Seed(3);
    // With no input vector to keep, the unselected y comes out as 0 here, not 9.
    EXPECT_EQ(ba::MorloUtilities::GenerateRandomVector(Vec3{1, 0, 1}, -1, 1), (Vec3{x, 0, z}));
}

}  // namespace
