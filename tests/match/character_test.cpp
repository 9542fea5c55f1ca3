/*
 * Follows single units through damage, death, respawn, material changes and targeting in a loaded
 * arena. Tests take units with Place, settle them with GrowAndPin, then call the unit's methods
 * directly and let game time run where a delay matters. Death is the thread through several of
 * them: it sets the unit's state, notifies listeners, marks the mesh with the time and starts a 2
 * s wait before the unit can be used again. Timings are chosen just before and just after such
 * limits.
 */
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "tests/match/arena_fixture.h"

namespace ba::test {
namespace {

class CharacterTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        LoadArena();
    }
    static constexpr eng::Vec3 kHere{-7, 0, -6};
};

TEST_F(CharacterTest, AHitOfTheRemainingHealthKillsAndListenersSeeTheDeath) {
    Character* u = Place(Team::allies, 1, kHere);
    GrowAndPin();
    bool sawDead = false;
    float sawHealth = -1;
    // The listener copies the state at the moment of the call, which shows that the death flag and
    // the zero health are in place before listeners run.
    u->OnDead.AddCallback([&](Character* c) {
        sawDead = c->IsDead();
        sawHealth = c->currentHealth;
    });
    // Leaves exactly 1 health, so the next hit of 1 tests the limit itself: reaching 0 kills,
    // without going below it.
    u->Damage(u->currentHealth - 1);
    EXPECT_FALSE(u->IsDead());
    u->Damage(1);
    EXPECT_TRUE(u->IsDead());
    EXPECT_TRUE(sawDead);
    EXPECT_FLOAT_EQ(sawHealth, 0.0f);
    u->Damage(50);
    EXPECT_FLOAT_EQ(u->currentHealth, 0.0f) << "hits on a dead unit are ignored";
    // The drawer can show it dead from the frame it died: its shown mesh
    // carries the game clock of the death.
    ASSERT_NE(u->mesh.get(), nullptr);
    // No frame has run since the fatal hit, so the current game time is still the time of death.
    const float diedAt = eng::Time::time();
    EXPECT_FLOAT_EQ(u->mesh->ResolveFloat(eng::Shader::PropertyToID(kDiedAtProperty), -1), diedAt);
    EXPECT_FLOAT_EQ(u->SecondsDead(), 0.0f);
    // 1.9 s is just short of the 2 s limit, and the further 0.2 s brings the total to 2.1 s, just
    // past it.
    RunFor(1.9f);
    EXPECT_FALSE(u->CanRespawn());
    EXPECT_NEAR(u->SecondsDead(), 1.9f, 0.05f);
    RunFor(0.2f);
    EXPECT_TRUE(u->CanRespawn()) << "free for the pool 2 s after death";
    RunFor(0.3f);
    // The checks below look at u, so they rely on Place handing out the same unit again now that
    // it is free.
    Place(Team::allies, 1, kHere);
    EXPECT_EQ(u->SecondsDead(), -1.0f) << "alive again";
    EXPECT_FLOAT_EQ(u->mesh->ResolveFloat(eng::Shader::PropertyToID(kDiedAtProperty), -1), -1.0f)
        << "a spawned unit no longer looks dead";
}

TEST_F(CharacterTest, ArrivalListenersSeeTheUnitNotYetOnBase) {
    Character* u = Place(Team::allies, 1, kHere);
    GrowAndPin();
    // Starts as true, so the test also fails if the listener is never called.
    bool onBaseSeen = true;
    u->OnArrived.AddCallback([&](Character* c) { onBaseSeen = c->OnBase(); });
    u->OnArrivedToTarget();
    EXPECT_FALSE(onBaseSeen);
    EXPECT_TRUE(u->OnBase());
}

TEST_F(CharacterTest, TheHitFlashEndsInTheLookOfTheMoment) {
    Character* u = Place(Team::allies, 1, kHere);
    GrowAndPin();
    ASSERT_NE(u->hitMat(), nullptr);
    u->Damage(1);
    EXPECT_EQ(u->mesh->sharedMaterial(), u->hitMat());
    // The flash of the hit above is still running here; the buffed material has to replace it at
    // once, without waiting for its end.
    u->Buff(1.5f, 0.7f, 1.0f);
    EXPECT_EQ(u->mesh->sharedMaterial(), u->buffedMat());
    u->Damage(1);
    // 0.2 s outlasts the flash. What comes back is the material for the unit's present state, not
    // the one it wore at some earlier time.
    RunFor(0.2f);
    EXPECT_EQ(u->mesh->sharedMaterial(), u->buffedMat()) << "the flash restores the buffed look";
    u->Nerf();
    u->Damage(1);
    RunFor(0.2f);
    EXPECT_EQ(u->mesh->sharedMaterial(), u->nerfedMat());
    EXPECT_FLOAT_EQ(u->hitMat()->GetFloat("_Fresnel"), 1.0f);
}

TEST_F(CharacterTest, AfterItsTargetDiesAUnitWalksStraightToTheBaseLine) {
    Character* me = Place(Team::allies, 1, kHere);
    Character* enemy = Place(Team::enemies, 1, kHere + eng::Vec3{3, 0, 6});
    GrowAndPin();
    enemy->Finder()->Stop();
    me->Agent()->SetEnabled(true);
    me->SetCurrentTarget(enemy);
    enemy->Damage(9999);
    engine->Step();
    EXPECT_EQ(me->currentTarget.get(), me->enemyBase.get());
    // The offset keeps the unit's own x relative to the base. A unit at x -7 and a base at x 0
    // give -7, so base plus offset is again -7 and the path has no sideways part.
    EXPECT_NEAR(me->offset.x, me->MyTransform().position().x - me->enemyBase->position().x, 1e-3f);
    EXPECT_EQ(me->offset.z, 0.0f);
}

TEST_F(CharacterTest, TheEndOfTheMatchFreezesUnitsButTheyKeepShooting) {
    Character* me = Place(Team::allies, 1, kHere);
    Character* enemy = Place(Team::enemies, 1, kHere + eng::Vec3{0, 0, 2});
    GrowAndPin();
    enemy->Finder()->Stop();
    me->Stop();
    const float full = enemy->currentHealth;
    RunFor(3.0f);
    EXPECT_LT(enemy->currentHealth, full);
    me->Init(kHere, {}, me->enemyBase.get(), Team::allies, me->Data());
    EXPECT_FALSE(me->IsDead()) << "Init after the end of the match is ignored";
    // The Init call above names the unit's starting point and asks for a new life, so an unchanged
    // full scale shows that it did not restart the unit.
    EXPECT_EQ(me->MyTransform().localScale(), eng::Vec3::One());
}

TEST_F(CharacterTest, AReuseBeforeThePendingRespawnIsStillShrunkAndFreedByIt) {
    Character* u = Place(Team::allies, 1, kHere);
    GrowAndPin();
    u->Damage(9999);
    // Counted from the death, the unit is reused at 1.0 s, checked at full size at 1.5 s, freed by
    // the old delayed call by 2.1 s and fully shrunk by 2.4 s. Reuse does not cancel that call.
    RunFor(1.0f);
    ASSERT_FALSE(u->CanRespawn());
    // The pool's sequential hand-out may take a unit that is not free yet.
    u->Init(kHere + eng::Vec3{1, 0, 0}, {}, u->enemyBase.get(), Team::allies, u->Data());
    EXPECT_FALSE(u->IsDead());
    RunFor(0.5f);
    EXPECT_EQ(u->MyTransform().localScale(), eng::Vec3::One());
    RunFor(0.6f);  // 2 s after the death
    EXPECT_TRUE(u->CanRespawn()) << "the delayed call of the earlier death still runs";
    RunFor(0.3f);
    EXPECT_EQ(u->MyTransform().localScale(), eng::Vec3::Zero());
}

}  // namespace
}  // namespace ba::test
