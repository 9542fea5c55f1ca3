/*
 * Checks name validation, the rule reported for a bad name, and the removal of characters from
 * text. Lengths are counted in UTF-16 units, not bytes: the minimum is included and the maximum
 * excluded. One table runs through VerifyName and BrokenNameRule together, so the two can't drift
 * apart. A further test holds the input field's character limit to the same count, including for
 * malformed UTF-8.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/utf.h"
#include "engine/ui/input_field.h"
#include "src/tools/extensions.h"

namespace {

using ba::MorloExtensions::ReplaceChars;
using ba::MorloExtensions::VerifyName;

// One row of the VerifyName table. An empty optional in invalid selects the overload that takes no
// character set, which is a different call from passing an empty set. The bounds are plain ints
// here and are narrowed to 16 bits in the test.
struct NameCase {
    const char* what;
    std::string name;
    int minLength;
    int maxLength;
    std::optional<std::u16string> invalid;
    bool expected;
};

// ctest lists each case as ".../<index>" with the index replaced by this
// text, so it is kept to letters, digits and underscores.
void PrintTo(const NameCase& c, std::ostream* os) {
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (const char* p = c.what; *p; ++p) *os << (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
}

// U+1F600 (an emoji) is two UTF-16 units; U+00E9 and U+00B7 are one each.
const std::string kEmoji = "\xF0\x9F\x98\x80";
// The set ends with a plain space, so a name with a space inside belongs among the cases that pass
// no set.
const std::u16string kLoginSet = u"\u00B7!?@ ";

class VerifyNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(VerifyNameTest, AnswersAsTheRulesSay) {
    const NameCase& c = GetParam();
    const auto lo = static_cast<std::int16_t>(c.minLength), hi = static_cast<std::int16_t>(c.maxLength);
    const bool got =
        c.invalid ? VerifyName(c.name, lo, hi, std::u16string_view(*c.invalid)) : VerifyName(c.name, lo, hi);
    EXPECT_EQ(got, c.expected) << c.what;
    // The rule a screen reports agrees with the check: none exactly when it passes.
    const auto rule = ba::MorloExtensions::BrokenNameRule(c.name, lo, hi, c.invalid ? *c.invalid : std::u16string());
    // BrokenNameRule takes a set in every call, so a case without one hands it an empty string,
    // which must forbid nothing.
    EXPECT_EQ(rule == ba::MorloExtensions::NameRule::Fine, c.expected) << c.what;
}

// Several rows sit right at a bound. Fourteen letters and an accent take 16 bytes but only 15
// units, so they pass under 16, while fourteen letters and an emoji reach 16 units and fail. In
// the last row the set holds just the first half of the emoji's surrogate pair, which is enough to
// reject it.
INSTANTIATE_TEST_SUITE_P(
    Cases, VerifyNameTest,
    ::testing::Values(NameCase{"empty name fails whatever the bounds", "", 0, 16, std::nullopt, false},
                      NameCase{"empty name fails even with a negative minimum", "", -5, 16, std::nullopt, false},
                      NameCase{"15 units pass under a bound of 16", std::string(15, 'a'), 0, 16, std::nullopt, true},
                      NameCase{"16 units fail: the maximum is excluded", std::string(16, 'a'), 0, 16, std::nullopt,
                               false},
                      NameCase{"below the minimum fails", "abc", 4, 16, std::nullopt, false},
                      NameCase{"at the minimum passes", "abcd", 4, 16, std::nullopt, true},
                      NameCase{"leading space fails", " bob", 0, 16, std::nullopt, false},
                      NameCase{"trailing space fails", "bob ", 0, 16, std::nullopt, false},
                      NameCase{"a space inside passes without a set", "Bob Smith", 0, 16, std::nullopt, true},
                      NameCase{"a tab at the end is not tested", "bob\t", 0, 16, std::nullopt, true},
                      NameCase{"a character of the set fails", "bo!b", 0, 16, kLoginSet, false},
                      NameCase{"the middle dot of the set fails",
                               "bo\xC2\xB7"
                               "b",
                               0, 16, kLoginSet, false},
                      NameCase{"nothing of the set passes", "Bob", 0, 16, kLoginSet, true},
                      NameCase{"an accent is one unit", std::string(14, 'a') + "\xC3\xA9", 0, 16, std::nullopt, true},
                      NameCase{"7 emoji are 14 units and pass",
                               [] {
                                   std::string s;
                                   // Seven times two units is 14, although the text is 28 bytes
                                   // long, so a byte count would wrongly fail this row.
                                   for (int i = 0; i < 7; ++i) s += kEmoji;
                                   return s;
                               }(),
                               0, 16, std::nullopt, true},
                      NameCase{"8 emoji are 16 units and fail",
                               [] {
                                   std::string s;
                                   // Eight times two units is 16, exactly the excluded maximum.
                                   for (int i = 0; i < 8; ++i) s += kEmoji;
                                   return s;
                               }(),
                               0, 16, std::nullopt, false},
                      NameCase{"14 letters and an emoji are 16 units and fail", std::string(14, 'a') + kEmoji, 0, 16,
                               std::nullopt, false},
                      NameCase{"a lone emoji meets a minimum of 2", kEmoji, 2, 16, std::nullopt, true},
                      NameCase{"a surrogate in the set rejects the emoji", "a" + kEmoji, 0, 16,
                               std::u16string(1, char16_t(0xD83D)), false}));

// Where a name breaks several rules, the row fixes which one is reported. An empty name is Empty
// even under a minimum of 4, not TooShort, and a leading space wins over the dot that follows it.
TEST(BrokenNameRule, NamesTheFirstRuleBrokenAndTheCharacter) {
    using ba::MorloExtensions::BrokenNameRule;
    using ba::MorloExtensions::NameRule;
    struct Row {
        std::string name;
        int minLength;
        NameRule rule;
    } rows[] = {
        {"", 0, NameRule::Empty},
        {"", 4, NameRule::Empty},
        {std::string(16, 'a'), 0, NameRule::TooLong},
        {"abc", 4, NameRule::TooShort},
        {" ab", 0, NameRule::SpaceAtEnd},
        {"Mr.Smith", 0, NameRule::InvalidCharacter},
        {" Mr.Smith", 0, NameRule::SpaceAtEnd},  // the ends are tested before the set
        {"Mr Smith", 0, NameRule::Fine},
    };
    for (const Row& r : rows) {
        // Reset for every row, since the check below also demands that it stays 0 unless the rule
        // is InvalidCharacter. For the name with both a leading space and a dot, the dot must
        // therefore not be written.
        char16_t offending = 0;
        EXPECT_EQ(BrokenNameRule(r.name, static_cast<std::int16_t>(r.minLength), 16, u".!", &offending), r.rule)
            << '"' << r.name << '"';
        EXPECT_EQ(offending, r.rule == NameRule::InvalidCharacter ? u'.' : 0) << r.name;
    }
}

TEST(VerifyNameUtf8Set, TakesTheSetAsUtf8Text) {
    // The dot is two bytes in UTF-8 but one unit once decoded, and the name must fail because of
    // that unit.
    EXPECT_FALSE(
        VerifyName("bo\xC2\xB7"
                   "b",
                   0, 16, std::string_view("\xC2\xB7")));
    EXPECT_TRUE(VerifyName("bob", 0, 16, std::string_view("\xC2\xB7")));
}

// The name field and the name check must agree on a name's length, or a name
// the field accepts could fail the check (or the other way round). Measured
// through their own rules: the smallest character limit at which the field
// keeps the whole text, and the smallest maximum VerifyName accepts it under
// (the maximum is excluded, so that is one more than its length).
TEST(NameLength, TheInputFieldAndVerifyNameCountAlike) {
    // The units are counted by hand, apart from both routines under test. Two emoji around an x
    // give 2 + 1 + 2 = 5, and the encoded surrogate gives three replacements plus the z, which is
    // 4.
    struct Case {
        const char* what;
        std::string text;
        int units;
    } cases[] = {
        {"ASCII", "Bob", 3},
        {"accents are one unit each", "h\xC3\xA9llo\xC3\xA9", 6},
        {"astral characters are two units each", kEmoji + "x" + kEmoji, 5},
        {"a bad byte is one replacement",
         "a\xFF"
         "b",
         3},
        {"a truncated emoji is one replacement", "x\xF0\x9F\x98", 2},
        {"an overlong form is a replacement per byte", "a\xC0\x80", 3},
        {"an encoded surrogate is a replacement per byte",
         "\xED\xA0\x80"
         "z",
         4},
        {"stray continuation bytes", "\x80\x80q", 3},
    };
    eng::Engine engine;
    auto* field = eng::GameObject::Create("Name")->AddComponent<eng::InputField>();
    // Tells whether the field keeps all of the text under the given limit. The text is emptied
    // before the new limit is set, so nothing left from an earlier try can affect the answer.
    auto keptWhole = [&](const std::string& text, int limit) {
        field->SetCharacterLimit(0);
        field->SetText("");
        field->SetCharacterLimit(limit);
        field->SetText(text);
        // The comparison is with the text after a trip through UTF-16, not with the raw bytes,
        // because a malformed input could never equal its mended form.
        return field->text() == eng::Utf::ToUtf8(eng::Utf::ToUtf16(text));  // bad bytes mended to U+FFFD
    };
    for (const Case& c : cases) {
        // Tries limits upward from 1. For Bob the limits 1 and 2 cut the text and 3 keeps it. The
        // cap of 64 ends the search if no limit works, and the comparison with the expected units
        // then fails.
        int byField = 1;
        while (byField < 64 && !keptWhole(c.text, byField)) ++byField;
        // Tries the same lengths through the name check, adding one because its maximum is
        // excluded. Bob is first accepted under a maximum of 4, which gives 3.
        int byName = 1;
        while (byName < 64 && !VerifyName(c.text, 0, static_cast<std::int16_t>(byName + 1))) ++byName;
        EXPECT_EQ(byField, c.units) << c.what;
        EXPECT_EQ(byName, c.units) << c.what;
        // The field's mended text measures the same to the check.
        ASSERT_TRUE(keptWhole(c.text, c.units)) << c.what;
        // Relies on the field still holding the whole text from the call just before. The mended
        // form of a three-unit text must pass under a maximum of 4 and fail under 3.
        EXPECT_TRUE(VerifyName(field->text(), 0, static_cast<std::int16_t>(c.units + 1))) << c.what;
        EXPECT_FALSE(VerifyName(field->text(), 0, static_cast<std::int16_t>(c.units))) << c.what;
    }
}

// Removal works on single UTF-16 units, not whole characters. A set given as UTF-8 is decoded
// first, so an emoji in it contributes both halves of its pair.
TEST(ReplaceChars, RemovesEveryUnitOfTheSet) {
    EXPECT_EQ(ReplaceChars("", u"abc"), "");
    EXPECT_EQ(ReplaceChars("hello", u"xyz"), "hello");
    EXPECT_EQ(ReplaceChars("h.e.l.l.o", u"."), "hello");
    EXPECT_EQ(ReplaceChars("a\xC2\xB7"
                           "b",
                           std::string_view("\xC2\xB7")),
              "ab");
    EXPECT_EQ(ReplaceChars("x" + kEmoji + "y", std::string_view(kEmoji)), "xy") << "both halves are in the set";
    // Only the first half, D83D, is in the set, so DE00 stays behind alone. It has no valid UTF-8
    // form, and the three bytes expected after the x are the encoding of U+FFFD.
    EXPECT_EQ(ReplaceChars("x" + kEmoji, std::u16string(1, char16_t(0xD83D))), "x\xEF\xBF\xBD")
        << "half a pair left behind becomes U+FFFD";
}

}  // namespace
