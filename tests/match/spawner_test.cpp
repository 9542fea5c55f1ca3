/*
 * Checks how spawners fill the arena from their pools: the limit, the room needed, the counting of
 * lost units, and the tuning by rank. Init starts a spawner and the engine's frames then drive it,
 * except in the unit type test, which calls SpawnCharacter directly to draw many units. The
 * counters tell different things: spawnedCharacters falls again when a unit dies or reaches a
 * base, while totalSpawned only grows. Rank-dependent tests set the opponent on the shared HUD
 * before the spawner uses it.
 */
#include "engine/core/game_object.h"
#include "engine/physics/collider_components.h"
#include "src/match/unit_lookup.h"
#include "src/progression/ui_manager.h"
#include "tests/match/arena_fixture.h"

namespace ba::test {
namespace {

class SpawnerTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        LoadArena();
    }
    // Counts the living units from the pool itself, as a check on the spawner's own running count.
    int Active(Team t) {
        int n = 0;
        // A dead unit may still be active while it shrinks, so the active flag alone would count
        // too many.
        for (auto& u : Spawner(t).characterPool) n += u->gameObject().activeSelf() && !u->IsDead() ? 1 : 0;
        return n;
    }
};

TEST_F(SpawnerTest, TheLimitHoldsAndAFreedPlaceRefillsAtOnce) {
    CharacterSpawner& sp = Spawner(Team::allies);
    sp.maxSpawnQuantity = 3;
    sp.spawnInterval = 0.5f;
    sp.Init();
    // At one unit per 0.5 s there is time for more than three spawns, so the limit is what stops
    // the count.
    RunFor(3.0f);
    EXPECT_EQ(sp.spawnedCharacters, 3);
    EXPECT_EQ(Active(Team::allies), 3);
    int maxSeen = 0;
    Character* victim = nullptr;
    for (auto& u : sp.characterPool)
        if (u->gameObject().activeSelf()) victim = u.get();
    victim->Damage(9999);
    // The place is given back inside the Damage call, before any frame runs.
    EXPECT_EQ(sp.spawnedCharacters, 2);
    // Two frames are far less than the 0.5 s interval, so the refill cannot have waited for a new
    // one.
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
    // With no limit set in this test, these 12 places are the cap.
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
    // Extents are half sizes, so doubling them gives the full box; the extra 2 adds a margin of 1
    // on each side.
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
    // Place puts a unit down without the spawner counting it, so the count is set by hand.
    // Entering the base takes it from 1 to 0, and the later hit must not take it to -1.
    sp.spawnedCharacters = 1;
    Character* u = Place(Team::enemies, 3, allyBase->MyTransform().position() + allyBase->boxBounds.center);
    GrowAndPin();
    RunFor(0.05f);
    ASSERT_TRUE(u->OnBase());
    u->Damage(9999);  // still shrinking into the base, and not dead
    EXPECT_EQ(sp.spawnedCharacters, 0);
    // A unit that got into the base is not a loss, even if it is hit there.
    EXPECT_EQ(sp.totalLost, 0);
}

TEST_F(SpawnerTest, ASecondStartLeavesTheSpawnBoxWhereItIs) {
    Level().StartGame();
    const eng::Bounds box = Spawner(Team::allies).spawnBounds;
    // Taken after the first start, when rank tuning has already been applied. Tuning twice would
    // compound: 2.0 x 1.8 = 3.6 would become 6.48.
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
    // The pool is walked in full, so units that were never handed out must be marked as well.
    for (auto& u : sp.characterPool) {
        EXPECT_TRUE(u->onGameOver);
        EXPECT_FALSE(u->hasTarget);
    }
}

// A HUD controller holding the opponent matchmaking found.
void SetOpponentRank(int rank) {
    UIManager* hud = UIManager::INS.get();
    // The first call creates the HUD; later calls find it through INS and only replace the
    // opponent.
    if (!hud) hud = eng::GameObject::Create("HUD")->AddComponent<UIManager>();
    hud->SetOpponentStats(AIStats("Rival", rank));
}

struct TuningRow {
    int opponentRank;
    float intervalFactor;
    int maxSpawnQuantity;  // -1: as configured
};

TEST_F(SpawnerTest, TheOpponentsSpawnerIsTunedToAWeakOpponentRank) {
    // From 2.0 s and a limit of 7, rank 0 gives 3.6 s and 10, rank 1 gives 3.0 s and 15, and ranks
    // 2 and 5 change nothing.
    const TuningRow rows[] = {{0, 1.8f, 10}, {1, 1.5f, 15}, {2, 1.0f, -1}, {5, 1.0f, -1}};
    for (const TuningRow& r : rows) {
        // The allied spawner is the control: the same opponent rank must leave its values alone.
        for (Team t : {Team::allies, Team::enemies}) {
            // A new spawner for each case, because Init changes the interval and limit in place.
            eng::GameObject* go = eng::GameObject::Create("Spawner");
            CharacterSpawner* s = go->AddComponent<CharacterSpawner>();
            s->team = t;
            s->spawnInterval = 2.0f;
            s->maxSpawnQuantity = 7;
            SetOpponentRank(r.opponentRank);
            s->Init();
            const bool tuned = t == Team::enemies;
            EXPECT_FLOAT_EQ(s->spawnInterval, tuned ? 2.0f * r.intervalFactor : 2.0f)
                << "opponent rank " << r.opponentRank << ", " << TeamName(t);
            EXPECT_EQ(s->maxSpawnQuantity, tuned && r.maxSpawnQuantity >= 0 ? r.maxSpawnQuantity : 7)
                << "opponent rank " << r.opponentRank << ", " << TeamName(t);
            eng::Object::Destroy(go);
        }
    }
}

struct TypeRow {
    const char* what;
    Team team;
    int playerRank;
    int opponentRank;
    float minShare, maxShare;  // share of spawns of the second unit type
};

TEST_F(SpawnerTest, TheSecondUnitTypeNeedsGoldAndFollowsThePlayersRankChance) {
    PlayerRankProgression table;
    table.progressionByRank = {1, 1, 1, 1, 1, 1};
    // Indexed by the player's rank, for both teams.
    table.newCharacterSpawnProb = {0.0f, 0.5f, 0.5f, 0.25f, 0.5f, 0.5f};
    Level().SetRankProgress(table);
    // Two ranks matter: the spawning team's own rank must be Gold (3) or higher, and the chance
    // comes from the player's rank. In the last row the opponent's 3 opens the gate and the
    // player's 1 gives 0.5.
    const TypeRow rows[] = {
        {"player at Silver: always the basic type", Team::allies, 2, 5, 0.0f, 0.0f},
        {"player at Gold with a chance of 0.25", Team::allies, 3, 0, 0.18f, 0.32f},
        {"opponent at Platinum, unranked player with a chance of 0", Team::enemies, 0, 4, 0.0f, 0.0f},
        {"opponent at Silver: the gate is the opponent's rank", Team::enemies, 4, 2, 0.0f, 0.0f},
        {"opponent at Gold rolls with the player's chance", Team::enemies, 1, 3, 0.4f, 0.6f},
    };
    for (const TypeRow& r : rows) {
        Level().Stats().SetCurrentRank(r.playerRank);
        SetOpponentRank(r.opponentRank);
        CharacterSpawner& sp = Spawner(r.team);
        // Allows spawning without Init, so no timed spawn mixes with the direct calls.
        sp.canSpawn = true;
        // With 400 draws the share at a chance of 0.25 has a standard deviation of about 0.022, so
        // the band of 0.07 either way is over three of them. At 0.5 the band of 0.1 is four.
        const int draws = 400;
        int second = 0;
        for (int i = 0; i < draws; ++i) {
            const int before = sp.totalSpawned;
            sp.SpawnCharacter();
            // Each call must hand out a unit, or the share below would be taken over too few
            // draws.
            ASSERT_EQ(sp.totalSpawned, before + 1) << r.what;
            second += sp.dataIndex == 1 ? 1 : 0;
            // Hand the unit straight back so that the pool never runs dry.
            sp.characterPool[static_cast<std::size_t>(sp.spawnIndex)]->gameObject().SetActive(false);
        }
        const float share = static_cast<float>(second) / draws;
        EXPECT_GE(share, r.minShare) << r.what;
        EXPECT_LE(share, r.maxShare) << r.what;
    }
}

}  // namespace
}  // namespace ba::test
