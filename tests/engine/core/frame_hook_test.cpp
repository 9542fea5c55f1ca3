#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace {

using eng::FramePhase;

class FrameHookTest : public ::testing::Test {
protected:
    eng::Engine engine;
    std::vector<std::string> calls;
    eng::Engine::HookId Add(FramePhase phase, const std::string& name) {
        return engine.AddFrameHook(phase, [this, name] { calls.push_back(name); });
    }
};

TEST_F(FrameHookTest, AHookAddedDuringAWalkFirstRunsAtTheNextWalkOfItsPhase) {
    bool added = false;
    engine.AddFrameHook(FramePhase::Input, [this, &added] {
        calls.push_back("input");
        if (added) return;
        added = true;
        Add(FramePhase::Input, "late input");   // this walk is under way: next frame
        Add(FramePhase::EarlyUpdate, "early");  // its phase walks later this frame
    });
    engine.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"input", "early"}));
    calls.clear();
    engine.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"input", "late input", "early"}));
}

TEST_F(FrameHookTest, AHookRemovedDuringAWalkIsNotCalledAndNoOtherLosesItsTurn) {
    eng::Engine::HookId first = 0, third = 0;
    first = engine.AddFrameHook(FramePhase::LateUpdate, [this, &first] {
        calls.push_back("1");
        engine.RemoveFrameHook(first);  // itself, while it runs
    });
    engine.AddFrameHook(FramePhase::LateUpdate, [this, &third] {
        calls.push_back("2");
        engine.RemoveFrameHook(third);  // one whose turn has not come
    });
    third = Add(FramePhase::LateUpdate, "3");
    Add(FramePhase::LateUpdate, "4");
    engine.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"1", "2", "4"}));
    calls.clear();
    engine.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"2", "4"}));
    engine.RemoveFrameHook(third);  // gone already: nothing happens
    engine.RemoveFrameHook(12345);
    engine.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"2", "4", "2", "4"}));
}

TEST_F(FrameHookTest, AHookThatAddsManyHooksKeepsRunningSafely) {
    // The running hook's own storage must survive the list growing under it
    // (AddressSanitizer reports a read of freed memory otherwise). One
    // pointer of capture: the callable sits inside the hook's own storage.
    struct State {
        eng::Engine* engine;
        int added = 0;
        int runs = 0;
    } state{&engine};
    engine.AddFrameHook(FramePhase::EarlyUpdate, [s = &state] {
        if (s->added > 0) return;
        for (int i = 0; i < 500; ++i) s->engine->AddFrameHook(FramePhase::EarlyUpdate, [s] { ++s->runs; });
        s->added = 500;  // read through the capture after the growth
    });
    engine.Step();
    EXPECT_EQ(state.runs, 0);
    engine.Step();
    EXPECT_EQ(state.runs, 500);
}

}  // namespace
