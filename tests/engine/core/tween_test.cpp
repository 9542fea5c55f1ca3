/*
 * Checks the easing curves as plain functions, then tweens run by an engine stepping 0.1 s at a
 * time. A tween is built by chained setters and advances as the engine steps, writing to a
 * callback or a transform. The tests pin down when the start value is read, how cycles are
 * counted, and how a tween ends: by completing, being cancelled, being replaced, or losing its
 * target.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"

namespace {

using eng::Ease;

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enumerators by number, so Linear must stay the first and InOutBounce the last, or
    // some eases escape the check.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(eng::EaseValue(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << "ease " << e;
        EXPECT_NEAR(eng::EaseValue(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << "ease " << e;
    }
}

TEST(EaseTest, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The quadratic pair mirrors itself: at 0.5 the in curve gives 0.5 * 0.5 = 0.25 and the out
    // curve 1 - 0.25 = 0.75. The bounce first touches 1 at 1 / 2.75, long before its end.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},  {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutSine, 0.5f, 0.5f}, {Ease::InCubic, 0.5f, 0.125f}, {Ease::OutBounce, 1 / 2.75f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(eng::EaseValue(c.ease, c.t), c.expected, 1e-4f);
    EXPECT_GT(eng::EaseValue(Ease::OutBack, 0.7f), 1.0f);  // back overshoots
}

class TweenTest : public ::testing::Test {
protected:
    eng::Engine engine{eng::EngineConfig{.fixedDeltaTime = 0.1f}};
    eng::GameObject* go = eng::GameObject::Create("t");
};

TEST_F(TweenTest, ValueReachesTheEndAndCompletesOnce) {
    float seen = -1;
    int completions = 0;
    eng::Tweens::Value(go, 0.0f, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetOnUpdate([&](float v) { seen = v; })
        .SetOnComplete([&] { ++completions; });
    engine.RunFor(0.5f);
    EXPECT_NEAR(seen, 5.0f, 1e-3f);
    // Runs to 1.5 s, past the tween's 1 s, to show that the value stops exactly at the end and
    // completion does not repeat.
    engine.RunFor(1.0f);
    EXPECT_FLOAT_EQ(seen, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, MoveReadsItsStartWhenTheDelayEnds) {
    go->transform().SetPosition({0, 0, 0});
    eng::Tweens::Move(&go->transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    engine.RunFor(0.3f);
    go->transform().SetPosition({2, 0, 0});  // moved by someone else before the tween starts
    // At 1.0 s the delay has used 0.5 s and the motion the other 0.5 s, so x is halfway from 2 to
    // 4. A start read at creation would give 2 instead of 3.
    engine.RunFor(0.7f);                     // delay over, half way
    EXPECT_NEAR(go->transform().position().x, 3.0f, 1e-3f);
}

TEST_F(TweenTest, PingPongGoesThereAndBackPerCycle) {
    float seen = -1;
    int completions = 0;
    // The duration covers one direction. A cycle there and back takes 1 s, and completion comes
    // after two cycles, at 2 s.
    eng::Tweens::Value(go, 0.0f, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoopPingPong(2)
        .SetOnUpdate([&](float v) { seen = v; })
        .SetOnComplete([&] { ++completions; });
    engine.RunFor(0.5f);
    EXPECT_NEAR(seen, 1.0f, 1e-3f);
    engine.RunFor(0.5f);
    EXPECT_NEAR(seen, 0.0f, 1e-3f);
    EXPECT_EQ(completions, 0);  // one of two cycles
    engine.RunFor(1.0f);
    EXPECT_NEAR(seen, 0.0f, 1e-3f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CancelStopsWithoutCompletionUnlessAsked) {
    int completions = 0;
    auto a = eng::Tweens::Value(go, 0.0f, 1.0f, 1.0f).SetOnComplete([&] { ++completions; });
    // A tween may have no owner; it is then reached only through its id.
    auto b = eng::Tweens::Value(nullptr, 0.0f, 1.0f, 1.0f).SetOnComplete([&] { ++completions; });
    eng::Tweens::Cancel(a.id());
    // The flag asks for the completion callback despite the cancel, so the one completion counted
    // below is this tween's.
    eng::Tweens::Cancel(b.id(), true);
    EXPECT_FALSE(eng::Tweens::IsTweening(a.id()));
    engine.RunFor(2.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ReplacingKeepsOneTweenPerSlotAndTurnsAroundFromWhereItIs) {
    go->transform().SetPosition({0, 0, 0});
    // Zero means an empty slot. Replacing cancels the tween whose id the slot holds and stores the
    // new id in it.
    eng::TweenId slot = 0;
    eng::Tweens::Move(&go->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).Replacing(slot);
    const eng::TweenId first = slot;
    engine.RunFor(0.5f);
    eng::Tweens::Move(&go->transform(), {0, 0, 0}, 1.0f).SetEase(Ease::Linear).Replacing(slot);
    EXPECT_FALSE(eng::Tweens::IsTweening(first)) << "the first motion is cancelled";
    EXPECT_NE(slot, first);
    engine.RunFor(0.5f);
    // The second motion starts from x = 5, where the first was stopped, and covers half the way to
    // 0 in 0.5 s.
    EXPECT_NEAR(go->transform().position().x, 2.5f, 1e-3f) << "back from 5 towards 0, half way";
    EXPECT_EQ(engine.tweens().ActiveCount(), 1u);
    // A tween of nothing still clears the slot.
    eng::Tween().Replacing(slot);
    EXPECT_EQ(slot, 0u);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, TweenOfADestroyedTargetEndsQuietly) {
    int updates = 0;
    eng::Tweens::Scale(&go->transform(), {2, 2, 2}, 1.0f).SetOnUpdateVec3([&](eng::Vec3) { ++updates; });
    engine.Step();
    eng::Object::Destroy(go);
    engine.RunFor(1.0f);
    // The one update comes from the frame before the destroy; afterwards the tween is removed
    // without touching its target.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, IgnoringTimeScaleRunsOnRealTime) {
    float scaled = 0, real = 0;
    eng::Tweens::Value(go, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear).SetOnUpdate([&](float v) { scaled = v; });
    eng::Tweens::Value(go, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale().SetOnUpdate([&](float v) {
        real = v;
    });
    eng::Time::SetTimeScale(0.5f);
    // Four frames make 0.4 s of real time and, at half scale, 0.2 s of scaled time.
    for (int i = 0; i < 4; ++i) engine.Step();
    EXPECT_NEAR(scaled, 0.2f, 1e-3f);
    EXPECT_NEAR(real, 0.4f, 1e-3f);
}

TEST_F(TweenTest, DelayedCallMayStartMoreTweens) {
    int calls = 0;
    eng::Tweens::DelayedCall(go, 0.25f, [&] {
        ++calls;
        // Adds a tween from inside a tween's own callback, while the engine is still processing
        // tweens. Its delay counts from here, so it fires in the second run and not in the first.
        eng::Tweens::DelayedCall(go, 0.25f, [&] { ++calls; });
    });
    engine.RunFor(0.3f);
    EXPECT_EQ(calls, 1);
    engine.RunFor(0.3f);
    EXPECT_EQ(calls, 2);
}

}  // namespace
