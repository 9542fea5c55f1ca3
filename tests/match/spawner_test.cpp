#include "engine/core/game_object.h"
#include "engine/physics/collider_components.h"
#include "src/match/unit_lookup.h"
#include "tests/match/arena_fixture.h"

namespace ba::test {
namespace {

class SpawnerTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        LoadArena();
    }
    int Active(Team t) {
        int n = 0;
        for (auto& u : Spawner(t).characterPool) n += u->gameObject().activeSelf() && !u->IsDead() ? 1 : 0;
        return n;
    }
};

TEST_F(SpawnerTest, TheLimitHoldsAndAFreedPlaceRefillsAtOnce) {
    CharacterSpawner& sp = Spawner(Team::allies);
    sp.maxSpawnQuantity = 3;
    sp.spawnInterval = 0.5f;
    sp.Init();
    RunFor(3.0f);
    EXPECT_EQ(sp.spawnedCharacters, 3);
    EXPECT_EQ(Active(Team::allies), 3);
    int maxSeen = 0;
    Character* victim = nullptr;
    for (auto& u : sp.characterPool)
        if (u->gameObject().activeSelf()) victim = u.get();
    victim->Damage(9999);
    EXPECT_EQ(sp.spawnedCharacters, 2);
    engine->Step();
    engine->Step();
    EXPECT_EQ(sp.spawnedCharacters, 3) << "after the limit held, the next unit comes on the next frame";
    for (int i = 0; i < 60; ++i) {
        engine->Step();
        maxSeen = std::max(maxSeen, sp.spawnedCharacters);
    }
    EXPECT_EQ(maxSeen, 3);
}

TEST_F(SpawnerTest, NoLimitMeansThePoolSize) {
    CharacterSpawner& sp = Spawner(Team::allies);
    sp.characterPool.resize(12);
    sp.spawnInterval = 0.1f;
    sp.Init();
    // Park the units where they are so that none reaches a base or frees its place.
    for (int i = 0; i < 40; ++i) {
        engine->Step();
        for (auto& u : sp.characterPool)
            if (u->gameObject().activeSelf() && u->Agent()) u->Agent()->isStopped = true;
    }
    EXPECT_EQ(sp.spawnedCharacters, 12);
    EXPECT_EQ(sp.totalSpawned, 12) << "a unit alive in the arena is never handed out again";
}

TEST_F(SpawnerTest, AFullSpawnBoxSkipsTheSpawnInsteadOfHanging) {
    CharacterSpawner& sp = Spawner(Team::allies);
    sp.spawnInterval = 0.2f;
    sp.Init();
    // Cover the whole spawn box with one big collider on the units' layer.
    eng::GameObject* blocker = eng::GameObject::Create("Blocker");
    blocker->SetLayer(eng::PhysicsLayers::Add(kCharacterLayer));
    blocker->transform().SetPosition(sp.spawnBounds.center);
    blocker->AddComponent<eng::BoxCollider>()->size = sp.spawnBounds.extents * 2.0f + eng::Vec3{2, 2, 2};
    RunFor(2.0f);
    EXPECT_EQ(sp.totalSpawned, 0);
    eng::Object::Destroy(blocker);
    RunFor(1.0f);
    EXPECT_GT(sp.totalSpawned, 0) << "spawning resumes once there is room";
}

TEST_F(SpawnerTest, AUnitKilledWhileEnteringABaseIsCountedBackOnce) {
    CharacterSpawner& sp = Spawner(Team::enemies);
    std::vector<TeamBase*> bases;
    engine->FindObjectsOfType(bases);
    TeamBase* allyBase = bases[0]->baseTeam == Team::allies ? bases[0] : bases[1];
    sp.spawnedCharacters = 1;
    Character* u = Place(Team::enemies, 3, allyBase->MyTransform().position() + allyBase->boxBounds.center);
    GrowAndPin();
    RunFor(0.05f);
    ASSERT_TRUE(u->OnBase());
    u->Damage(9999);  // still shrinking into the base, and not dead
    EXPECT_EQ(sp.spawnedCharacters, 0);
    EXPECT_EQ(sp.totalLost, 0);
}

TEST_F(SpawnerTest, ASecondStartLeavesTheSpawnBoxWhereItIs) {
    Level().StartGame();
    const eng::Bounds box = Spawner(Team::allies).spawnBounds;
    const float aiInterval = Spawner(Team::enemies).spawnInterval;
    Level().StartGame();
    Spawner(Team::allies).Init();
    EXPECT_EQ(Spawner(Team::allies).spawnBounds, box);
    EXPECT_FLOAT_EQ(Spawner(Team::enemies).spawnInterval, aiInterval);
}

TEST_F(SpawnerTest, StopFreezesEveryUnitAndEndsSpawning) {
    CharacterSpawner& sp = Spawner(Team::allies);
    sp.spawnInterval = 0.3f;
    sp.Init();
    RunFor(2.0f);
    const int spawned = sp.totalSpawned;
    sp.Stop();
    RunFor(2.0f);
    EXPECT_EQ(sp.totalSpawned, spawned);
    for (auto& u : sp.characterPool) {
        EXPECT_TRUE(u->onGameOver);
        EXPECT_FALSE(u->hasTarget);
    }
}

}  // namespace
}  // namespace ba::test
