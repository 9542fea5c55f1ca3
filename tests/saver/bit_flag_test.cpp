/*
 * Checks the bit flag types of 8, 16, 32 and 64 bits. The typed tests run the same body once per
 * width and take their limits from the type's own W, so they hold no width-specific numbers. The
 * plain tests below them cover what differs by type: the raw accessors and the text forms.
 * Throughout, index 0 is the lowest bit and comes first in arrays and text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "src/saver/bit_flag.h"

namespace {

using ba::BitFlag16;
using ba::BitFlag32;
using ba::BitFlag64;
using ba::BitFlag8;

template <class F>
class BitFlagWidths : public ::testing::Test {};
using Widths = ::testing::Types<BitFlag8, BitFlag16, BitFlag32, BitFlag64>;
// gtest needs the type list tied to the suite before the first TYPED_TEST that uses it.
TYPED_TEST_SUITE(BitFlagWidths, Widths);

TYPED_TEST(BitFlagWidths, IndexesClampIntoRange) {
    constexpr int W = TypeParam::W;
    TypeParam f;
    // A negative index clamps to 0, so the raw value becomes 1.
    f.SetBit(-1);
    EXPECT_EQ(f.Raw(), 1u);
    f.SetBit(W);
    // 100 lies beyond even the widest type, so both calls set the top bit.
    f.SetBit(100);
    EXPECT_TRUE(f.CheckBit(W - 1));
    EXPECT_TRUE(f.CheckBit(W + 5));
    EXPECT_TRUE(f.CheckBit(-7));
    // With 8 bits this is 1 | 128 = 129. The 1 takes the raw type before the shift so that 64 bits
    // do not overflow an int, and the outer cast undoes the promotion of narrow types to int.
    EXPECT_EQ(f.Raw(), static_cast<decltype(f.Raw())>(1 | (decltype(f.Raw()){1} << (W - 1))));
}

TYPED_TEST(BitFlagWidths, ResetBitClearsOnlyThatFlagAndReturnsTheRawValue) {
    TypeParam f;
    f.SetBit(1);
    f.SetBit(3);
    // Bits 1 and 3 make 2 + 8 = 10; clearing bit 3 leaves 2.
    EXPECT_EQ(f.ResetBit(3), 2u);
    EXPECT_TRUE(f.CheckBit(1));
    EXPECT_FALSE(f.CheckBit(3));
}

TYPED_TEST(BitFlagWidths, OperatorsCopyAndTestOneFlag) {
    constexpr int top = TypeParam::W - 1;
    const TypeParam f = TypeParam() + top;
    const TypeParam g = f + 2;
    // The comparison asks whether that one flag is set, not whether the values are equal, so g can
    // equal both 2 and top.
    EXPECT_TRUE(f == top);
    EXPECT_TRUE(f != 2);
    EXPECT_TRUE(g == 2);
    const TypeParam h = g - top;
    EXPECT_TRUE(g == top);  // the left operand is never changed
    EXPECT_TRUE(h != top);
    // Only bit 2 is left once top is removed: 1 << 2 = 4.
    EXPECT_EQ(h.Raw(), 4u);
}

TYPED_TEST(BitFlagWidths, BoolArraysUpToTheWidthAreAcceptedLongerOnesLogAndClear) {
    constexpr std::size_t W = TypeParam::W;
    std::vector<std::string> errors;
    auto id = eng::Log::Subscribe([&](const std::string& m, const std::string&, eng::LogType) { errors.push_back(m); });
    eng::Log::SetEcho(eng::Log::Echo::None);
    EXPECT_EQ(TypeParam(std::vector<bool>{}).Raw(), 0u);
    // Element 0 is bit 0, so true, false, true gives 1 + 4 = 5.
    EXPECT_EQ(TypeParam(std::vector<bool>{true, false, true}).Raw(), 5u);
    std::vector<bool> full(W, true);
    EXPECT_TRUE(TypeParam(full).CheckBit(static_cast<int>(W) - 1));
    // An array of exactly W elements must not log, so the single error below belongs to the longer
    // one.
    EXPECT_TRUE(errors.empty());
    // One element too many is the smallest array to be refused; the result is 0, not the first W
    // bits.
    std::vector<bool> wide(W + 1, true);
    EXPECT_EQ(TypeParam(wide).Raw(), 0u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Tried to initialize an " + std::to_string(W) + " bit BitFlag with a wider bool array");
    eng::Log::Unsubscribe(id);
    eng::Log::SetEcho(eng::Log::Echo::Errors);
}

TYPED_TEST(BitFlagWidths, BitArrayHasExactlyWElements) {
    TypeParam f;
    f.SetBit(0);
    f.SetBit(TypeParam::W - 1);
    std::vector<bool> a = f.GetBitArray();
    ASSERT_EQ(a.size(), static_cast<std::size_t>(TypeParam::W));
    // Only the two ends are set: for 8 bits, indexes 0 and 7.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], i == 0 || i + 1 == a.size()) << i;
}

TEST(BitFlag, SixtyFourBitFlagsAboveThirtyTwoWork) {
    std::vector<bool> bits(64, false);
    bits[40] = true;
    BitFlag64 f(bits);
    EXPECT_TRUE(f.CheckBit(40));
    // A shift cut to 32 bits would wrap 40 to 40 - 32 = 8, so bit 8 has to stay clear.
    EXPECT_FALSE(f.CheckBit(8));
    EXPECT_TRUE(f == 40);
    std::vector<bool> back = f.GetBitArray();
    for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(back[i], i == 40);
    EXPECT_EQ(f.GetLong(), 1ull << 40);
}

TEST(BitFlag, EightBitSetAndResetAll) {
    BitFlag8 f;
    f.SetAllBits();
    EXPECT_EQ(f.GetByte(), 255);
    f.ResetAllBits();
    EXPECT_EQ(f.GetByte(), 0);
}

TEST(BitFlag, TextForms) {
    // The lowest flag is written first: 5 has bits 0 and 2 set, hence 1, 0, 1. Wider types put one
    // such group per byte inside braces.
    EXPECT_EQ(BitFlag8(5).ToString(), "(1, 0, 1, 0, 0, 0, 0, 0)");
    EXPECT_EQ(BitFlag16(5).ToString(), "{ (1, 0, 1, 0, 0, 0, 0, 0) (0, 0, 0, 0, 0, 0, 0, 0) }");
    EXPECT_EQ(
        BitFlag32().ToString(),
        "{ (0, 0, 0, 0, 0, 0, 0, 0) (0, 0, 0, 0, 0, 0, 0, 0) (0, 0, 0, 0, 0, 0, 0, 0) (0, 0, 0, 0, 0, 0, 0, 0) }");
    // Bit 63 is the last flag, so it must be the final digit of the last group.
    std::string top = (BitFlag64() + 63).ToString();
    const std::string tail = "(0, 0, 0, 0, 0, 0, 0, 1) }";
    ASSERT_GE(top.size(), tail.size());
    EXPECT_EQ(top.substr(top.size() - tail.size()), tail);
    // With start position 0, rfind can match only at the beginning, which makes this a prefix
    // check.
    EXPECT_EQ(top.rfind("{ ", 0), 0u);
}

}  // namespace
