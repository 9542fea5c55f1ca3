#pragma once
// The whole debugger overlay on a fresh engine with scripted input, on a
// 1000 x 2000 portrait screen (1 % of the height is 20 pixels).
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/ui.h"
#include "src/console/console.h"
#include "src/console/debugger_controller.h"
#include "src/console/debugger_overlay.h"
#include "src/console/error_notification.h"

namespace ba_test {

// The last row's message, without the source reference the console appends.
inline std::string LastMessage(const ba::Console& c) {
    if (c.elements.empty()) return {};
    const std::string& t = c.elements.back().text;
    return t.substr(0, t.find("<size=18>\n("));
}

class OverlayTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 2000;

    void SetUp() override {
        eng::Log::SetEcho(eng::Log::Echo::None);
        input.SetScreen(kWidth, kHeight, eng::ScreenOrientation::Portrait);
        eng::Input::Attach(engine, &input);
        engine.Step();  // the screen size is read
        overlay = ba::CreateDebuggerOverlay();
        debugger = overlay->GetComponent<ba::MorloDebugger>();
        engine.Step();  // Start: the panel goes to its hidden place
    }
    void TearDown() override { eng::Log::SetEcho(eng::Log::Echo::Errors); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 30.0f + 0.5f)); }
    ba::Console& console() { return *debugger->console; }
    eng::RectTransform& container() { return *debugger->container; }

    eng::Engine engine;
    eng::ScriptedInputSource input;
    eng::GameObject* overlay = nullptr;
    ba::MorloDebugger* debugger = nullptr;
};

}  // namespace ba_test
