/*
 * Checks the binary format byte by byte and then by reading it back. A BinaryWriter appends to a
 * byte vector owned by the test, and a BinaryReader walks over the same bytes; the values carry no
 * type tags, so reads must come in the order of the writes. Comparing with literal bytes matters
 * because a round trip alone would also pass if both sides shared the same mistake. The later
 * tests cover Decimal: its 16-byte layout, its text form, and its conversions from and to numbers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/binary_reader.h"
#include "engine/io/binary_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(BinaryIo, NumbersAreLittleEndianAndReadBack) {
    Bytes buf;
    eng::BinaryWriter w(buf);
    w.WriteInt32(3);
    w.WriteInt16(-2);
    w.WriteUInt8(0xAB);
    w.WriteInt64(std::numeric_limits<std::int64_t>::min());
    w.WriteUInt16(0x1234);
    w.WriteUInt32(0xDEADBEEF);
    w.WriteUInt64(0x0102030405060708ull);
    w.WriteSingle(1.5f);
    w.WriteDouble(-0.25);
    w.WriteBool(true);
    // The first three values by hand: 3 is 03 00 00 00, -2 is 0xFFFE and so FE FF, then the single
    // byte AB.
    const Bytes head = {0x03, 0, 0, 0, 0xFE, 0xFF, 0xAB};
    // Must stop the test on failure, since the next line takes seven bytes from the buffer.
    ASSERT_GE(buf.size(), head.size());
    EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 7), head);
    // The widths in the order written, 42 bytes in all: there is no padding or alignment between
    // values.
    EXPECT_EQ(buf.size(), 4u + 2 + 1 + 8 + 2 + 4 + 8 + 4 + 8 + 1);

    eng::BinaryReader r(buf);
    EXPECT_EQ(r.ReadInt32(), 3);
    EXPECT_EQ(r.ReadInt16(), -2);
    EXPECT_EQ(r.ReadUInt8(), 0xAB);
    EXPECT_EQ(r.ReadInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(r.ReadUInt16(), 0x1234);
    EXPECT_EQ(r.ReadUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(r.ReadUInt64(), 0x0102030405060708ull);
    EXPECT_EQ(r.ReadSingle(), 1.5f);
    EXPECT_EQ(r.ReadDouble(), -0.25);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_TRUE(r.AtEnd());
}

TEST(BinaryIo, AnyNonZeroByteReadsAsTrue) {
    Bytes buf = {0, 1, 2, 0xFF};
    eng::BinaryReader r(buf);
    EXPECT_FALSE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool());
}

TEST(BinaryIo, StringPrefixIsTheUtf8ByteCountIn7BitGroups) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // Each prefix byte holds seven bits, lowest group first, with the top bit set while more
    // follow. 300 is 2 * 128 + 44: 44 is 0x2C, with the top bit 0xAC, then 0x02. 127 is the last
    // length that fits in one byte; 16384 is the first that needs three.
    const Case cases[] = {{0, {0x00}},         {1, {0x01}},         {127, {0x7F}},
                          {128, {0x80, 0x01}}, {300, {0xAC, 0x02}}, {16384, {0x80, 0x80, 0x01}}};
    for (const Case& c : cases) {
        Bytes buf;
        eng::BinaryWriter w(buf);
        std::string text(c.length, 'x');
        w.WriteString(text);
        // An ASSERT, because the prefix is then cut out of the buffer by its expected size.
        ASSERT_EQ(buf.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())), c.prefix) << c.length;
        eng::BinaryReader r(buf);
        EXPECT_EQ(r.ReadString(), text);
        EXPECT_TRUE(r.AtEnd());
    }
    // Three 2-byte characters: prefix 06.
    Bytes buf;
    eng::BinaryWriter w(buf);
    w.WriteString("\xC3\xA9\xC3\xA8\xC3\xA0");
    // The prefix counts bytes, not characters: counting characters would give 03 here.
    EXPECT_EQ(buf.front(), 0x06);
}

TEST(BinaryIo, CharactersAreOneUtf16UnitInUtf8) {
    struct Case {
        char16_t unit;
        Bytes bytes;
    };
    const Case cases[] = {
        {u'A', {0x41}}, {u'\u00E9', {0xC3, 0xA9}}, {u'\u20AC', {0xE2, 0x82, 0xAC}}, {u'\uFFFF', {0xEF, 0xBF, 0xBF}}};
    for (const Case& c : cases) {
        Bytes buf;
        eng::BinaryWriter w(buf);
        // Unlike a string, a character has no length prefix; its lead byte tells the reader how
        // many bytes belong to it.
        w.WriteChar(c.unit);
        EXPECT_EQ(buf, c.bytes);
        eng::BinaryReader r(buf);
        EXPECT_EQ(r.ReadChar(), c.unit);
    }
    // A lone surrogate has no UTF-8 form: written as U+FFFD like standard encoders.
    Bytes buf;
    eng::BinaryWriter w(buf);
    w.WriteChar(static_cast<char16_t>(0xD800));
    EXPECT_EQ(buf, (Bytes{0xEF, 0xBF, 0xBD}));
}

TEST(BinaryIo, MalformedOrTruncatedInputThrowsAndNeverOverreads) {
    {
        const Bytes shortInt = {0x01, 0x00, 0x00};
        eng::BinaryReader r(shortInt);
        EXPECT_THROW(r.ReadInt32(), eng::BinaryReadError);
        // A read that fails takes nothing: the three bytes that were there are not consumed.
        EXPECT_EQ(r.Position(), 0u);
    }
    // In the second row the fifth byte still announces another one. The third row sets all 32
    // bits, 2^32 - 1, which would turn negative in a signed 32-bit length.
    const Bytes badStrings[] = {
        {0x05, 'a', 'b'},                // longer than the data
        {0x80, 0x80, 0x80, 0x80, 0x80},  // a length that never ends
        {0xFF, 0xFF, 0xFF, 0xFF, 0x0F},  // a length over 2^31-1
    };
    for (const Bytes& c : badStrings) {
        eng::BinaryReader r(c);
        EXPECT_THROW(r.ReadString(), eng::BinaryReadError);
    }
    // In order: cut short, a character that needs two UTF-16 units, an encoded surrogate, an
    // overlong form, and a continuation byte with no lead.
    const Bytes badChars[] = {{0xC3}, {0xF0, 0x9F, 0x98, 0x80}, {0xED, 0xA0, 0x80}, {0xC0, 0x80}, {0x80}};
    for (const Bytes& c : badChars) {
        eng::BinaryReader r(c);
        EXPECT_THROW(r.ReadChar(), eng::BinaryReadError);
    }
}

TEST(Decimal, WireLayoutAndValidation) {
    // This is -123.45: the digits 12345, a scale of 2 in the bits from 16 up, and the sign in the
    // top bit of the flags.
    eng::Decimal d{12345, 0, 0, (2u << 16) | 0x80000000u};
    Bytes buf;
    eng::BinaryWriter w(buf);
    w.WriteDecimal(d);
    ASSERT_EQ(buf.size(), 16u);
    // The flags come last and are little-endian, so bytes 12 to 15 are 00 00 02 80: the scale is
    // in byte 14 and the sign in byte 15.
    EXPECT_EQ(buf[12], 0);
    EXPECT_EQ(buf[14], 2);
    EXPECT_EQ(buf[15], 0x80);
    eng::BinaryReader r(buf);
    EXPECT_EQ(r.ReadDecimal(), d);

    // The first value is a scale of 29, one above the largest allowed. The other two set bits that
    // belong neither to the scale nor to the sign.
    for (std::uint32_t flags : {29u << 16, 1u, 0x00000100u}) {
        Bytes bad(12, 0);
        for (int i = 0; i < 4; ++i) bad.push_back(static_cast<std::uint8_t>(flags >> (8 * i)));
        eng::BinaryReader br(bad);
        EXPECT_THROW(br.ReadDecimal(), eng::BinaryReadError) << flags;
    }
}

TEST(Decimal, TextFormsRoundTrip) {
    // The scale is part of the value, so the trailing zeros of -123.4500 must come back. The long
    // integer is 2^96 - 1, the largest that the 96 bits of digits hold, and the last text uses all
    // 28 decimals; the refused list has the next integer up and a 29th decimal.
    const char* texts[] = {
        "0", "1", "-123.4500", "0.001", "79228162514264337593543950335", "-0.0000000000000000000000000001"};
    for (const char* t : texts) {
        auto d = eng::Decimal::Parse(t);
        ASSERT_TRUE(d) << t;
        EXPECT_EQ(d->ToString(), t);
    }
    for (const char* bad :
         {"", "-", "1.2.3", "abc", "79228162514264337593543950336", "1e5", "0.00000000000000000000000000001"})
        EXPECT_FALSE(eng::Decimal::Parse(bad)) << bad;
}

TEST(Decimal, ConversionsFromAndToNumbers) {
    struct RealCase {
        double value;
        int digits;
        const char* text;  // nullptr: not representable
    };
    // The value is rounded to the given number of significant digits first. 0.1f widened to double
    // is 0.10000000149..., which seven digits bring back to 0.1, and 123456789 becomes 123456800.
    // Then the 28 decimals limit it: 1.5e-28 rounds to 2e-28 and 1e-30 to 0. The top is about
    // 7.92e28, so 7.9e28 fits and 8e28 does not.
    const RealCase reals[] = {
        {static_cast<double>(0.1f), 7, "0.1"},
        {0.1, 15, "0.1"},
        {-2.5, 15, "-2.5"},
        {1e-30, 15, "0"},
        {1.5e-28, 15, "0.0000000000000000000000000002"},
        {123456789.0, 7, "123456800"},
        {7.9e28, 15, "79000000000000000000000000000"},
        {8e28, 15, nullptr},
        {1.0 / 0.0, 15, nullptr},
    };
    for (const RealCase& c : reals) {
        auto d = eng::Decimal::FromReal(c.value, c.digits);
        if (!c.text) {
            EXPECT_FALSE(d) << c.value;
            continue;
        }
        ASSERT_TRUE(d) << c.value;
        EXPECT_EQ(d->ToString(), c.text) << c.value;
        EXPECT_TRUE(d->Valid());
    }
    // The lowest value is the edge case because its magnitude, 2^63, does not fit in an int64, so
    // it cannot simply be negated.
    EXPECT_EQ(eng::Decimal::FromInteger(std::numeric_limits<std::int64_t>::min()).ToString(), "-9223372036854775808");
    EXPECT_EQ(eng::Decimal::FromInteger(-7).RoundToInt64(), -7);

    struct RoundCase {
        const char* text;
        std::optional<std::int64_t> rounded;
    };
    // Exact halves go to the even neighbour, so 0.5 gives 0 and both 1.5 and 2.5 give 2, while
    // 2.51 is past the half and gives 3. The range is checked after rounding: the last row would
    // become 2^63, one too many, and has no result.
    const RoundCase rounds[] = {{"0.5", 0},
                                {"1.5", 2},
                                {"2.5", 2},
                                {"-2.5", -2},
                                {"2.51", 3},
                                {"-9223372036854775808", INT64_MIN},
                                {"9223372036854775807.4", INT64_MAX},
                                {"9223372036854775807.5", std::nullopt}};
    for (const RoundCase& c : rounds) EXPECT_EQ(eng::Decimal::Parse(c.text)->RoundToInt64(), c.rounded) << c.text;
    // -12.25 has an exact binary form, so the conversion has no rounding to hide behind.
    EXPECT_DOUBLE_EQ(static_cast<double>(eng::Decimal::Parse("-12.25")->ToLongDouble()), -12.25);
}

}  // namespace
