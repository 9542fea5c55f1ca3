/*
 * Drops nukes in the loaded arena and checks where the blast lands, whom it kills and what it
 * reports. The fixture finds the allied launcher and gives it short distances; a test that needs a
 * wider blast raises nukeAreaSize itself. Tests place units, pin them to exact spots and call
 * DeployNuke. They then read the result from the launcher's fields or from the OnNukeBlast
 * callback.
 */
#include "engine/core/game_object.h"
#include "tests/match/arena_fixture.h"

namespace ba::test {
namespace {

class NukeTest : public ArenaTest {
protected:
    NukeLauncher* launcher = nullptr;  // the player's: it hits the enemies
    void SetUp() override {
        ArenaTest::SetUp();
        LoadArena();
        std::vector<NukeLauncher*> all;
        engine->FindObjectsOfType(all);
        for (NukeLauncher* l : all)
            if (l->team == Team::allies) launcher = l;
        // A fatal failure in SetUp makes googletest skip the test body, so the tests use launcher
        // without a null check.
        ASSERT_NE(launcher, nullptr);
        launcher->nukeCheckDistance = 2.0f;
        launcher->nukeAreaSize = 1.0f;
    }
    static constexpr eng::Vec3 kOrigin{-7, 0, 5};
};

struct GroupRow {
    const char* what;
    // Entry i goes to pool slot i + 1, both when placed and when pinned again.
    std::vector<float> xs;  // enemy positions along x from kOrigin, in pool order
    float blastX;           // expected blast centre, along x from kOrigin
};

TEST_F(NukeTest, BlastsTheDensestGroup) {
    // In the last row neighbours are 1.5 apart, within the check distance of 2, while the outer
    // two are 3 apart and beyond it. The expected centre 0.75 is the midpoint of the first two
    // units.
    const GroupRow rows[] = {
        {"a single unit: the random pick is that unit", {0}, 0},
        {"two units 1 apart: halfway", {0, 1}, 0.5f},
        {"three in a row at 0, 1.5, 3: the first group, centred at 0.75", {0, 1.5f, 3}, 0.75f},
    };
    for (const GroupRow& r : rows) {
        SCOPED_TRACE(r.what);
        for (std::size_t i = 0; i < r.xs.size(); ++i)
            Place(Team::enemies, static_cast<int>(i) + 1, kOrigin + eng::Vec3{r.xs[i], 0, 0});
        GrowAndPin();
        for (std::size_t i = 0; i < r.xs.size(); ++i) {
            Character* u = Spawner(Team::enemies).characterPool[i + 1].get();
            u->Finder()->Stop();
            Pin(u, kOrigin + eng::Vec3{r.xs[i], 0, 0});  // exactly: the rows hinge on equal lengths
        }
        launcher->DeployNuke();
        EXPECT_NEAR(launcher->lastBlast.x, kOrigin.x + r.blastX, 1e-4f);
        EXPECT_NEAR(launcher->lastBlast.z, kOrigin.z, 1e-4f);
        // All rows share one arena, so the units killed here must be back in the pool before the
        // next row places its own.
        RunFor(3.0f);  // the dead shrink and become free again
    }
}

TEST_F(NukeTest, OwnUnitsAreSparedAndEnemiesInTheBlastDie) {
    launcher->nukeAreaSize = 3.0f;
    Character* e1 = Place(Team::enemies, 1, kOrigin);
    Character* e2 = Place(Team::enemies, 2, kOrigin + eng::Vec3{1, 0, 0});
    Character* farAway = Place(Team::enemies, 3, kOrigin + eng::Vec3{12, 0, 0});
    Character* own = Place(Team::allies, 1, kOrigin + eng::Vec3{0.5f, 0, 1});
    // The two near enemies should draw the blast to about x + 0.5. That is 1 away from the own
    // unit, so only its team spares it, and 11.5 away from farAway.
    GrowAndPin();
    // The start value -1 tells a callback that never ran from one that reported 0.
    int told = -1, toldTeam = -1;
    Level().OnNukeBlast.AddCallback([&](int team, eng::Vec3, int destroyed) {
        toldTeam = team;
        told = destroyed;
    });
    launcher->DeployNuke();
    EXPECT_TRUE(e1->IsDead());
    EXPECT_TRUE(e2->IsDead());
    EXPECT_FALSE(farAway->IsDead());
    EXPECT_FALSE(own->IsDead());
    EXPECT_EQ(launcher->lastDestroyed, 2) << "the two enemies, not the own unit nor the one far away";
    EXPECT_EQ(told, 2) << "the count goes out after the damage";
    EXPECT_EQ(toldTeam, ToInt(Team::allies));
}

TEST_F(NukeTest, AUnitOnTheBaseIsNoTargetButIsHitInTheBlast) {
    launcher->nukeAreaSize = 3.0f;
    Character* onBase = Place(Team::enemies, 1, kOrigin);
    Character* other = Place(Team::enemies, 2, kOrigin + eng::Vec3{1, 0, 0});
    GrowAndPin();
    // Pinned once more because the blast is expected on this unit to within 1e-4.
    Pin(other, kOrigin + eng::Vec3{1, 0, 0});
    onBase->SetOnBase(true);
    launcher->DeployNuke();
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(launcher->aliveCharacters.size(), 1u);
    EXPECT_EQ(launcher->aliveCharacters[0], other);
    EXPECT_NEAR(launcher->lastBlast.x, kOrigin.x + 1, 1e-4f) << "the one unit in play: the random pick";
    EXPECT_TRUE(other->IsDead());
    // This unit is 1 away from the blast centre, so it dies although it was left out of the choice
    // of target.
    EXPECT_TRUE(onBase->IsDead());
}

TEST_F(NukeTest, NothingInPlayHitsNothing) {
    int told = -1;
    Level().OnNukeBlast.AddCallback([&](int, eng::Vec3, int destroyed) { told = destroyed; });
    launcher->DeployNuke();
    EXPECT_EQ(launcher->fired, 1);
    EXPECT_TRUE(launcher->aliveCharacters.empty());
    EXPECT_EQ(told, 0) << "a blast that hit nothing says so";
}

TEST_F(NukeTest, ThePlayersNukeSlowsTimeForAMoment) {
    launcher->slowTime = true;
    launcher->DeployNuke();
    // Starts at normal speed, so a nuke that never slowed time would leave it at 1 and fail the
    // check for 0.2.
    float lowest = 1.0f;
    for (int i = 0; i < 60; ++i) {
        engine->Step();
        lowest = std::min(lowest, eng::Time::timeScale());
    }
    EXPECT_NEAR(lowest, 0.2f, 0.05f);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(NukeTest, TheControllersNukeReachesThePlayersLauncher) {
    Level().DeployNuke();
    EXPECT_EQ(launcher->fired, 1);
}

}  // namespace
}  // namespace ba::test
