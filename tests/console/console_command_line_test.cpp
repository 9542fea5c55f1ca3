// The console's command line beyond typing: the history and where it is
// kept, Tab completion, the chips of the touch screen, and copying rows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/data_folder.h"
#include "engine/core/reflection.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/input_field.h"
#include "src/console/console_completion.h"
#include "src/console/console_history.h"
#include "src/console/suggestion_strip.h"
#include "tests/console/console_fixture.h"
#include "tests/console/overlay_fixture.h"

namespace {

// "probe.Counters" and "probe.CountSettings" agree up to "probe.Count" and then differ, so
// completing a shorter prefix has to stop exactly there. Renaming either type changes the expected
// texts below.
struct Globals {
    static int count;
    static void Reflect(eng::TypeBuilder<Globals>& t) { t.Name("probe.Counters").Static("count", &Globals::count); }
};
int Globals::count = 1;
struct GlobalsToo {
    static int other;
    static void Reflect(eng::TypeBuilder<GlobalsToo>& t) {
        t.Name("probe.CountSettings").Static("other", &GlobalsToo::other);
    }
};
int GlobalsToo::other = 2;
// Registered like the others but without a static field. "ggv probe.Countl" would match it if
// completion looked at names alone.
struct NoStatics {
    static void Reflect(eng::TypeBuilder<NoStatics>& t) { t.Name("probe.Countless"); }
};
// Objects at namespace scope are built before main, so the three types are registered by the time
// a test body runs.
const eng::RegisterAtStart<Globals> kGlobals;
const eng::RegisterAtStart<GlobalsToo> kGlobalsToo;
const eng::RegisterAtStart<NoStatics> kNoStatics;

using Strings = std::vector<std::string>;

TEST(ConsoleHistoryTest, KeepsTheLinesThatRanAndBrowsesLikeAShell) {
    ba::ConsoleHistory h;
    for (const char* line : {"ls", "", " sum 1 2", "sum 1 2", "sum 1 2", "bad\nline", "ggv x"}) h.Add(line);
    EXPECT_EQ(h.entries(), (Strings{"ls", "sum 1 2", "ggv x"}));  // not empty, space-led, repeated or broken lines

    // The first step back stores the argument as the line being typed. Later calls pass an empty
    // string and do not replace it, since Newer still returns "half typed" at the end.
    EXPECT_EQ(h.Older("half typed"), "ggv x");
    EXPECT_EQ(h.Older(""), "sum 1 2");
    EXPECT_EQ(h.Older(""), "ls");
    EXPECT_EQ(h.Older(""), std::nullopt);  // the oldest stays
    EXPECT_EQ(h.Newer(), "sum 1 2");
    EXPECT_EQ(h.Newer(), "ggv x");
    EXPECT_EQ(h.Newer(), "half typed");  // past the newest: the line being typed comes back
    EXPECT_EQ(h.Newer(), std::nullopt);

    // Sixty more lines overflow the list, which drops from the front: "sum 10 0" to "sum 59 0"
    // remain, fifty entries, and the three older lines are gone.
    for (int i = 0; i < 60; ++i) h.Add("sum " + std::to_string(i) + " 0");
    ASSERT_EQ(h.entries().size(), ba::ConsoleHistory::kMaxEntries);
    EXPECT_EQ(h.entries().front(), "sum 10 0");
    EXPECT_EQ(h.entries().back(), "sum 59 0");
}

TEST(ConsoleHistoryTest, PersistedLinesComeBackInTheNextRun) {
    const auto dir = std::filesystem::temp_directory_path() / ("ba-history-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        // Each block has its own engine, destroyed at the closing brace, so only the folder on
        // disk carries lines from one run to the next. The folder is set after the engine exists
        // and before Persist reads from it.
        eng::Engine run;  // one run of the game
        eng::DataFolder::Set(dir);
        ba::ConsoleHistory first;
        first.Add("before persist");  // lines of an unpersisted history are not stored
        // Persist replaces the lines in memory with the stored ones. The folder is new, so the
        // list is empty afterwards and "before persist" is gone.
        first.Persist();
        EXPECT_TRUE(first.entries().empty());
        for (int i = 0; i < 55; ++i) first.Add("sum " + std::to_string(i) + " 1");
    }
    {
        eng::Engine run;  // the next run
        eng::DataFolder::Set(dir);
        ba::ConsoleHistory next;
        next.Persist();
        ASSERT_EQ(next.entries().size(), ba::ConsoleHistory::kMaxEntries);
        // Of the 55 lines numbered 0 to 54 the last fifty are kept, so the oldest one is number 5.
        EXPECT_EQ(next.entries().front(), "sum 5 1");
        EXPECT_EQ(next.Older(""), "sum 54 1");
    }
    std::filesystem::remove_all(dir);
}

class CompletionTest : public ba_test::ConsoleTest {};

TEST_F(CompletionTest, CompletesCommandNamesAndTheTypesGgvReads) {
    // Adds a fourth command that accepts an optional word. That is why Tab puts a space after
    // "wipe" but none after "ls".
    ba::Console::AddCommand(ba::ConfirmedCommand("wipe", "deletes the test data", [] {}));
    struct Case {
        const char* line;
        Strings candidates;
        const char* afterTab;
    };
    const Case cases[] = {
        {"s", {"sum"}, "sum "},
        {"L", {"ls"}, "ls"},  // ls takes nothing: no space, or the line would pass an empty parameter
        {"gg", {"ggv"}, "ggv "},
        {"w", {"wipe"}, "wipe "},
        {"x", {}, "x"},
        {"ggv probe.Cou", {"probe.CountSettings", "probe.Counters"}, "ggv probe.Count"},
        {"ggv PROBE.counters", {"probe.Counters"}, "ggv probe.Counters"},  // any case, then its own spelling
        {"GGV probe.C", {"probe.CountSettings", "probe.Counters"}, "GGV probe.Count"},
        {"ggv probe.Countl", {}, "ggv probe.Countl"},  // no static fields: nothing for ggv to show
        {"ggv  probe.C", {}, "ggv  probe.C"},          // two spaces: an empty parameter already
        {"ggv probe.Counters x", {}, "ggv probe.Counters x"},
        {"sum 1", {}, "sum 1"},
        {"wipe y", {}, "wipe y"},  // the word that confirms is never offered
        {" ls", {}, " ls"},
    };
    for (const Case& c : cases) {
        const ba::Completion got = console->Complete(c.line);
        Strings mine;
        // Other types may be registered in the same program. Names with a dot count only when they
        // start with "probe."; command names have no dot and pass.
        for (const std::string& s : got.candidates)
            if (s.rfind("probe.", 0) == 0 || s.find('.') == std::string::npos) mine.push_back(s);
        EXPECT_EQ(mine, c.candidates) << c.line;
        // Tab writes the longest beginning the candidates share: "ggv probe.Cou" becomes "ggv
        // probe.Count". A single candidate is written in full, in its own spelling, and with no
        // candidate the line stays as it was.
        EXPECT_EQ(ba::ApplyTab(c.line, got), c.afterTab) << c.line;
    }
    // Every command when nothing is typed yet, Tab leaving the empty line alone.
    EXPECT_EQ(console->Complete("").candidates, (Strings{"ggv", "ls", "sum", "wipe"}));
    EXPECT_EQ(ba::ApplyTab("", console->Complete("")), "");
}

// Drives the real overlay with typed text, keys and touches, so these tests cover the path from
// input to the field, the strip and the console.
class CommandLineUiTest : public ba_test::OverlayTest {
protected:
    // The order matters: the window is opened and given 0.4 seconds before the field is activated,
    // because text typed later goes to the active field.
    void SetUp() override {
        OverlayTest::SetUp();
        debugger->ShowDebugger();
        debugger->SetActiveWindow(0);
        Seconds(0.4f);
        field().ActivateInputField();
    }
    eng::InputField& field() { return *console().commandField; }
    // Input is only queued here; the engine step delivers it. Without the step the next check
    // would read the old text. A "\n" in the text submits the line.
    void Type(std::string_view text) {
        input.TypeText(text);
        engine.Step();
    }
    void Key(eng::KeyCode key) {
        input.TapKey(key);
        engine.Step();
    }
    ba::SuggestionStrip& strip() { return *console().suggestions; }
    // Press and release fall in different frames, as with a real finger, and two more frames pass
    // before the caller checks the result.
    void TapAt(const eng::RectTransform& rect) {
        const eng::Rect r = rect.WorldRect();
        input.BeginTouch(7, {r.x + r.width / 2, r.y + r.height / 2});
        engine.Step();
        input.EndTouch(7);
        Frames(2);
    }
    // Taps the first button with this object name. A missing button is reported without ending the
    // test, so the checks after it still run.
    void TapNamed(std::string_view name) {
        std::vector<eng::Button*> buttons;
        overlay->GetComponentsInChildren(buttons, false);
        for (eng::Button* b : buttons)
            if (b->gameObject().name() == name) return TapAt(*b->gameObject().GetComponent<eng::RectTransform>());
        ADD_FAILURE() << "no button " << name;
    }
    // A tap on the middle of a chip, through the event system.
    void TapChip(int i) {
        TapAt(*strip().chips[static_cast<std::size_t>(i)]->gameObject().GetComponent<eng::RectTransform>());
    }
};

TEST_F(CommandLineUiTest, UpAndDownRecallTheLinesTypedAndTabCompletes) {
    Type("sum 1 2\n");
    field().ActivateInputField();
    Type("ls\n");
    field().ActivateInputField();
    Type("gg");
    Key(eng::KeyCode::Tab);
    EXPECT_EQ(field().text(), "ggv ");
    Type("probe.Counters");
    // Two lines have run, so Up gives "ls" and then "sum 1 2". The first Down returns to "ls" and
    // the second leaves the history, bringing back the unfinished line.
    Key(eng::KeyCode::UpArrow);
    EXPECT_EQ(field().text(), "ls");
    Key(eng::KeyCode::UpArrow);
    EXPECT_EQ(field().text(), "sum 1 2");
    Key(eng::KeyCode::DownArrow);
    Key(eng::KeyCode::DownArrow);
    EXPECT_EQ(field().text(), "ggv probe.Counters");  // the line being typed, back again
    Type("\n");
    EXPECT_EQ(ba_test::LastMessage(console()), "count: 1");
    // The third entry is the line as submitted, with the part Tab filled in, not the keys that
    // were typed.
    EXPECT_EQ(console().history.entries(), (Strings{"sum 1 2", "ls", "ggv probe.Counters"}));
}

TEST_F(CommandLineUiTest, AConfirmedDestructiveLineIsNeverKeptInTheHistory) {
    int wiped = 0;
    ba::Console::AddCommand(ba::ConfirmedCommand("wipe", "deletes the test data", [&] { ++wiped; }));
    for (const char* line : {"wipe\n", "wipe yes\n", "WIPE yes\n"}) {
        field().ActivateInputField();
        Type(line);
    }
    // The bare "wipe" only asks, and the two confirmed lines run the action. "WIPE yes" is there
    // because the history must recognise the command in any case.
    EXPECT_EQ(wiped, 2);
    EXPECT_EQ(console().history.entries(), (Strings{"wipe"}));
    field().ActivateInputField();
    Key(eng::KeyCode::UpArrow);
    EXPECT_EQ(field().text(), "wipe");  // one key away is only the question
}

TEST_F(CommandLineUiTest, ChipsOfferCompletionsAsYouTypeAndTheHistoryOnTheButton) {
    Type("ggv probe.Cou");
    ASSERT_TRUE(strip().showing());
    ASSERT_EQ(strip().items(), (Strings{"probe.CountSettings", "probe.Counters"}));
    // Chips count from zero, so this is "probe.Counters". Only the unfinished word is replaced;
    // "ggv " stays in front of it.
    TapChip(1);
    EXPECT_EQ(field().text(), "ggv probe.Counters");
    EXPECT_FALSE(strip().showing());  // the word is complete
    Type("\n");
    field().ActivateInputField();
    Type("sum 2 2\n");

    TapNamed("History");
    // The newest line comes first here, the reverse of the order in which history.entries() holds
    // them.
    ASSERT_EQ(strip().items(), (Strings{"sum 2 2", "ggv probe.Counters"}));
    TapChip(1);
    EXPECT_EQ(field().text(), "ggv probe.Counters");
    EXPECT_TRUE(field().isFocused());
}

TEST_F(CommandLineUiTest, CopyPutsTheRowsShownOnTheClipboardAsPlainText) {
    // Rows logged while the overlay was starting would end up in the copied text too, so the list
    // is emptied first.
    console().CleanAllLogs();
    const std::string reference = "at f() (src/match/unit.cpp:7)";
    console().LogMessageReceived("<color=#f00>Spawn</color> unit", reference, eng::LogType::Log);
    console().LogMessageReceived("<color=#f00>Spawn</color> unit", reference, eng::LogType::Log);
    console().LogMessageReceived("no health", "", eng::LogType::Warning);
    console().LogMessageReceived("score", "", eng::LogType::Log);
    // The two equal rows become one with a count of 2. The search for "N" ignores case and keeps
    // "Spawn unit" and "no health", while "score" has no such letter and is left out.
    console().SetCollapse(true);
    console().SetSearch("N");
    TapNamed("Copy");
    // Copying drops the colour tags and keeps only the part of the reference in parentheses. A row
    // logged without a reference ends after its text.
    EXPECT_EQ(eng::Input::ClipboardText(),
              "message: Spawn unit (src/match/unit.cpp:7) (\u00d72)\n"
              "warning: no health\n");
}

}  // namespace
