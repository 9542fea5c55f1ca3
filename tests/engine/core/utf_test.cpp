// The one set of UTF-8 / UTF-16 rules every text of the program is read by.
#include "engine/core/utf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace utf = eng::Utf;

const std::string kEmoji = "\xF0\x9F\x98\x80";  // U+1F600: one code point, two UTF-16 units
const std::string kFffd = "\xEF\xBF\xBD";       // U+FFFD in UTF-8

// How each text decodes: the code points in order (U+FFFD for each maximal
// ill-formed subpart), and so its UTF-16 length.
TEST(Utf, DecodesWellFormedTextAndReplacesEachIllFormedSubpart) {
    // The split literals further down, such as "\xE2\x82" followed by "a", are needed because a
    // hex escape takes in every hex digit after it: written as one literal, the letter a would
    // become part of the escape.
    struct Case {
        const char* what;
        std::string text;
        std::u32string codePoints;
    } cases[] = {
        {"empty", "", U""},
        {"ASCII", "abc", U"abc"},
        {"two-byte", "h\xC3\xA9", U"h\u00E9"},
        {"three-byte", "\xE2\x82\xAC", U"\u20AC"},
        {"four-byte is one code point", kEmoji, U"\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"stray continuation bytes, one each", "\x80\xBF", U"\uFFFD\uFFFD"},
        {"lead byte at the end", "a\xC3", U"a\uFFFD"},
        {"truncated three-byte, then ASCII",
         "\xE2\x82"
         "a",
         U"\uFFFDa"},
        {"truncated four-byte is one replacement", "\xF0\x9F\x98", U"\uFFFD"},
        {"lead byte followed by a new character",
         "\xC3"
         "a",
         U"\uFFFDa"},
        {"overlong two-byte (C0 never starts one)", "\xC0\x80", U"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"bytes that never start a sequence", "\xF5\xFF", U"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        std::u32string got;
        std::size_t units = 0;
        // The loop has no step of its own and moves on by the decoded length, so the ASSERT on
        // that length must stop the test: a length of 0 would loop forever.
        for (std::size_t i = 0; i < c.text.size();) {
            const utf::Decoded d = utf::Decode(c.text, i);
            ASSERT_GE(d.length, 1) << c.what;
            // This holds because no row contains a real, well-formed U+FFFD; such a row would
            // decode as valid and still equal kReplacement.
            EXPECT_EQ(d.valid, d.codePoint != utf::kReplacement) << c.what;
            got.push_back(d.codePoint);
            // Counts the units independently, one code point at a time, for the two whole-text
            // functions to match below: kEmoji adds 2, a replaced subpart adds 1.
            units += utf::Utf16Units(d.codePoint);
            i += d.length;
        }
        EXPECT_EQ(got, c.codePoints) << c.what;
        EXPECT_EQ(utf::Utf16Length(c.text), units) << c.what;
        EXPECT_EQ(utf::ToUtf16(c.text).size(), units) << c.what;
    }
}

TEST(Utf, ConvertsBetweenUtf8AndUtf16) {
    // The pair for U+1F600 comes from 0x1F600 - 0x10000 = 0xF600: the upper ten bits, 0x3D, give
    // 0xD83D and the lower ten, 0x200, give 0xDE00.
    EXPECT_EQ(utf::ToUtf16("h\xC3\xA9" + kEmoji), (std::u16string{u'h', 0x00E9, 0xD83D, 0xDE00}));
    EXPECT_EQ(utf::ToUtf8(utf::ToUtf16("h\xC3\xA9" + kEmoji)), "h\xC3\xA9" + kEmoji);
    EXPECT_EQ(utf::ToUtf8(utf::ToUtf16("a\xFF")), "a" + kFffd) << "malformed input comes back mended";
    EXPECT_EQ(utf::ToUtf8(std::u16string{u'x', 0xD83D}), "x" + kFffd) << "a lone high surrogate";
    EXPECT_EQ(utf::ToUtf8(std::u16string{0xDE00, u'y'}), kFffd + "y") << "a lone low surrogate";
    // Both calls append to the same string, so the check also shows that the second keeps what the
    // first wrote.
    std::string out;
    utf::AppendUtf8(out, 0x110000);
    utf::AppendUtf8(out, 0xD800);
    EXPECT_EQ(out, kFffd + kFffd) << "no UTF-8 form: U+FFFD";
}

TEST(Utf, CutsOnlyBetweenCharacters) {
    // fits is the longest prefix of at most maxBytes that ends between characters. For two
    // two-byte characters and a limit of 3, the second would need byte 4, so the answer falls back
    // to 2.
    struct Case {
        std::string text;
        std::size_t maxBytes, fits;
    } cases[] = {
        {"abc", 5, 3},
        {"abc", 2, 2},
        {"a" + kEmoji, 4, 1},  // the emoji's four bytes do not fit in three
        {"a" + kEmoji, 5, 5},
        {"\xC3\xA9\xC3\xA9", 3, 2},
        {"a\xFF"
         "b",
         2, 2},  // a malformed byte is a character of its own
        {"", 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(utf::FitBytes(c.text, c.maxBytes), c.fits) << c.text << " in " << c.maxBytes;

    EXPECT_EQ(utf::LastCharacterStart(""), 0u);
    EXPECT_EQ(utf::LastCharacterStart("ab"), 1u);
    EXPECT_EQ(utf::LastCharacterStart("a" + kEmoji), 1u);
    // The split follows the decoder's: E2 82 is the start of one three-byte character and counts
    // as a single ill-formed subpart, while each stray 80 is a subpart by itself, so the last one
    // starts at 2.
    EXPECT_EQ(utf::LastCharacterStart("a\xE2\x82"), 1u) << "a truncated sequence goes whole";
    EXPECT_EQ(utf::LastCharacterStart("a\x80\x80"), 2u) << "stray bytes go one by one";
}

// The save file's character: exactly one UTF-16 unit, strict on reading.
TEST(Utf, SaveFileCharactersAreOneUnitOfOneToThreeBytes) {
    struct Case {
        char16_t unit;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{u'A', {0x41}}, {0x00E9, {0xC3, 0xA9}}, {0x20AC, {0xE2, 0x82, 0xAC}}, {0xFFFF, {0xEF, 0xBF, 0xBF}}};
    for (const Case& c : cases) {
        std::uint8_t out[3] = {};
        // Must be an ASSERT: the next line reads that many bytes from out, which has room for
        // three.
        ASSERT_EQ(utf::EncodeUnit(c.unit, out), c.bytes.size());
        EXPECT_EQ(std::vector<std::uint8_t>(out, out + c.bytes.size()), c.bytes);
        char16_t back = 0;
        EXPECT_EQ(utf::DecodeUnit(c.bytes, back), c.bytes.size());
        EXPECT_EQ(back, c.unit);
    }
    std::uint8_t out[3] = {};
    ASSERT_EQ(utf::EncodeUnit(0xD800, out), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), kFffd) << "a lone surrogate is written as U+FFFD";

    // In order: no input, a continuation byte without a lead, a lead without its continuation, an
    // overlong zero, an encoded surrogate, and a four-byte character, which would need two units.
    const std::vector<std::vector<std::uint8_t>> refused = {
        {}, {0x80}, {0xC3}, {0xC0, 0x80}, {0xED, 0xA0, 0x80}, {0xF0, 0x9F, 0x98, 0x80}};
    for (const auto& bytes : refused) {
        // The question mark is a marker: it shows that a refusal reports 0 bytes and does not
        // touch the output.
        char16_t unit = u'?';
        EXPECT_EQ(utf::DecodeUnit(bytes, unit), 0u) << bytes.size() << " bytes";
        EXPECT_EQ(unit, u'?') << "left alone";
    }
}

}  // namespace
