/*
 * Sets units at measured distances and checks whom a TargetFinder picks, when it fires and when it
 * lets go. The finder searches at intervals, keeps its pick in currentTarget and turns canAttack
 * on once the target is close enough; shots then follow on a timer. A target is given up when it
 * dies or is out of range as a shot falls due. Enemies' finders are stopped in each test so that
 * nothing shoots back, and the last test fills the candidate list itself.
 */
#include "engine/core/game_object.h"
#include "engine/physics/collider_components.h"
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
    // The dead enemy at 1 and the friendly unit at 0.8 are both closer than the right answer at 2,
    // so distance alone would pick wrongly.
    Character* dead = Place(Team::enemies, 2, kHere + eng::Vec3{0, 0, 1.0f});
    Character* near = Place(Team::enemies, 3, kHere + eng::Vec3{0, 0, -2.0f});
    Character* friendly = Place(Team::allies, 2, kHere + eng::Vec3{0.8f, 0, 0});
    dead->Damage(9999);
    GrowAndPin();
    // Keep the enemies from shooting back.
    for (Character* e : {far, near}) e->Finder()->Stop();
    friendly->Finder()->Stop();
    // One search interval plus a margin, so at least one search falls after the units are in
    // place.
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
    // Stepping one frame at a time gives the start to within a frame; the bound of 60 ends the
    // loop if firing never begins.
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
    // The first shot carries an extra 0.15 s that later ones don't. Both moments are only seen at
    // the end of a frame, hence the tolerance of one and a half steps.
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
    // Starts the enemy 3.15 away, near enough for firing to begin.
    Character* enemy = Place(Team::enemies, 1, kHere + eng::Vec3{0, 0, 0.9f * 3.5f});
    GrowAndPin();
    enemy->Finder()->Stop();
    TargetFinder* f = me->Finder();
    for (int i = 0; i < 60 && !f->canAttack; ++i) engine->Step();
    ASSERT_TRUE(f->canAttack);
    const float full = enemy->currentHealth;
    Pin(me, kHere);
    // Moves the enemy 10 percent beyond the attack distance while the first shot is still waiting.
    Pin(enemy, kHere + eng::Vec3{0, 0, 1.1f * me->Data()->attackDistance});
    // Runs past the due moment, which is FireRate plus 0.15 s after firing starts.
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
    // No frame runs between this kill and the checks, so the finder must react inside the Damage
    // call.
    enemy->Damage(9999);
    EXPECT_FALSE(f->canAttack);
    EXPECT_TRUE(f->canFindTargets);
    EXPECT_NEAR(f->checkTime, eng::Time::time() + f->checkInterval, 1e-4f) << "the next search one interval later";
    EXPECT_EQ(f->currentTarget.get(), nullptr);
    EXPECT_FALSE(me->anim->GetBool("IsAttacking"));
}

// The finder's candidate list holds engine colliders, not components, so the unit's own one is
// fetched here.
eng::Collider* ColliderOf(Character* u) { return u->gameObject().GetComponent<eng::ColliderComponent>()->collider(); }

struct PickRow {
    const char* what;
    float distanceA;  // along z, first in the query's order
    float distanceB;  // along -z, second
    int expected;     // 0: A, 1: B
    bool firing;      // at attack distance or inside: firing starts at once
};

TEST_F(TargetingTest, ThePickFollowsDistanceThenQueryOrder) {
    Character* me = Place(Team::allies, 1, kHere);
    Character* a = Place(Team::enemies, 1, kHere);
    Character* b = Place(Team::enemies, 2, kHere);
    GrowAndPin();
    for (Character* e : {a, b}) e->Finder()->Stop();
    // The rows are built from the unit's own attack distance, so the boundary cases hold for
    // whatever value its data gives.
    const float reach = me->Data()->attackDistance;
    const PickRow rows[] = {
        {"equal distances: the first returned wins", 2.0f, 2.0f, 0, true},
        {"the nearer wins whatever the order", 3.0f, 2.0f, 1, true},
        {"exactly at attack distance fires", reach, reach + 1.0f, 0, true},
        {"beyond attack distance chases", reach + 0.5f, reach + 1.0f, 0, false},
    };
    for (const PickRow& r : rows) {
        Pin(me, kHere);
        Pin(a, kHere + eng::Vec3{0, 0, r.distanceA});
        Pin(b, kHere + eng::Vec3{0, 0, -r.distanceB});
        TargetFinder* f = me->Finder();
        // Starts the finder afresh for each row, so no target or firing state carries over.
        f->Init(me);
        // Filling the slots by hand fixes the order of the candidates, which a physics query would
        // not promise. FindClosestTarget(2) then looks at these two.
        f->possibleTargets[0] = ColliderOf(a);
        f->possibleTargets[1] = ColliderOf(b);
        f->FindClosestTarget(2);
        EXPECT_EQ(f->currentTarget.get(), r.expected == 0 ? a : b) << r.what;
        EXPECT_EQ(f->canAttack, r.firing) << r.what;
        // The unit must hold the same target as its finder.
        EXPECT_EQ(me->currentTargetScript.get(), r.expected == 0 ? a : b) << r.what;
        // Reports the target as dead without harming it, so it is let go and both enemies can
        // serve in the next row.
        f->OnTargetDies(f->currentTarget.get());
    }
}

}  // namespace
}  // namespace ba::test
