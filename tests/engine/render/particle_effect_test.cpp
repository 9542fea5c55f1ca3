#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"

namespace {

class ParticleTest : public ::testing::Test {
protected:
    eng::Engine engine{eng::EngineConfig{.fixedDeltaTime = 0.1f}};
    // The initialiser creates an object in the engine, so it must stay below the engine member.
    eng::ParticleEffect* ps = Make("bombPS");
    static eng::ParticleEffect* Make(const char* name) {
        auto* e = eng::GameObject::Create(name)->AddComponent<eng::ParticleEffect>();
        e->duration = 1.0f;
        e->burstCount = 10;
        e->startLifetime = 0.5f;
        return e;
    }
};

TEST_F(ParticleTest, PlayBurstsAndEverythingEndsAfterDurationAndLifetime) {
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    ps->transform().SetPosition({5, 0, 5});  // moved after Play, as a blast is
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->particleCount(), 0) << "the burst leaves at the next step";
    engine.Step();
    EXPECT_EQ(ps->particleCount(), 10);
    for (const eng::Particle& p : ps->particles()) {
        float d = eng::Vec3::Distance(p.position, {5, 0, 5});
        EXPECT_GT(d, 0.1f);
        EXPECT_LT(d, 0.1f * ps->startSpeed + 1e-4f) << "from the new place, one step of flight";
    }
    // Seven steps in all make 0.7 s, which is past the 0.5 s lifetime but within the 1 s duration.
    for (int i = 0; i < 6; ++i) engine.Step();
    EXPECT_EQ(ps->particleCount(), 0) << "lifetimes are at most 0.5 s";
    EXPECT_TRUE(ps->IsPlaying()) << "still within its 1 s";
    for (int i = 0; i < 4; ++i) engine.Step();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsActive());
}

TEST_F(ParticleTest, LoopingEmitsEachCycleUntilStopped) {
    ps->loop = true;
    // A lifetime of 5 s outlasts the 2 s of the test, so the count only grows: 10, 20, then 25
    // where a third burst would have made 30.
    ps->startLifetime = 5;
    ps->maxParticles = 25;
    ps->Play();
    for (int i = 0; i < 10; ++i) engine.Step();
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->particleCount(), 20) << "the first burst, and the second one at 1 s";
    for (int i = 0; i < 10; ++i) engine.Step();
    EXPECT_EQ(ps->particleCount(), 25) << "capped at maxParticles";
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsActive()) << "live particles finish their lives";
    // This form also removes the live particles, at once and without a step.
    ps->Stop(true, true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, RateEmitsOverTimeAndPlayReachesChildren) {
    auto* child = Make("debris");
    child->transform().SetParent(&ps->transform());
    // With no burst, the parent's two particles come from the rate alone, while the child keeps
    // its own burst of 10.
    ps->burstCount = 0;
    ps->rateOverTime = 20;  // two per 0.1 s frame
    ps->Play();
    engine.Step();
    EXPECT_EQ(ps->particleCount(), 2);
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_EQ(child->particleCount(), 10);
    ps->Stop();
    ps->Play();
    ps->Stop();  // stopped before its burst left: nothing is emitted
    engine.Step();
    EXPECT_EQ(ps->particleCount(), 2);
    ps->Play();
    ps->Stop();
    EXPECT_FALSE(child->IsPlaying());
    ps->Play(false);
    EXPECT_FALSE(child->IsPlaying());
}

TEST_F(ParticleTest, TakesNoDrawsFromTheGamesGenerator) {
    eng::Random::Seed(5);
    int before = eng::Random::Range(0, 1000000);
    eng::Random::Seed(5);
    ps->Play();
    engine.Step();
    // The same seed must give the same number as before; a single draw by the effect would shift
    // the sequence.
    EXPECT_EQ(eng::Random::Range(0, 1000000), before);
}

TEST_F(ParticleTest, PlayOnAwakeAndNoParticlesWhenMaxIsZero) {
    auto* go = eng::GameObject::Create("aura");
    // The object is inactive while the component is added, which leaves time to set playOnAwake
    // before it wakes.
    go->SetActive(false);
    auto* aura = go->AddComponent<eng::ParticleEffect>();
    aura->playOnAwake = true;
    EXPECT_FALSE(aura->IsPlaying());
    go->SetActive(true);
    EXPECT_TRUE(aura->IsPlaying());
    ps->maxParticles = 0;
    ps->Play();
    engine.Step();
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Emit(-3);
}

// A burst, a flow and a new cycle's burst in one frame: the particles of one
// emission each, in that order (each effect's generator makes the same draws).
TEST_F(ParticleTest, ABurstFlowAndNextCycleInOneFrameMakeEveryParticle) {
    ps->duration = 0.1f;  // one frame: the next cycle begins at the first step
    ps->loop = true;
    ps->rateOverTime = 30;  // three per frame
    ps->startLifetime = 5;
    ps->Play();
    engine.Step();
    EXPECT_EQ(ps->particleCount(), 10 + 3 + 10);
    ps->maxParticles = 12;
    ps->Stop(true, true);
    ps->Play();
    engine.Step();
    EXPECT_EQ(ps->particleCount(), 12) << "what the effect has room for";
}

// An idle effect leaves the frame's walk; Play and Emit bring it back.
TEST_F(ParticleTest, AnIdleEffectWakesOnPlayAndOnEmit) {
    for (int i = 0; i < 3; ++i) engine.Step();  // idle from the first step
    ps->Emit(2);
    engine.Step();
    ASSERT_EQ(ps->particleCount(), 2);
    EXPECT_FLOAT_EQ(ps->particles()[0].age, 0.1f) << "emitted particles age from the next step";
    for (int i = 0; i < 6; ++i) engine.Step();
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    engine.Step();
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Stop(true, true);
    ps->gameObject().SetActive(false);
    ps->Play();
    ps->gameObject().SetActive(true);
    engine.Step();
    EXPECT_EQ(ps->particleCount(), 10) << "played while inactive, it bursts once active";
}

// Nothing draws an unseen engine: an effect keeps its cycle's clock (when it
// stops playing is what a seen one says) and makes no particles.
TEST_F(ParticleTest, AnUnseenEngineKeepsTheClockWithoutParticles) {
    ps->Play();
    std::vector<bool> playing;
    for (int i = 0; i < 12; ++i) {
        engine.Step();
        playing.push_back(ps->IsPlaying());
    }
    EXPECT_FALSE(eng::RenderWorld::Unseen());
    eng::RenderWorld::SetUnseen(true);
    eng::ParticleEffect* unseen = Make("unseen");
    unseen->rateOverTime = 50;
    unseen->Play();
    for (int i = 0; i < 12; ++i) {
        engine.Step();
        EXPECT_EQ(unseen->IsPlaying(), playing[static_cast<std::size_t>(i)]) << "step " << i;
        EXPECT_EQ(unseen->particleCount(), 0);
    }
    unseen->Emit(4);
    EXPECT_EQ(unseen->particleCount(), 4) << "a direct Emit still emits";
    engine.Step();
    EXPECT_EQ(unseen->particleCount(), 0);
}

}  // namespace
