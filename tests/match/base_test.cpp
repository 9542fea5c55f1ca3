/*
 * Checks what happens when units reach a team's base: the arrival count, the base's health and
 * stage, the health bars and the unit's return to the pool. The tests place enemy units straight
 * inside the arrival zone, let them grow in, and run the engine until the base's own check finds
 * them.
 */
#include "engine/core/game_object.h"
#include "src/progression/health_bar.h"
#include "src/progression/ui_manager.h"
#include "tests/match/arena_fixture.h"

namespace ba::test {
namespace {

class BaseTest : public ArenaTest {
protected:
    TeamBase* base = nullptr;
    void SetUp() override {
        ArenaTest::SetUp();
        LoadArena();
        std::vector<TeamBase*> bases;
        engine->FindObjectsOfType(bases);
        for (TeamBase* b : bases)
            if (b->baseTeam == Team::allies) base = b;
        ASSERT_NE(base, nullptr);
        // Later checks rest on this value: at one point per arrival, 18 arrivals leave 2.
        ASSERT_FLOAT_EQ(base->maxBaseHealth, 20.0f);
    }
    // Inside the allies' arrival zone.
    eng::Vec3 InBox(int i) const {
        // Spreads units along x from -6 to 5.4 about the zone's centre; index 20 would start again
        // at -6.
        return base->MyTransform().position() + base->boxBounds.center +
               eng::Vec3{-6.0f + 0.6f * static_cast<float>(i % 20), 0, 0};
    }
};

TEST_F(BaseTest, StagesChangeAtTheFourthEighthTwelfthAndSixteenthArrival) {
    std::vector<int> stageAfter;
    // A new pool unit each time, so none has to come back from the pool first. The stage rises
    // with each fourth arrival: i = 3 is the fourth and gives stage 1.
    for (int i = 0; i < 18; ++i) {
        Place(Team::enemies, i, InBox(i));
        GrowAndPin();
        RunFor(0.3f);
        stageAfter.push_back(base->currentIndex);
    }
    EXPECT_EQ(base->arrivals, 18);
    const std::vector<int> expected{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4};
    EXPECT_EQ(stageAfter, expected);
    EXPECT_FLOAT_EQ(base->baseHealth, 2.0f);
}

TEST_F(BaseTest, TwoArrivalsInOneCheckCountTwice) {
    Character* a = Place(Team::enemies, 1, InBox(0));
    Character* b = Place(Team::enemies, 2, InBox(5));
    GrowAndPin();
    RunFor(0.3f);
    EXPECT_EQ(base->arrivals, 2);
    EXPECT_TRUE(a->OnBase());
    EXPECT_TRUE(b->OnBase());
    RunFor(0.3f);
    EXPECT_FALSE(a->gameObject().activeSelf()) << "an arrived unit shrinks away and goes back to the pool";
}

TEST_F(BaseTest, OwnUnitsAndDeadUnitsAreIgnored) {
    Character* own = Place(Team::allies, 1, InBox(0));
    Character* dead = Place(Team::enemies, 1, InBox(8));
    // Killed before any time passes, so it cannot arrive while it grows in.
    dead->Damage(9999);
    GrowAndPin();
    RunFor(1.0f);
    EXPECT_EQ(base->arrivals, 0);
    EXPECT_FALSE(own->OnBase());
    EXPECT_FALSE(dead->OnBase());
}

TEST_F(BaseTest, EachArrivalTakesAPointOffTheBarOfTheSideHit) {
    UIManager* hud = eng::GameObject::Create("HUD")->AddComponent<UIManager>();
    for (auto& bar : hud->teamHealthBars) {
        bar = eng::GameObject::Create("Bar")->AddComponent<HealthBar>();
        // A maximum of 100, unlike the base's 20, shows that the bar loses one point per arrival
        // and not a share of its length.
        bar->SetMaxHealth(100.0f);
    }
    TeamBase* enemyBase = nullptr;
    std::vector<TeamBase*> bases;
    engine->FindObjectsOfType(bases);
    for (TeamBase* b : bases)
        if (b->baseTeam == Team::enemies) enemyBase = b;
    ASSERT_NE(enemyBase, nullptr);
    Place(Team::enemies, 1, InBox(0));
    Place(Team::enemies, 2, InBox(5));
    Place(Team::allies, 1, enemyBase->MyTransform().position() + enemyBase->boxBounds.center);
    GrowAndPin();
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(hud->teamHealthBars[0]->currentHealth, 98.0f) << "two enemies reached the player's base";
    EXPECT_FLOAT_EQ(hud->teamHealthBars[1]->currentHealth, 99.0f) << "one of the player's units reached the opponent's";
    EXPECT_FLOAT_EQ(base->baseHealth, 18.0f);
    EXPECT_FLOAT_EQ(enemyBase->baseHealth, 19.0f);
}

}  // namespace
}  // namespace ba::test
