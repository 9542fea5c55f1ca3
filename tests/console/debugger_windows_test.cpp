/*
 * Drives the complete overlay through its windows, error strip, log filters, trace panel, command
 * field and info panel. Each overlay test starts with window 1 selected and the panel hidden, so
 * the console is off screen until a test shows the panel and selects window 0. Log calls and
 * commands add rows to the console's elements, and the tests read the newest one at the back.
 * Moves and periodic texts need engine time before they are checked, which the fixture counts as
 * 30 frames a second.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "src/console/frame_rate_panel.h"
#include "src/console/switch_log_visibility.h"
#include "src/console/trace_log.h"
#include "tests/console/overlay_fixture.h"

namespace {

using ba_test::OverlayTest;

TEST_F(OverlayTest, WindowOneIsSelectedAtStartAndTabsShowTheSelection) {
    ASSERT_EQ(debugger->windows.size(), 4u);
    EXPECT_EQ(debugger->currentWindow, 1);
    // windows and windowsButtons run in parallel, so k stands for a window and its tab.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(debugger->windows[k]->activeSelf(), k == 1) << k;
        EXPECT_EQ(debugger->windowsButtons[k]->color(),
                  k == 1 ? ba::MorloDebugger::kSelectedTabColor : ba::MorloDebugger::kTabColor);
    }
    debugger->SetActiveWindow(7);  // outside: every window inactive
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(debugger->windows[k]->activeSelf());
}

TEST_F(OverlayTest, ErrorsRaiseTheStripOnlyWhileTheConsoleIsOffScreen) {
    ba::ErrorNotification& strip = *debugger->errorNotification;
    EXPECT_FLOAT_EQ(strip.container->anchoredPosition().y, -80);  // below the edge until an error comes
    eng::Log::Error("while hidden");
    EXPECT_TRUE(strip.raised());
    // The strip carries the row's full text, including the source reference that LastMessage cuts
    // off in the next check.
    EXPECT_EQ(strip.text->text(), console().elements.back().text);
    EXPECT_EQ(ba_test::LastMessage(console()), "while hidden");
    // raised() is true at once, while the container still has to move from -80 to 0; 0.2 seconds
    // are 6 frames.
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(strip.container->anchoredPosition().y, 0);

    // Both calls are needed: the console is on screen only with the panel shown and window 0
    // selected.
    debugger->ShowDebugger();
    debugger->SetActiveWindow(0);  // selecting the console hides the strip
    EXPECT_FALSE(strip.raised());
    eng::Log::Error("while the console shows");
    EXPECT_FALSE(strip.raised());
    eng::Log::Warning("warnings never raise it");
    debugger->SetActiveWindow(2);
    EXPECT_FALSE(strip.raised());
    // The panel is open but shows window 2, so the console counts as off screen again, and an
    // exception raises the strip just as an error does.
    eng::Log::Exception("on another window");
    EXPECT_TRUE(strip.raised());
}

// A failing command answers with one row of the errors category: a handler's
// failure as an exception, a refused line as an error. Either raises the
// strip while the console is off screen and goes with the errors filter.
TEST_F(OverlayTest, FailingCommandsGiveOneErrorRowThatRaisesTheStrip) {
    struct Case {
        const char* line;
        eng::LogType type;
    };
    // 2147483648 is one more than a 32-bit int holds, so that line fails in the handler although
    // both arguments are numbers. "ggv" and "sum 1" lack an argument and are refused earlier.
    const Case cases[] = {
        {"ggv No.Such.Type", eng::LogType::Exception},
        {"ggv", eng::LogType::Error},
        {"sum x 1", eng::LogType::Exception},
        {"sum 1 2147483648", eng::LogType::Exception},
        {"sum 1", eng::LogType::Error},
        {"nope", eng::LogType::Error},
    };
    ba::ErrorNotification& strip = *debugger->errorNotification;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Undoes what the previous round left behind: the errors category switched off and the
        // strip raised. Without this, the checks on row.active and raised() would not speak for
        // the current line.
        console().SwitchElementsVisibility(2, true);
        strip.HideError();
        const std::size_t before = console().elements.size();
        console().SendCommand(std::string_view(c.line));
        engine.Step();
        // Exactly one more row, so a failing line is neither echoed nor reported twice.
        ASSERT_EQ(console().elements.size(), before + 1);
        const ba::LogRow& row = console().elements.back();
        EXPECT_EQ(row.logType, c.type);
        EXPECT_EQ(ba::LogCategory(row.logType), 2);
        EXPECT_TRUE(row.active);
        EXPECT_TRUE(strip.raised());
        EXPECT_EQ(strip.text->text(), row.text);
        // Category 2 holds errors and exceptions alike. Switching it off makes the row inactive
        // but keeps it in elements.
        console().SwitchElementsVisibility(2, false);
        EXPECT_FALSE(console().elements.back().active);
    }
    console().SwitchElementsVisibility(2, true);
    debugger->ShowDebugger();
    debugger->SetActiveWindow(0);
    // The same lines once more with the console on screen, where the strip has to stay down.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        console().SendCommand(std::string_view(c.line));
        EXPECT_FALSE(strip.raised());
    }
}

TEST_F(OverlayTest, ClickingTheStripOpensTheConsole) {
    eng::Log::Error("boom");
    // The panel is still hidden here, so the click has to show it as well as select window 0.
    debugger->errorNotification->ClickError();
    EXPECT_TRUE(debugger->showing);
    EXPECT_EQ(debugger->currentWindow, 0);
    EXPECT_FALSE(debugger->errorNotification->raised());
}

TEST_F(OverlayTest, ASecondOverlayRemovesItselfAndTheFirstKeepsItsState) {
    debugger->ShowDebugger();
    debugger->SetActiveWindow(3);
    // Held in a Ref, which reads false once the second overlay has removed itself during the step.
    eng::Ref<eng::GameObject> second = ba::CreateDebuggerOverlay();
    engine.Step();
    EXPECT_FALSE(second);
    // The second overlay must neither take over the instance pointers nor clear them as it goes.
    EXPECT_EQ(ba::MorloDebugger::instance.get(), debugger);
    EXPECT_EQ(ba::Console::instance.get(), debugger->console.get());
    EXPECT_TRUE(debugger->showing);
    EXPECT_EQ(debugger->currentWindow, 3);
    // Nor may its removal end the first console's listening to the log.
    eng::Log::Message("still listening");
    EXPECT_EQ(ba_test::LastMessage(console()), "still listening");
}

TEST_F(OverlayTest, SceneLoadsKeepTheOverlayAndHideThePanel) {
    eng::SceneManager::Register(0, "arena", [](eng::Scene&) {});
    eng::SceneManager::Register(1, "other", [](eng::Scene&) {});
    debugger->ShowDebugger();
    debugger->SetActiveWindow(2);
    // Lets the opening move finish, so that the position checked below can only come from the
    // scene load.
    Seconds(0.4f);
    eng::SceneManager::LoadScene(1);
    engine.Step();
    engine.Step();
    ASSERT_TRUE(overlay->IsAlive());
    EXPECT_TRUE(debugger->showing);
    EXPECT_EQ(debugger->currentWindow, 2);
    // The panel sits at its own height in y, its hidden place, although showing and currentWindow
    // have kept their values.
    EXPECT_FLOAT_EQ(container().anchoredPosition().y, container().size().y);
    // The event system made for the overlay survives with it.
    EXPECT_NE(eng::EventSystem::current(), nullptr);
}

TEST_F(OverlayTest, FilterButtonsDimAndHideTheirKind) {
    std::vector<ba::SwitchLogVisibility*> switches;
    // The flag takes in inactive objects; the console window is not the selected one here.
    overlay->GetComponentsInChildren(switches, true);
    ASSERT_EQ(switches.size(), 3u);
    eng::Log::Warning("w");
    // Both numbers mean warnings: the second button and log category 1.
    switches[1]->Switch(1);
    EXPECT_FALSE(console().showingWarnings);
    EXPECT_FLOAT_EQ(switches[1]->canvasGroup->alpha(), 0.12f);
    EXPECT_FALSE(console().elements.back().active);
    // The second switch must also bring back the row that was logged before the first.
    switches[1]->Switch(1);
    EXPECT_TRUE(console().showingWarnings);
    EXPECT_FLOAT_EQ(switches[1]->canvasGroup->alpha(), 1.0f);
    EXPECT_TRUE(console().elements.back().active);
}

TEST_F(OverlayTest, TheTracePanelShowsATraceOrTheHint) {
    ba::TraceLog& trace = *console().traceLog;
    EXPECT_FALSE(trace.gameObject().activeSelf());
    console().ShowTrace("at f() (a.cpp:1)");
    EXPECT_TRUE(trace.gameObject().activeSelf());
    EXPECT_EQ(trace.text->text(), "at f() (a.cpp:1)");
    // The scale and the background's alpha are animated, so they are read only after the move has
    // had time to end.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(trace.main->transform().localScale().x, 1.0f);
    EXPECT_NEAR(trace.background->alpha(), 0.6f, 1e-4);
    // An empty trace still opens the panel, with the hint in place of the text.
    console().ShowTrace("");
    EXPECT_EQ(trace.text->text(), ba::TraceLog::kNoTraceHint);

    trace.HideTraceLog();
    Seconds(0.2f);
    EXPECT_FALSE(trace.gameObject().activeSelf());
    // Shown again while a hide is running: the hide must not close it.
    console().ShowTrace("x");
    trace.HideTraceLog();
    console().ShowTrace("y");
    // The hide above was done within 0.2 seconds, so 0.3 is long enough for one left running to
    // have closed the panel.
    Seconds(0.3f);
    EXPECT_TRUE(trace.gameObject().activeSelf());
}

TEST_F(OverlayTest, TheCommandFieldIsEmptiedAndItsLineRun) {
    std::vector<eng::InputField*> fields;
    debugger->windows[0]->GetComponentsInChildren(fields, true);
    ASSERT_FALSE(fields.empty());
    eng::InputField& field = *fields[0];
    // The capital letter is deliberate input: "Sum" here and "sum" in the next test reach the same
    // command.
    field.SetText("Sum 2 3");
    console().SendCommand(field);
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(ba_test::LastMessage(console()), "<color=" + console().highlightColor + ">SUM:</color> 2+3=5");
    // A line with a leading blank is taken from the field like the one before.
    field.SetText(" ls");
    console().SendCommand(field);
    EXPECT_EQ(field.text(), "");
}

TEST_F(OverlayTest, EnterInTheCommandFieldSubmitsItAndLeavingItDoesNot) {
    debugger->ShowDebugger();
    debugger->SetActiveWindow(0);
    eng::InputField& field = *console().commandField;
    field.ActivateInputField();
    // The newline stands for the Enter key.
    input.TypeText("sum 4 5\n");
    Frames(2);
    EXPECT_EQ(ba_test::LastMessage(console()), "<color=" + console().highlightColor + ">SUM:</color> 4+5=9");
    EXPECT_EQ(field.text(), "");
    // Counted before typing, so a row from running "ls" would show up in the comparison.
    const std::size_t rows = console().elements.size();
    field.ActivateInputField();
    input.TypeText("ls");
    Frames(2);
    field.DeactivateInputField();  // focus lost: the line stays, nothing runs
    Frames(1);
    EXPECT_EQ(console().elements.size(), rows);
    EXPECT_EQ(field.text(), "ls");
}

TEST(MorloInfoTest, FramesPerSecondHaveNoDecimals) {
    char buf[48];
    struct Case {
        float seconds;
        const char* text;
    };
    // Rounded to the nearest whole number: a frame of 1/59.6 seconds gives 60, where cutting off
    // would give 59. A frame time of zero gives 0 instead of a division by zero.
    const Case cases[] = {{1.0f / 30, "FPS: 30"}, {1.0f / 59.6f, "FPS: 60"}, {0.5f, "FPS: 2"}, {0, "FPS: 0"}};
    for (const Case& c : cases) {
        ba::MorloInfo::FormatFps(c.seconds, buf, sizeof buf);
        EXPECT_STREQ(buf, c.text);
    }
}

TEST_F(OverlayTest, TheInfoPanelShowsVersionResolutionAndFrameRate) {
    ba::MorloInfo* info = debugger->windows[1]->GetComponent<ba::MorloInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->versionText->text(), std::string("v. ") + eng::Application::version());
    EXPECT_EQ(info->resolutionText->text(), "1000x2000");
    Seconds(0.6f);
    EXPECT_EQ(info->fpsText->text(), "FPS: 30");
    // Leaving and coming back keeps it ticking.
    debugger->SetActiveWindow(2);
    debugger->SetActiveWindow(1);
    // The marker proves that the text is written anew after the return and not left over from
    // before.
    info->fpsText->SetText("stale");
    Seconds(0.6f);
    EXPECT_EQ(info->fpsText->text(), "FPS: 30");
}

// It used to show the size the panel was made at (before a window had one).
TEST_F(OverlayTest, TheInfoPanelFollowsAResizeAndNamesTheGameArea) {
    ba::MorloInfo* info = debugger->windows[1]->GetComponent<ba::MorloInfo>();
    // The game area is named only where it is narrower than the window. 1920x1080 gives 810, three
    // quarters of the height 1080; 1536x2048 is exactly three to four and 720x1280 is narrower
    // still, so both show the window size alone.
    struct Case {
        int w, h;
        const char* text;
    } cases[] = {{720, 1280, "720x1280"}, {1920, 1080, "1920x1080 (game 810x1080)"}, {1536, 2048, "1536x2048"}};
    for (const Case& c : cases) {
        input.SetWindow(c.w, c.h);
        Seconds(0.6f);
        EXPECT_EQ(info->resolutionText->text(), c.text);
    }
}

}  // namespace
