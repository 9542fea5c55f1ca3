// The overlay used the way a player's fingers use it: clicks through the UI
// event system at the places its controls are drawn.
#include <gtest/gtest.h>

#include "src/console/log_element.h"
#include "src/console/trace_log.h"
#include "tests/console/overlay_fixture.h"

namespace {

// Taps go to the place where a control is drawn, so the panel must be at rest first: SetUp opens
// it and waits for the slide to end.
class OverlayClickTest : public ba_test::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        debugger->ShowDebugger();
        Seconds(0.4f);
    }
    // Taps the middle of rect, as a finger would.
    void Tap(const eng::RectTransform& rect) {
        const eng::Rect r = rect.WorldRect();
        const eng::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
        // The touch is held for one frame so that the press is seen before the release. The two
        // frames after it let the ended touch be reported and then disappear, so the next Tap can
        // use the same id.
        input.BeginTouch(5, at);
        engine.Step();
        input.EndTouch(5);
        Frames(2);
    }
    eng::RectTransform& Named(std::string_view name) {
        eng::Transform* t = Find(&overlay->transform(), name);
        EXPECT_NE(t, nullptr) << name;
        return *t->gameObject().GetComponent<eng::RectTransform>();
    }
    // Searches depth first, a parent before its children, and returns the first match, so a name
    // used twice finds the earlier object.
    static eng::Transform* Find(eng::Transform* t, std::string_view name) {
        if (t->gameObject().name() == name) return t;
        for (eng::Transform* c : t->children())
            if (eng::Transform* f = Find(c, name)) return f;
        return nullptr;
    }
};

TEST_F(OverlayClickTest, TabsSelectTheirWindows) {
    ASSERT_NE(eng::EventSystem::current(), nullptr);
    const char* tabs[] = {"Console", "Info", "Actions", "Watch"};
    // The order jumps about so that each tap after the first has to change the window.
    for (int k : {2, 0, 3, 1}) {
        Tap(*debugger->windowsButtons[k]->gameObject().GetComponent<eng::RectTransform>());
        EXPECT_EQ(debugger->currentWindow, k) << tabs[k];
    }
}

TEST_F(OverlayClickTest, TappingARowOpensItsTraceAndCloseHidesIt) {
    debugger->SetActiveWindow(0);
    eng::Log::Message("tap me");
    Frames(2);
    std::vector<ba::LogElement*> rows;
    console().viewport->gameObject().GetComponentsInChildren(rows, false);
    ASSERT_EQ(rows.size(), 1u);
    Tap(*rows[0]->gameObject().GetComponent<eng::RectTransform>());
    ba::TraceLog& trace = *console().traceLog;
    ASSERT_TRUE(trace.gameObject().activeSelf());
    // A real log call made this trace, so its text is compared with the row's own copy and not
    // with a fixed string.
    EXPECT_EQ(trace.text->text(), rows[0]->trace);
    // The trace window gets time to open before Close is tapped where it is drawn.
    Seconds(0.3f);
    Tap(Named("Close"));
    Seconds(0.2f);
    EXPECT_FALSE(trace.gameObject().activeSelf());
}

TEST_F(OverlayClickTest, TappingTheStripOpensTheConsole) {
    debugger->HideDebugger();
    Seconds(0.4f);
    // An error is needed here because it raises the strip, which then gets time to appear before
    // the tap.
    eng::Log::Error("tap the strip");
    Seconds(0.2f);
    Tap(*debugger->errorNotification->container);
    EXPECT_TRUE(debugger->showing);
    EXPECT_EQ(debugger->currentWindow, 0);
}

TEST_F(OverlayClickTest, FilterAndClearButtons) {
    debugger->SetActiveWindow(0);
    eng::Log::Message("m");
    eng::Log::Warning("w");
    Tap(Named("Messages"));
    EXPECT_FALSE(console().showingLogs);
    // The tap switched messages off, so of the two rows only the warning is still shown.
    EXPECT_EQ(console().VisibleRowCount(), 1u);
    Tap(Named("Clear"));
    // Clear removes the hidden message as well as the row on view.
    EXPECT_TRUE(console().elements.empty());
}

}  // namespace
