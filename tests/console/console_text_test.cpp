/*
 * Checks the string helpers behind the console by calling them directly, with no engine and no
 * shared state, so the tests can run in any order. The letter-case and number tests walk a table
 * of inputs and wanted results, while the source reference cases run as a parameterized suite, so
 * each trace is reported on its own. Bad input has a fixed result here too: unfilled placeholders,
 * broken UTF-8 and malformed numbers are all pinned down.
 */
#include "src/console/console_text.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatTextTest, ReplacesPlaceholdersInOrder) {
    EXPECT_EQ(ba::FormatText("{0}+{1}={2}", {"1", "2", "3"}), "1+2=3");
    EXPECT_EQ(ba::FormatText("{1}{0}{1}", {"a", "b"}), "bab");
    // One argument fills index 0 only, so an index past the end, a name, empty braces and a lone
    // brace come back as written.
    EXPECT_EQ(ba::FormatText("{2} {x} {} {", {"a"}), "{2} {x} {} {");
    // Both digits must be read as one index; eleven arguments are passed so that index 10 exists.
    EXPECT_EQ(ba::FormatText("{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}), "ten");
}

// A text with n separators gives n + 1 pieces: three spaces in the first text give four, and an
// empty text still gives one empty piece.
TEST(SplitKeepEmptyTest, KeepsEveryPiece) {
    EXPECT_EQ(ba::SplitKeepEmpty("sum  1 2", ' '), (std::vector<std::string>{"sum", "", "1", "2"}));
    EXPECT_EQ(ba::SplitKeepEmpty("", ' '), (std::vector<std::string>{""}));
    EXPECT_EQ(ba::SplitKeepEmpty(" ls ", ' '), (std::vector<std::string>{"", "ls", ""}));
}

struct RefCase {
    const char* trace;
    const char* expected;  // null: none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in RefCase's namespace. Null
// is replaced because streaming a null char pointer is undefined.
void PrintTo(const RefCase& c, std::ostream* os) { *os << (c.expected ? c.expected : "none"); }

class SourceReferenceTest : public ::testing::TestWithParam<RefCase> {};

TEST_P(SourceReferenceTest, ReadsTheFirstSourceLine) {
    auto r = ba::SourceReference(GetParam().trace);
    if (!GetParam().expected) {
        // The message is built only when the check fails, which is when r holds a value to
        // dereference.
        EXPECT_FALSE(r.has_value()) << *r;
    } else {
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Traces, SourceReferenceTest,
                         ::testing::Values(RefCase{"at void ba::Hud::Tick() (/x/y/hud.cpp:42)", "/x/y/hud.cpp:42"},
                                           RefCase{"Log:Write (object)\nGame.Hud:Start () (at Scripts/Hud.cs:12)\n",
                                                   "Scripts/Hud.cs:12"},
                                           RefCase{"engine frame\nat f() (a/b.h:7)\nat g() (c.cpp:9)", "a/b.h:7"},
                                           RefCase{"", nullptr}, RefCase{"no source here\nnor here", nullptr},
                                           // Only the first line naming a source file is examined.
                                           RefCase{"see main.cpp: it broke\nat g() (c.cpp:9)", nullptr}));

TEST(SourceReferenceTest, PathsUnderTheProjectAreRelative) {
    const std::string self = __FILE__;  // .../tests/console/console_text_test.cpp
    // If the compiler was given a path that already starts at tests/, root is empty and the
    // expected result stays the same.
    const std::string root = self.substr(0, self.rfind("tests/console/"));
    auto r = ba::SourceReference("at f() (" + root + "src/match/unit.cpp:3)");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, "src/match/unit.cpp:3");
}

TEST(WithSourceReferenceTest, AppendsASmallSecondLineOrNothing) {
    // MessageOf in the console fixture cuts at this same opening tag, newline and parenthesis, so
    // a change of format has to be made there too.
    EXPECT_EQ(ba::WithSourceReference("hit", "at f() (u.cpp:3)"), "hit<size=18>\n(u.cpp:3)</size>");
    EXPECT_EQ(ba::WithSourceReference("hit", "frame 1\nframe 2"), "hit");
}

TEST(CaseTextTest, MapsLettersBeyondAsciiAndKeepsBadBytes) {
    struct Case {
        const char* text;
        const char* lower;
        const char* upper;
    };
    // Some literals are split because a hex escape swallows every hex digit after it: the C of CHO
    // would otherwise become part of \x89.
    const Case cases[] = {
        {"Sum", "sum", "SUM"},
        {"\xc3\x89"
         "CHO",
         "\xc3\xa9"
         "cho",
         "\xc3\x89"
         "CHO"},                                                  // ÉCHO
        {"\xd0\x96\xd1\x83\xd0\xba", "\xd0\xb6\xd1\x83\xd0\xba",  // Жук
         "\xd0\x96\xd0\xa3\xd0\x9a"},
        {"\xff\xfe"
         "A",
         "\xff\xfe"
         "a",
         "\xff\xfe"
         "A"},                                                // not UTF-8
        {"A\xc3", "a\xc3", "A\xc3"},                          // cut short
        {"\xc0\xafZ", "\xc0\xafz", "\xc0\xafZ"},              // overlong
        {"\xed\xa0\x80x", "\xed\xa0\x80x", "\xed\xa0\x80X"},  // surrogate
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ba::ToLowerText(c.text), c.lower) << c.text;
        EXPECT_EQ(ba::ToUpperText(c.text), c.upper) << c.text;
    }
}

TEST(ParseInt32Test, AcceptsDecimalIntegersOnly) {
    struct Case {
        const char* text;
        ba::IntParse result;
        std::int32_t value;
    };
    // Values are tried on both sides of each 32-bit limit. The long run of nines does not fit 64
    // bits either, and must be reported as out of range, not wrapped.
    const Case cases[] = {
        {"0", ba::IntParse::Ok, 0},
        {"-0", ba::IntParse::Ok, 0},
        {"+17", ba::IntParse::Ok, 17},
        {"007", ba::IntParse::Ok, 7},
        {"2147483647", ba::IntParse::Ok, 2147483647},
        {"-2147483648", ba::IntParse::Ok, INT32_MIN},
        {"2147483648", ba::IntParse::OutOfRange, 0},
        {"-2147483649", ba::IntParse::OutOfRange, 0},
        {"99999999999999999999999999", ba::IntParse::OutOfRange, 0},
        {"", ba::IntParse::NotDecimal, 0},
        {"-", ba::IntParse::NotDecimal, 0},
        {"+-1", ba::IntParse::NotDecimal, 0},
        {"1e3", ba::IntParse::NotDecimal, 0},
        {"0x10", ba::IntParse::NotDecimal, 0},
        {" 1", ba::IntParse::NotDecimal, 0},
        {"1 ", ba::IntParse::NotDecimal, 0},
        {"\xd9\xa1", ba::IntParse::NotDecimal, 0},
    };
    for (const Case& c : cases) {
        // No case expects -1, so an Ok that never wrote v would fail. After other results v is not
        // checked, and the zeros in those table rows are filler.
        std::int32_t v = -1;
        EXPECT_EQ(ba::ParseInt32(c.text, v), c.result) << c.text;
        if (c.result == ba::IntParse::Ok) { EXPECT_EQ(v, c.value) << c.text; }
    }
}

}  // namespace
