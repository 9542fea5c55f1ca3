/*
 * Runs the console inside the debugger overlay and checks the row objects that its scrolling list
 * puts on screen. Log rows, filters and searches go in through the console, a frame step then
 * binds pooled views to the rows in view, and the tests read those views back. A step is therefore
 * needed between a change and the look at its result.
 */
#include <gtest/gtest.h>

#include "src/console/log_element.h"
#include "src/console/trace_log.h"
#include "tests/console/overlay_fixture.h"

namespace {

using ba_test::OverlayTest;

class ConsoleViewTest : public OverlayTest {
protected:
    // This override replaces the base set-up, so it has to call it before touching the debugger.
    void SetUp() override {
        OverlayTest::SetUp();
        debugger->ShowDebugger();
        debugger->SetActiveWindow(0);
        // Long enough for the opening slide to end; the gesture tests find the panel at rest after
        // the same wait.
        Seconds(0.4f);
        // Drops whatever was logged during start-up, so row counts in the tests begin at zero.
        console().CleanAllLogs();
    }
    std::vector<ba::LogElement*> ActiveRows() {
        std::vector<ba::LogElement*> rows;
        // Passing false skips inactive objects, so pooled views that are not bound to a row are
        // not counted.
        console().viewport->gameObject().GetComponentsInChildren(rows, false);
        return rows;
    }
    // Numbering restarts at 0 on each call, so two calls in one test repeat texts. No frame is
    // stepped here; the caller does that.
    void Fill(int n) {
        for (int i = 0; i < n; ++i) console().LogMessageReceived("row " + std::to_string(i), "", eng::LogType::Log);
    }
};

TEST_F(ConsoleViewTest, OnlyTheRowsInViewHaveObjects) {
    console().maxRows = 0;  // every row kept
    Fill(100);
    engine.Step();
    const std::size_t bound100 = console().BoundRowViews();
    ASSERT_GT(bound100, 0u);
    // Fewer views than rows shows that 100 rows already overfill the view, which is why the count
    // must not grow later.
    EXPECT_LT(bound100, 100u);
    Fill(100000 - 100);
    engine.Step();
    EXPECT_EQ(console().elements.size(), 100000u);
    EXPECT_EQ(console().BoundRowViews(), bound100);
    EXPECT_EQ(ActiveRows().size(), bound100);
    // The content is as tall as every row, so the scroll bar is honest.
    EXPECT_FLOAT_EQ(console().viewport->size().y, 100000 * console().rowHeight);
}

TEST_F(ConsoleViewTest, RowsInViewShowTheirOwnLogRows) {
    Fill(1000);
    engine.Step();  // the list follows the newest row
    EXPECT_GT(console().viewport->anchoredPosition().y, 0);
    // The list has followed the newest row, so row 0 has no view until the list is scrolled back.
    console().scrollRect->SetVerticalNormalizedPosition(1);  // the top
    engine.Step();
    auto rows = ActiveRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0]->text->text(), "row 0");
    // Cleaning keeps the alternation going, so row 0 is plain only if an even number of rows was
    // made before SetUp cleaned the log.
    EXPECT_NE(rows[0]->background->color(), ba::LogElement::kDarkBackground);
    EXPECT_EQ(rows[1]->background->color(), ba::LogElement::kDarkBackground);

    // Scrolled to row 500: the first bound row is row 500.
    console().viewport->SetAnchoredPositionY(500 * console().rowHeight);
    engine.Step();
    rows = ActiveRows();
    ASSERT_FALSE(rows.empty());
    std::vector<std::string> texts;
    for (auto* r : rows) texts.push_back(r->text->text());
    // Looks for the text anywhere, so the result does not depend on the order of the pooled views
    // among their siblings.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "row 500"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "row 0"), texts.end());
}

TEST_F(ConsoleViewTest, FilteredRowsLeaveTheListAndComeBack) {
    console().LogMessageReceived("w", "", eng::LogType::Warning);
    console().LogMessageReceived("m", "", eng::LogType::Log);
    // Category 1 is warnings. The row stays in the console and only loses its view, so switching
    // the category on brings it back.
    console().SwitchElementsVisibility(1, false);
    engine.Step();
    auto rows = ActiveRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->text->text(), "m");
    console().SwitchElementsVisibility(1, true);
    engine.Step();
    EXPECT_EQ(ActiveRows().size(), 2u);
}

TEST_F(ConsoleViewTest, ARowOpensItsTraceAndIconsFollowTheKind) {
    console().LogMessageReceived("bad", "at f() (x.cpp:3)", eng::LogType::Error);
    engine.Step();
    auto rows = ActiveRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->text->text(), "bad<size=18>\n(x.cpp:3)</size>");
    EXPECT_EQ(rows[0]->logType, eng::LogType::Error);
    // Without artwork this comparison alone could hold for the wrong kind, so the tint below is
    // what tells errors apart.
    EXPECT_EQ(rows[0]->image->sprite(), rows[0]->errorSprite);
    EXPECT_EQ(rows[0]->image->color(), ba::LogElement::kErrorTint);  // no artwork: told apart by colour
    rows[0]->console = nullptr;                                      // found again among the ancestors
    rows[0]->ShowTrace();
    EXPECT_TRUE(console().traceLog->gameObject().activeSelf());
    // The trace window gets the trace as it was logged, without the message or the size tags.
    EXPECT_EQ(console().traceLog->text->text(), "at f() (x.cpp:3)");
}

TEST_F(ConsoleViewTest, RowsInViewShowTheSearchMarkedAndTheCountOfACollapsedRun) {
    for (int i = 0; i < 3; ++i) console().LogMessageReceived("Spawn unit", "", eng::LogType::Log);
    console().LogMessageReceived("other", "", eng::LogType::Log);
    console().SetCollapse(true);
    console().SetSearch("UNIT");
    engine.Step();
    auto rows = ActiveRows();
    ASSERT_EQ(rows.size(), 1u);
    // The mark wraps the row's own spelling, not the query's: UNIT finds unit and leaves it in
    // lower case.
    EXPECT_EQ(rows[0]->text->text(), "Spawn <mark=" + console().matchColor + ">unit</mark>");
    ASSERT_TRUE(rows[0]->countBadge);
    EXPECT_TRUE(rows[0]->countBadge->activeSelf());
    EXPECT_EQ(rows[0]->countText->text(), "3");
    // The same pooled row, re-bound to a row that stands alone, loses its badge.
    console().SetSearch("other");
    engine.Step();
    rows = ActiveRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->text->text(), "<mark=" + console().matchColor + ">other</mark>");
    EXPECT_FALSE(rows[0]->countBadge->activeSelf());
}

TEST_F(ConsoleViewTest, CleaningEmptiesTheList) {
    Fill(30);
    engine.Step();
    console().CleanAllLogs();
    engine.Step();
    EXPECT_TRUE(ActiveRows().empty());
    // New rows after a clean show from the top again.
    Fill(2);
    engine.Step();
    // Both rows fit the view, so following the newest needs no offset; one left over from the
    // thirty earlier rows would show here.
    EXPECT_FLOAT_EQ(console().viewport->anchoredPosition().y, 0);
    EXPECT_EQ(ActiveRows().size(), 2u);
}

}  // namespace
