#include <gtest/gtest.h>

#include <thread>

#include "tests/console/console_fixture.h"

namespace {

using ba_test::ConsoleTest;
using eng::LogType;

TEST_F(ConsoleTest, RowsAlternateBackgroundsStartingPlain) {
    for (int i = 0; i < 4; ++i) eng::Log::Message("m");
    ASSERT_EQ(console->elements.size(), 4u);
    EXPECT_FALSE(console->elements[0].background);
    EXPECT_TRUE(console->elements[1].background);
    EXPECT_FALSE(console->elements[2].background);
    EXPECT_TRUE(console->elements[3].background);
}

TEST_F(ConsoleTest, KindsFallIntoThreeCategories) {
    // These numbers are also what SwitchElementsVisibility takes, so 2 switches errors, asserts
    // and exceptions together.
    EXPECT_EQ(ba::LogCategory(LogType::Log), 0);
    EXPECT_EQ(ba::LogCategory(LogType::Warning), 1);
    EXPECT_EQ(ba::LogCategory(LogType::Error), 2);
    EXPECT_EQ(ba::LogCategory(LogType::Assert), 2);
    EXPECT_EQ(ba::LogCategory(LogType::Exception), 2);
}

TEST_F(ConsoleTest, FilteredWarningIsKeptHiddenAndReturnsWhenSwitchedOn) {
    // The flag decides how rows still to come are made, and the call below changes rows that
    // already exist. No row exists yet, so it is the flag that hides the warning.
    console->showingWarnings = false;
    console->SwitchElementsVisibility(1, false);
    eng::Log::Warning("careful");
    eng::Log::Message("fine");
    ASSERT_EQ(console->elements.size(), 2u);
    EXPECT_FALSE(console->elements[0].active);
    EXPECT_TRUE(console->elements[1].active);
    EXPECT_EQ(console->VisibleRowCount(), 1u);

    console->showingWarnings = true;
    console->SwitchElementsVisibility(1, true);
    EXPECT_TRUE(console->elements[0].active);
    EXPECT_EQ(console->VisibleRowCount(), 2u);
    // VisibleRow counts shown rows only, in order of age: the returned warning takes index 0 and
    // pushes "fine" to 1.
    EXPECT_EQ(ba_test::MessageOf(console->VisibleRow(0)), "careful");
}

TEST_F(ConsoleTest, ErrorFilterCoversErrorsAssertsAndExceptions) {
    eng::Log::Error("e");
    eng::Log::Assert("a");
    eng::Log::Exception("x");
    eng::Log::Message("m");
    console->SwitchElementsVisibility(2, false);
    EXPECT_EQ(console->VisibleRowCount(), 1u);
    console->SwitchElementsVisibility(3, false);   // matches nothing
    console->SwitchElementsVisibility(-1, false);  // matches nothing
    EXPECT_EQ(console->VisibleRowCount(), 1u);
    console->SwitchElementsVisibility(2, true);
    EXPECT_EQ(console->VisibleRowCount(), 4u);
}

TEST_F(ConsoleTest, CleanAllLogsKeepsFlagsAndTheAlternation) {
    console->showingLogs = false;
    eng::Log::Message("one");  // hidden; the next row would be dark
    console->CleanAllLogs();
    EXPECT_TRUE(console->elements.empty());
    EXPECT_EQ(console->VisibleRowCount(), 0u);
    EXPECT_FALSE(console->showingLogs);
    // This flag holds the background of the next row. Making "one" flipped it although that row
    // was hidden, and cleaning leaves it alone, so "two" comes out dark.
    EXPECT_TRUE(console->showLogBackground);
    eng::Log::Message("two");
    ASSERT_EQ(console->elements.size(), 1u);
    EXPECT_TRUE(console->elements[0].background);
    EXPECT_FALSE(console->elements[0].active);
}

TEST_F(ConsoleTest, MessageWithoutSourceLineKeepsItsText) {
    // Calling the handler directly fixes the trace. Neither frame names a source file, so nothing
    // is appended to the text.
    console->LogMessageReceived("plain", "frame 0\nframe 1", LogType::Log);
    EXPECT_EQ(console->elements.back().text, "plain");
    EXPECT_EQ(console->elements.back().trace, "frame 0\nframe 1");
}

// Rows are made on the main thread only: a second thread's messages wait
// for the next frame's log pump, and all of them arrive in order.
TEST_F(ConsoleTest, MessagesFromAnotherThreadArriveOnTheNextFrame) {
    constexpr int kCount = 500;
    const std::size_t before = console->elements.size();
    std::thread worker([] {
        for (int i = 0; i < kCount; ++i) eng::Log::Message("worker " + std::to_string(i));
    });
    // Frames keep running while the worker logs.
    for (int f = 0; f < 20; ++f) engine.Step();
    // Joining ends the logging but delivers nothing: messages still queued wait for the next step.
    worker.join();
    // This may be any number of rows from before to before + 500, depending on how the threads
    // ran, so only the difference of one is checked.
    const std::size_t seenBeforePump = console->elements.size();
    eng::Log::Message("main");  // delivered at once, on this thread
    EXPECT_EQ(console->elements.size(), seenBeforePump + 1);
    engine.Step();
    ASSERT_EQ(console->elements.size(), before + kCount + 1);
    int next = 0;
    for (std::size_t i = before; i < console->elements.size(); ++i) {
        const std::string m = ba_test::MessageOf(console->elements[i]);
        // "main" skips the queue and can land between worker rows, so its place is not fixed and
        // next counts worker rows only.
        if (m == "main") continue;
        EXPECT_EQ(m, "worker " + std::to_string(next)) << i;
        ++next;
    }
    EXPECT_EQ(next, kCount);
}

TEST_F(ConsoleTest, ADestroyedConsoleStopsListening) {
    eng::Object::Destroy(&console->gameObject());
    engine.Step();
    EXPECT_FALSE(ba::Console::instance);
    eng::Log::Message("after");  // must not reach the freed console
    SUCCEED();
}

// By default every row is kept, however long the session.
TEST_F(ConsoleTest, EveryRowIsKeptUnlessACapIsSet) {
    console->CleanAllLogs();
    EXPECT_EQ(console->maxRows, 0);
    for (int i = 0; i < 5000; ++i) console->LogMessageReceived("row " + std::to_string(i), "", LogType::Log);
    ASSERT_EQ(console->elements.size(), 5000u);
    EXPECT_EQ(ba_test::MessageOf(console->elements.front()), "row 0");
}

// With a cap the session keeps the newest rows only: past maxRows the oldest
// quarter goes, a row says how many went, the rows shown follow, and no row
// is lost from the newest end.
TEST_F(ConsoleTest, PastACapTheOldestRowsGoAndARowSaysSo) {
    console->CleanAllLogs();
    console->maxRows = 100;
    console->showingWarnings = false;  // new warnings come hidden
    for (int i = 0; i < 101; ++i)
        console->LogMessageReceived("row " + std::to_string(i), "", i % 2 ? LogType::Warning : LogType::Log);
    ASSERT_EQ(console->elements.size(), 76u);
    EXPECT_EQ(ba_test::MessageOf(console->elements.front()), "row 26");
    EXPECT_EQ(ba_test::MessageOf(console->elements[74]), "row 100");
    const char* said = "Console: the oldest 26 rows were dropped to keep at most 100 (maxRows); 26 dropped in all";
    EXPECT_EQ(ba_test::MessageOf(console->elements.back()), said);
    ASSERT_EQ(console->VisibleRowCount(), 39u);  // the messages among them, and what was dropped
    EXPECT_EQ(ba_test::MessageOf(console->VisibleRow(0)), "row 26");
    EXPECT_EQ(ba_test::MessageOf(console->VisibleRow(37)), "row 100");
    EXPECT_EQ(ba_test::MessageOf(console->VisibleRow(38)), said);
    EXPECT_GE(console->RowsMade(), 101u);
    console->maxRows = 0;
    for (int i = 0; i < 200; ++i) console->LogMessageReceived("more", "", LogType::Log);
    EXPECT_EQ(console->elements.size(), 276u);
}

}  // namespace
