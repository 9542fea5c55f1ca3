#include "engine/core/game_object.h"
#include "engine/render/animator.h"
#include "src/match/target_finder.h"
#include "tests/match/arena_fixture.h"

namespace ba::test {
namespace {

class TargetingTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        LoadArena();
    }
    static constexpr eng::Vec3 kHere{-7, 0, 0};  // clear of the obstacles
};

TEST_F(TargetingTest, PicksTheNearestLivingEnemy) {
    Character* me = Place(Team::allies, 1, kHere);
    Character* far = Place(Team::enemies, 1, kHere + eng::Vec3{0, 0, 3.0f});
    Character* dead = Place(Team::enemies, 2, kHere + eng::Vec3{0, 0, 1.0f});
    Character* near = Place(Team::enemies, 3, kHere + eng::Vec3{0, 0, -2.0f});
    Character* friendly = Place(Team::allies, 2, kHere + eng::Vec3{0.8f, 0, 0});
    dead->Damage(9999);
    GrowAndPin();
    // Keep the enemies from shooting back.
    for (Character* e : {far, near}) e->Finder()->Stop();
    friendly->Finder()->Stop();
    RunFor(me->Finder()->checkInterval + 0.1f);
    EXPECT_EQ(me->Finder()->currentTarget.get(), near);
    EXPECT_TRUE(me->Finder()->canAttack) << "2 m is inside the attack distance";
}

TEST_F(TargetingTest, FirstShotComesFireRatePlusAFifteenthLater) {
    Character* me = Place(Team::allies, 1, kHere);
    Character* enemy = Place(Team::enemies, 1, kHere + eng::Vec3{0, 0, 2});
    GrowAndPin();
    enemy->Finder()->Stop();
    const float full = enemy->currentHealth;
    TargetFinder* f = me->Finder();
    // Step until firing starts, then measure the first hit.
    float started = -1;
    for (int i = 0; i < 60 && started < 0; ++i) {
        engine->Step();
        if (f->canAttack) started = eng::Time::time();
    }
    ASSERT_GE(started, 0);
    float hit = -1;
    for (int i = 0; i < 120 && hit < 0; ++i) {
        engine->Step();
        if (enemy->currentHealth < full) hit = eng::Time::time();
    }
    ASSERT_GE(hit, 0);
    const float dt = engine->config().fixedDeltaTime;
    EXPECT_NEAR(hit - started, me->FireRate() + 0.15f, dt * 1.5f);
    // Later shots every FireRate.
    const float afterFirst = enemy->currentHealth;
    float second = -1;
    for (int i = 0; i < 120 && second < 0; ++i) {
        engine->Step();
        if (enemy->currentHealth < afterFirst) second = eng::Time::time();
    }
    EXPECT_NEAR(second - hit, me->FireRate(), dt * 1.5f);
}

TEST_F(TargetingTest, ATargetThatWalksOutOfRangeIsGivenUp) {
    Character* me = Place(Team::allies, 1, kHere);
    Character* enemy = Place(Team::enemies, 1, kHere + eng::Vec3{0, 0, 0.9f * 3.5f});
    GrowAndPin();
    enemy->Finder()->Stop();
    TargetFinder* f = me->Finder();
    for (int i = 0; i < 60 && !f->canAttack; ++i) engine->Step();
    ASSERT_TRUE(f->canAttack);
    const float full = enemy->currentHealth;
    Pin(me, kHere);
    Pin(enemy, kHere + eng::Vec3{0, 0, 1.1f * me->Data()->attackDistance});
    RunFor(me->FireRate() + 0.3f);
    EXPECT_FLOAT_EQ(enemy->currentHealth, full) << "the due shot is not fired";
    EXPECT_FALSE(f->canAttack);
    EXPECT_EQ(f->currentTarget.get(), nullptr);
}

TEST_F(TargetingTest, AKillElsewhereDropsTheTargetAtOnce) {
    Character* me = Place(Team::allies, 1, kHere);
    Character* enemy = Place(Team::enemies, 1, kHere + eng::Vec3{0, 0, 2});
    GrowAndPin();
    enemy->Finder()->Stop();
    TargetFinder* f = me->Finder();
    for (int i = 0; i < 60 && !f->canAttack; ++i) engine->Step();
    ASSERT_TRUE(f->canAttack);
    enemy->Damage(9999);
    EXPECT_FALSE(f->canAttack);
    EXPECT_TRUE(f->canFindTargets);
    EXPECT_EQ(f->currentTarget.get(), nullptr);
    EXPECT_FALSE(me->anim->GetBool("IsAttacking"));
}

}  // namespace
}  // namespace ba::test
