/*
 * Checks the engine's clocks and what hangs on them: coroutine waits, delayed calls by name or
 * callable, and tweens. Time moves only when a test steps the engine, so results follow from
 * counting frames of 0.1 s. The later tests separate three ways of holding time: a zero time
 * scale, a pause and a covered game, which differ in which clocks stop and whether components
 * still update.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"

namespace {

class Clocked : public eng::Component {
public:
    std::vector<float> marks;
    int respawns = 0;
    void EnableRespawn() {
        ++respawns;
        marks.push_back(eng::Time::time());
    }
    // Invoke finds its target by string, so the name given here must match the one the tests pass;
    // a name that is not registered is ignored.
    static void Reflect(eng::TypeBuilder<Clocked>& t) {
        t.Name("test.Clocked").Method("EnableRespawn", &Clocked::EnableRespawn);
    }
    // Leaves one mark per stage. Started at time 0 with 0.1 s frames, the marks are 0, 1.0 and
    // 1.1.
    eng::Routine Steps() {
        marks.push_back(eng::Time::time());
        co_await eng::WaitSeconds(1.0f);
        marks.push_back(eng::Time::time());
        co_await eng::NextFrame();
        marks.push_back(eng::Time::time());
    }
    // The first increment happens inside StartRoutine, before any frame, so after n frames the
    // count is n + 1. The counter is held by pointer and must outlive the routine.
    eng::Routine Forever(int* count) {
        for (;;) {
            ++*count;
            co_await eng::NextFrame();
        }
    }
    eng::Routine RealWait() {
        co_await eng::WaitRealSeconds(0.5f);
        marks.push_back(eng::Time::unscaledTime());
    }
};

class Counting : public eng::Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

class TimingTest : public ::testing::Test {
protected:
    eng::Engine engine{eng::EngineConfig{.fixedDeltaTime = 0.1f}};
    // Members are initialised in declaration order, so the engine exists before this object is
    // created in it.
    Clocked* c = eng::GameObject::Create("c")->AddComponent<Clocked>();
};

TEST_F(TimingTest, ClocksAdvanceWithTheTimeScale) {
    engine.Step(0.1f);
    eng::Time::SetTimeScale(0.2f);
    engine.Step(0.1f);
    // The second frame counts at a fifth of its length: 0.1 + 0.1 * 0.2 = 0.12, while the unscaled
    // clock takes both frames whole.
    EXPECT_NEAR(eng::Time::time(), 0.12f, 1e-5);
    EXPECT_NEAR(eng::Time::unscaledTime(), 0.2f, 1e-5);
    EXPECT_NEAR(eng::Time::deltaTime(), 0.02f, 1e-6);
    EXPECT_EQ(eng::Time::frameCount(), 2);
    // A negative scale is clamped to zero, so time can stand still but not run backwards.
    eng::Time::SetTimeScale(-3);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
}

TEST_F(TimingTest, RoutineRunsFirstStepAtOnceThenWaits) {
    c->StartRoutine(c->Steps());
    ASSERT_EQ(c->marks.size(), 1u);
    // RunFor rounds up to whole steps, which puts the clock at 0.9, one frame short of the wait's
    // end.
    engine.RunFor(0.85f);  // nine steps of 0.1 s
    EXPECT_EQ(c->marks.size(), 1u);
    engine.Step();
    ASSERT_EQ(c->marks.size(), 2u);
    EXPECT_NEAR(c->marks[1], 1.0f, 1e-4);
    engine.Step();
    EXPECT_EQ(c->marks.size(), 3u);
}

TEST_F(TimingTest, RealSecondsIgnoreTheTimeScale) {
    eng::Time::SetTimeScale(0.0f);
    c->StartRoutine(c->RealWait());
    // Scaled time stays at 0 throughout. The wait ends in the fifth frame, at 0.5 s unscaled, and
    // the sixth adds no mark.
    for (int i = 0; i < 6; ++i) engine.Step(0.1f);
    ASSERT_EQ(c->marks.size(), 1u);
    EXPECT_NEAR(c->marks[0], 0.5f, 1e-4);
}

TEST_F(TimingTest, StoppingRoutinesOneOrAll) {
    int a = 0, b = 0;
    eng::RoutineId ra = c->StartRoutine(c->Forever(&a));
    c->StartRoutine(c->Forever(&b));
    engine.Step();
    c->StopRoutine(ra);
    engine.Step();
    engine.Step();
    // The first routine counts once at its start and once in the frame before it is stopped; the
    // second counts at its start and in three frames.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    c->StopAllRoutines();
    engine.Step();
    EXPECT_EQ(b, 4);
}

TEST_F(TimingTest, DeactivatingTheObjectStopsItsRoutines) {
    int n = 0;
    c->StartRoutine(c->Forever(&n));
    c->gameObject().SetActive(false);
    engine.Step();
    c->gameObject().SetActive(true);
    engine.Step();
    // The single count comes from StartRoutine. Activating the object again does not bring the
    // routine back.
    EXPECT_EQ(n, 1);
}

TEST_F(TimingTest, DelayedCallByNameFiresOnceOnTime) {
    c->Invoke("EnableRespawn", 2.0f);
    EXPECT_TRUE(c->IsInvoking("EnableRespawn"));
    engine.RunFor(1.9f);
    EXPECT_EQ(c->respawns, 0);
    // Crosses the 2.0 s mark, from 1.9 to about 2.1.
    engine.RunFor(0.2f);
    EXPECT_EQ(c->respawns, 1);
    engine.RunFor(3.0f);
    EXPECT_EQ(c->respawns, 1);
    EXPECT_FALSE(c->IsInvoking("EnableRespawn"));
}

TEST_F(TimingTest, DelayedCallsCanBeCancelledAndNeedAKnownName) {
    c->Invoke("EnableRespawn", 0.5f);
    c->CancelInvoke("EnableRespawn");
    c->Invoke("NoSuchMethod", 0.1f);  // logged, ignored
    engine.RunFor(1.0f);
    EXPECT_EQ(c->respawns, 0);
}

TEST_F(TimingTest, DelayedCallOfADestroyedComponentNeverFires) {
    int fired = 0;
    // This form takes a callable and needs no reflected name, but it still belongs to the
    // component and is dropped along with it.
    c->Invoke(0.3f, [&fired] { ++fired; });
    eng::Object::Destroy(&c->gameObject());
    engine.RunFor(1.0f);
    EXPECT_EQ(fired, 0);
}

TEST_F(TimingTest, RepeatingDelayedCall) {
    c->InvokeRepeating("EnableRespawn", 0.5f, 1.0f);
    engine.RunFor(2.6f);
    EXPECT_EQ(c->respawns, 3);  // 0.5, 1.5, 2.5
}

// A covered game (a full-screen ad on top) stands still on both clocks and
// runs none of its own code, then resumes where it was.
TEST_F(TimingTest, CoveredGameHoldsBothClocksAndRunsNothingOfItsOwn) {
    auto* counting = c->gameObject().AddComponent<Counting>();
    int hooks = 0, routineSteps = 0;
    engine.AddFrameHook(eng::FramePhase::EarlyUpdate, [&hooks] { ++hooks; });
    c->StartRoutine(c->Forever(&routineSteps));
    c->Invoke("EnableRespawn", 0.5f);
    float scaled = 0, unscaled = 0;
    eng::Tweens::Value(c, 0.0f, 1.0f, 1.0f).SetOnUpdate([&scaled](float v) { scaled = v; });
    eng::Tweens::Value(c, 0.0f, 1.0f, 1.0f).SetIgnoreTimeScale().SetOnUpdate([&unscaled](float v) { unscaled = v; });
    // Three frames of ordinary running give the counters and tweens values that the covered
    // stretch must leave unchanged.
    engine.RunFor(0.3f);
    const int updates = counting->updates, steps = routineSteps;
    const float scaledBefore = scaled, unscaledBefore = unscaled;

    eng::Application::SetCovered(true);
    for (int i = 0; i < 20; ++i) engine.Step(0.1f);
    EXPECT_NEAR(eng::Time::time(), 0.3f, 1e-5);
    EXPECT_NEAR(eng::Time::unscaledTime(), 0.3f, 1e-5);
    // This clock keeps running under cover: 0.3 s before plus 20 frames of 0.1 s.
    EXPECT_NEAR(eng::Time::realtimeSinceStartup(), 2.3, 1e-5);
    EXPECT_EQ(eng::Time::deltaTime(), 0.0f);
    EXPECT_EQ(eng::Time::unscaledDeltaTime(), 0.0f);
    EXPECT_EQ(counting->updates, updates);
    EXPECT_EQ(routineSteps, steps);
    EXPECT_EQ(c->respawns, 0);
    EXPECT_EQ(scaled, scaledBefore);
    EXPECT_EQ(unscaled, unscaledBefore);
    EXPECT_EQ(hooks, 3 + 20);  // the UI event system and the services still run

    eng::Application::SetCovered(false);
    engine.Step(0.1f);
    EXPECT_EQ(c->respawns, 0);  // 0.4 s of game time so far
    engine.Step(0.1f);
    // The delay was also held, so the call comes at 0.5 s of game time, though far more real time
    // has passed.
    EXPECT_EQ(c->respawns, 1);
    EXPECT_GT(counting->updates, updates);
    EXPECT_GT(routineSteps, steps);
}

TEST_F(TimingTest, PausedGameHoldsTheScaledClockWhileRealTimeRuns) {
    auto* counting = c->gameObject().AddComponent<Counting>();
    float scaled = 0, unscaled = 0;
    eng::Tweens::Value(c, 0.0f, 1.0f, 1.0f).SetEase(eng::Ease::Linear).SetOnUpdate([&scaled](float v) { scaled = v; });
    eng::Tweens::Value(c, 0.0f, 1.0f, 1.0f)
        .SetEase(eng::Ease::Linear)
        .SetIgnoreTimeScale()
        .SetOnUpdate([&unscaled](float v) { unscaled = v; });
    c->Invoke("EnableRespawn", 0.5f);
    engine.Step(0.1f);
    eng::Time::SetPaused(true);
    eng::Time::SetTimeScale(0.5f);  // slow motion tweening meanwhile changes nothing while paused
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    EXPECT_NEAR(eng::Time::time(), 0.1f, 1e-5);
    EXPECT_NEAR(eng::Time::unscaledTime(), 1.1f, 1e-5);
    EXPECT_NEAR(scaled, 0.1f, 1e-3);
    EXPECT_NEAR(unscaled, 1.0f, 1e-3);
    // One update before the pause and ten during it: unlike covering, pausing does not stop
    // Update.
    EXPECT_EQ(counting->updates, 11);  // menus keep working
    EXPECT_EQ(c->respawns, 0);
    eng::Time::SetPaused(false);
    engine.Step(0.1f);
    // The scale set during the pause applies from here: 0.1 + 0.1 * 0.5 = 0.15.
    EXPECT_NEAR(eng::Time::time(), 0.15f, 1e-5);
}

}  // namespace
