// The console's search and collapsing: which rows show, and how matches are
// marked in a row's rich text.
#include <gtest/gtest.h>

#include "engine/ui/rich_text.h"
#include "src/console/console_search.h"
#include "tests/console/console_fixture.h"

namespace {

using ba_test::ConsoleTest;
using eng::LogType;

std::string Visible(std::string_view rich) {
    std::string out;
    eng::RichText::ForEachRun(rich, eng::TextStyle{}, [&](std::string_view run, const eng::TextStyle&) { out += run; });
    return out;
}

TEST(ConsoleSearchTest, MarksEveryMatchInTheVisibleTextWithTagsKeptWellNested) {
    struct Case {
        const char* text;
        const char* query;
        int matches;
        const char* marked;
    };
    const Case cases[] = {
        {"Sum 1 2", "sum", 1, "<m>Sum</m> 1 2"},
        {"aAaAa", "aa", 2, "<m>aA</m><m>aA</m>a"},
        {"end", "END", 1, "<m>end</m>"},
        // A match across a tag closes before it and opens again after it.
        {"<color=#f00>SUM:</color> 1+2=3", "sum: 1", 1, "<color=#f00><m>SUM:</m></color><m> 1</m>+2=3"},
        // Tags are not text: their words never match.
        {"<color=#f00>red</color>", "color", 0, "<color=#f00>red</color>"},
        // A tag that does not parse is shown, so it is text.
        {"a <unknown> b", "<unk", 1, "a <m><unk</m>nown> b"},
        // Any case beyond ASCII too.
        {"\xc3\x89"
         "CHO \xc3\xa9"
         "cho",
         "\xc3\x89"
         "cho",
         2,
         "<m>\xc3\x89"
         "CHO</m> <m>\xc3\xa9"
         "cho</m>"},
        {"nothing here", "zzz", 0, "nothing here"},
        {"no query", "", 0, "no query"},
        {"the source<size=18>\n(src/console/console.cpp:12)</size>", "console.cpp", 1,
         "the source<size=18>\n(src/console/<m>console.cpp</m>:12)</size>"},
    };
    ba::MarkScratch scratch;
    std::string out;
    for (const Case& c : cases) {
        const int n = ba::MarkMatches(c.text, ba::FoldQuery(c.query), "#ff0", out, scratch);
        EXPECT_EQ(n, c.matches) << c.text;
        std::string want = c.marked;
        for (std::size_t at; (at = want.find("<m>")) != std::string::npos;) want.replace(at, 3, "<mark=#ff0>");
        for (std::size_t at; (at = want.find("</m>")) != std::string::npos;) want.replace(at, 4, "</mark>");
        EXPECT_EQ(out, want) << c.text;
        // Marks change how a row looks, never what it says.
        EXPECT_EQ(Visible(out), Visible(c.text)) << c.text;
    }
}

class SearchTest : public ConsoleTest {
protected:
    void Add(const char* text, LogType type = LogType::Log) { console->LogMessageReceived(text, "", type); }
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < console->VisibleRowCount(); ++i) {
            std::string s = console->VisibleRow(i).text;
            if (console->VisibleRowRepeats(i) > 1) s += " x" + std::to_string(console->VisibleRowRepeats(i));
            out.push_back(s);
        }
        return out;
    }
};

using Rows = std::vector<std::string>;

TEST_F(SearchTest, TheSearchFiltersRowsAsTheyComeAndTogetherWithTheKindFilters) {
    Add("Spawned <b>unit</b> 1");
    Add("nuke ready", LogType::Warning);
    Add("UNIT lost", LogType::Error);
    console->SetSearch("Unit");
    EXPECT_EQ(Shown(), (Rows{"Spawned <b>unit</b> 1", "UNIT lost"}));
    Add("unit 2");
    Add("score");
    EXPECT_EQ(Shown(), (Rows{"Spawned <b>unit</b> 1", "UNIT lost", "unit 2"}));
    console->SwitchElementsVisibility(2, false);
    EXPECT_EQ(Shown(), (Rows{"Spawned <b>unit</b> 1", "unit 2"}));
    console->SwitchElementsVisibility(2, true);
    console->SetSearch("");
    EXPECT_EQ(Shown().size(), 5u);
    console->SetSearch("b>");  // the tag's own characters are not text
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SearchTest, CollapsingJoinsIdenticalConsecutiveRowsOfOneKind) {
    for (const char* t : {"a", "a", "a", "b", "a", "a"}) Add(t);
    Add("a", LogType::Warning);  // the same words as another kind stay apart
    Add("a", LogType::Warning);
    console->SetCollapse(true);
    EXPECT_EQ(Shown(), (Rows{"a x3", "b", "a x2", "a x2"}));
    EXPECT_EQ(console->VisibleRow(3).logType, LogType::Warning);
    Add("a", LogType::Warning);  // a new row joins the run it continues
    Add("c");
    EXPECT_EQ(Shown(), (Rows{"a x3", "b", "a x2", "a x3", "c"}));
    // Rows the search leaves out do not break a run.
    console->SetSearch("a");
    console->SwitchElementsVisibility(1, false);
    EXPECT_EQ(Shown(), (Rows{"a x5"}));
    console->SetCollapse(false);
    EXPECT_EQ(Shown().size(), 5u);
}

// Past maxRows the oldest rows go: the search keeps finding exactly the rows
// that remain, and a collapsed run keeps counting.
TEST_F(SearchTest, DroppedRowsLeaveTheSearchAndTheCollapsedRuns) {
    console->CleanAllLogs();
    console->maxRows = 8;
    console->SetSearch("q");
    console->SetCollapse(true);
    for (int i = 0; i < 12; ++i) Add(i % 3 ? ("row " + std::to_string(i)).c_str() : ("q" + std::to_string(i)).c_str());
    // Past 8 rows, three go (what is over, and a quarter) and a row says so:
    // at the 9th and the 11th, so rows 6 to 11 stay beside the two notes.
    ASSERT_EQ(console->elements.size(), 8u);
    EXPECT_EQ(Shown(), (Rows{"q6", "q9"}));
    // The notes take places too: the first of the next three goes past the
    // cap again, and the oldest q9 with it.
    for (int i = 0; i < 3; ++i) Add("q9");
    EXPECT_EQ(Shown(), (Rows{"q9 x3"}));
    console->SetSearch("ROW 1");
    EXPECT_EQ(Shown(), (Rows{"row 11"}));
}

}  // namespace
