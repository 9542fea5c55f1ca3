/*
 * Checks the player's buff area in a loaded arena: which units it buffs, what they gain and lose,
 * and how drags move it. The unit tests share one path: place units around the area's centre, call
 * GrowAndPin, let 0.6 s of game time pass so that the area scans, then compare the units with the
 * area's own list. Leaving is tested by pinning a unit elsewhere and waiting for another scan,
 * while death must take effect without one. The movement tests call the area's drag methods
 * directly and step the engine.
 */
#include "engine/core/game_object.h"
#include "tests/match/arena_fixture.h"

namespace ba::test {
namespace {

class BuffAreaTest : public ArenaTest {
protected:
    BuffArea* area = nullptr;
    void SetUp() override {
        ArenaTest::SetUp();
        LoadArena();
        std::vector<BuffArea*> areas;
        engine->FindObjectsOfType(areas);
        // The arena also holds an AI area, so the search goes by IsAI() and not by position in the
        // list. Without a player area the pointer stays null and the assertion below ends the
        // test.
        for (BuffArea* a : areas)
            if (!a->IsAI()) area = a;
        ASSERT_NE(area, nullptr);
    }
    eng::Vec3 Center() const { return area->MyTransform().position(); }
    bool Buffed(Character* u) const {
        return std::find(area->buffedCharacters.begin(), area->buffedCharacters.end(), u) !=
               area->buffedCharacters.end();
    }
};

TEST_F(BuffAreaTest, AUnitInsideIsBuffedOnceAndLosesItWhenItLeaves) {
    Character* u = Place(Team::allies, 1, Center());
    GrowAndPin();
    const float M = u->Data()->maxHealth;
    RunFor(0.6f);
    ASSERT_TRUE(u->onBuff);
    // The unit starts with M, and the buff adds another M: with a maxHealth of 100 it would now
    // hold 200.
    EXPECT_FLOAT_EQ(u->currentHealth, 2 * M) << "healthMult 1 at full health";
    EXPECT_FLOAT_EQ(u->ShootDamage(), u->Data()->damage * area->buffMultiplier);
    EXPECT_FLOAT_EQ(u->FireRate(), u->Data()->fireRate * area->fireRateMultiplier);
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(u->currentHealth, 2 * M) << "staying inside does not buff again";
    EXPECT_TRUE(area->areaEffects[1]->activeSelf());

    // The unit now has less than the M the buff gave it. Taking all of that back would leave 0.3M
    // - M = -0.7M, so this value reaches the lower limit of 1.
    u->currentHealth = 0.3f * M;
    Pin(u, Center() + eng::Vec3{0, 0, area->areaSize + 3});
    RunFor(0.6f);
    EXPECT_FALSE(u->onBuff);
    EXPECT_FALSE(u->IsDead());
    EXPECT_FLOAT_EQ(u->currentHealth, 1.0f) << "losing the buff never kills";
    EXPECT_FLOAT_EQ(u->ShootDamage(), u->Data()->damage);
    EXPECT_FALSE(area->areaEffects[1]->activeSelf());
    EXPECT_TRUE(area->areaEffects[0]->activeSelf());
}

TEST_F(BuffAreaTest, ABuffedUnitThatDiesLeavesTheListAtOnce) {
    Character* a = Place(Team::allies, 1, Center() + eng::Vec3{-1, 0, 0});
    Character* b = Place(Team::allies, 2, Center() + eng::Vec3{1, 0, 0});
    GrowAndPin();
    RunFor(0.6f);
    ASSERT_EQ(area->buffedCharacters.size(), 2u);
    a->Damage(9999);
    // No engine step runs between the hit and this check, so the removal has to come from the
    // death itself and not from the next scan.
    EXPECT_FALSE(Buffed(a));
    EXPECT_FLOAT_EQ(a->currentHealth, 0.0f) << "a unit killed while buffed stays at 0";
    EXPECT_TRUE(area->IsBuffing());
    b->Damage(9999);
    EXPECT_FALSE(area->IsBuffing());
    EXPECT_TRUE(area->areaEffects[0]->activeSelf());
}

TEST_F(BuffAreaTest, TwoUnitsLeavingInOneScanAreBothRemoved) {
    Character* a = Place(Team::allies, 1, Center() + eng::Vec3{-1, 0, 0});
    Character* b = Place(Team::allies, 2, Center() + eng::Vec3{1, 0, 0});
    GrowAndPin();
    RunFor(0.6f);
    ASSERT_EQ(area->buffedCharacters.size(), 2u);
    // Both units move before time runs again, so one scan finds both outside. This catches a
    // removal loop that skips the neighbour of an erased entry.
    Pin(a, Center() + eng::Vec3{0, 0, 8});
    Pin(b, Center() + eng::Vec3{0, 0, 9});
    RunFor(0.6f);
    EXPECT_TRUE(area->buffedCharacters.empty());
    EXPECT_FALSE(a->onBuff);
    EXPECT_FALSE(b->onBuff);
}

TEST_F(BuffAreaTest, EnemyUnitsAreNotBuffed) {
    Character* e = Place(Team::enemies, 1, Center());
    GrowAndPin();
    // The wait is the one that is long enough to buff an ally, so a missing buff here means the
    // unit was refused and not that no scan has run yet.
    RunFor(0.6f);
    EXPECT_FALSE(e->onBuff);
    EXPECT_FALSE(area->IsBuffing());
}

TEST_F(BuffAreaTest, DragsMoveTheAreaButNeverOutOfTheArena) {
    Level().StartGame();
    const eng::Bounds bounds = Level().arenaBounds;
    area->OnDrag({0, 0, -5});
    // The single OnDrag above is enough: its step stays in force on every frame until another drag
    // or a release replaces it.
    for (int i = 0; i < 200; ++i) engine->Step();
    const eng::Vec3 p = Center();
    EXPECT_TRUE(bounds.Contains(p));
    // This is the distance covered in one frame. If it were 0.5 with the edge at -10, a rest at
    // -9.7 would pass, because the next step would end at -10.2.
    const float step = area->moveSpeed * engine->config().fixedDeltaTime * 5.0f;
    EXPECT_LT(p.z - step, bounds.min().z) << "it glides until the next step would leave the arena";
    area->OnDrag({0, 0, 5});
    engine->Step();
    EXPECT_GT(Center().z, p.z) << "a step away from the edge moves it again";
    area->OnRelease();
    const eng::Vec3 q = Center();
    engine->Step();
    EXPECT_EQ(Center(), q);
}

// The screen's shape is read when the area is first enabled.
class BuffAreaScreenTest : public ArenaTest {};

TEST_F(BuffAreaScreenTest, TheMoveSpeedFollowsTheScreenShape) {
    // The size has to be set before LoadArena enables the area; a later change would not reach the
    // speed.
    input.SetScreen(1080, 1920);
    LoadArena();
    std::vector<BuffArea*> areas;
    engine->FindObjectsOfType(areas);
    BuffArea* area = areas[0]->IsAI() ? areas[1] : areas[0];
    Level().buffAreaSpee = 8;
    // Move takes the changed speed field into account: 8 x 1080 / 1920 = 4.5.
    area->Move();
    EXPECT_FLOAT_EQ(area->moveSpeed, 4.5f);
}

}  // namespace
}  // namespace ba::test
