/*
 * Checks how the computer opponent counts units per quadrant, chooses a strategy and a quadrant,
 * steers its buff area and fires nukes. Positions become the quadrant lists, the lists decide
 * currentStrat and currentIndex, and the units listed for that quadrant give targetPos. Tests of
 * the decision rules fill the lists by hand and call CheckStrategy or MoveBuffArea directly, so no
 * match time passes between input and result. The rest start a match and let the engine run.
 */
#include "engine/core/game_object.h"
#include "tests/match/arena_fixture.h"

namespace ba::test {
namespace {

// Loads the arena afresh for each test. The base SetUp has to come first, since it creates the
// engine and registers the scene that LoadArena loads. ai points at the level's own manager, so it
// must not be used once TearDown has destroyed the engine.
class AITest : public ArenaTest {
protected:
    OppInputManager* ai = nullptr;
    void SetUp() override {
        ArenaTest::SetUp();
        LoadArena();
        ai = Level().aiManager.get();
        ASSERT_NE(ai, nullptr);
        // Parked pool units count where they stand (beside their spawner):
        // move them out of every quadrant so that only placed units count.
        for (int t = 0; t < 2; ++t)
            for (auto& u : Spawner(static_cast<Team>(t)).characterPool) u->MyTransform().SetPosition({0, -100, 0});
    }
    // Fills quadrant lists with n pool units (only the counts matter here).
    void Fill(std::array<std::vector<Character*>, OppInputManager::MAXCORNERS>& lists, int quadrant, int n, Team t) {
        // Takes the first n units of the pool each time, so n must not exceed the pool's size, and
        // two quadrants filled for one team share the same units.
        auto& pool = Spawner(t).characterPool;
        for (int i = 0; i < n; ++i)
            lists[static_cast<std::size_t>(quadrant)].push_back(pool[static_cast<std::size_t>(i)].get());
    }
    // Fill only appends, so a test has to empty both sides' lists before it sets up new counts.
    void Clear() {
        for (auto& l : ai->aiQuantityInArea) l.clear();
        for (auto& l : ai->playerQuantityInArea) l.clear();
    }
};

struct StratRow {
    float difficulty;
    int player, opponent;
    OppInputManager::Strat expected;
};

TEST_F(AITest, TurnsDefensiveOnlyWhenOutnumberedByMoreThanTheMargin) {
    using S = OppInputManager::Strat;
    // Each pair sits on both sides of a margin. At difficulty 0.5, 7 v 5 is a lead of 2, equal to
    // the margin, and stays aggressive; 8 v 5 is a lead of 3 and turns defensive.
    const StratRow rows[] = {
        {0.5f, 7, 5, S::Aggressive}, {0.5f, 8, 5, S::Defensive},  // margin 2
        {0.2f, 6, 5, S::Aggressive}, {0.2f, 7, 5, S::Defensive},  // margin 1
        {0.9f, 8, 5, S::Aggressive}, {0.9f, 9, 5, S::Defensive},  // margin 3
    };
    for (const StratRow& r : rows) {
        Clear();
        ai->difficultyValue = r.difficulty;
        // The player's units go in quadrant 2 and the AI's in quadrant 1, so currentIndex also
        // tells which side's list the pick came from.
        Fill(ai->playerQuantityInArea, 2, r.player, Team::allies);
        Fill(ai->aiQuantityInArea, 1, r.opponent, Team::enemies);
        ai->CheckStrategy();
        EXPECT_EQ(ai->currentStrat, r.expected)
            << "difficulty " << r.difficulty << ", " << r.player << " v " << r.opponent;
        EXPECT_EQ(ai->currentIndex, r.expected == S::Defensive ? 2 : 1);
    }
}

TEST_F(AITest, TiesGoToTheLowerQuadrantAndEmptyListsKeepThePick) {
    Clear();
    ai->difficultyValue = 0.5f;
    ai->currentIndex = 2;
    ai->CheckStrategy();
    EXPECT_EQ(ai->currentIndex, 2) << "no units anywhere: the pick stays";
    // Quadrant 3 is filled before quadrant 1 with the same count, so the order of filling cannot
    // explain why 1 wins.
    Fill(ai->aiQuantityInArea, 3, 3, Team::enemies);
    Fill(ai->aiQuantityInArea, 1, 3, Team::enemies);
    ai->CheckStrategy();
    EXPECT_EQ(ai->currentIndex, 1);
}

TEST_F(AITest, DifficultyComesFromTheRankCurveAndSetsTheReplanTime) {
    Level().StartGame();
    EXPECT_FLOAT_EQ(ai->difficultyValue, ai->diffCurve.Evaluate(ai->aiDifficulty[0]));
    EXPECT_FLOAT_EQ(ai->stratChangeTime, OppInputManager::StratChangeTimeFor(ai->difficultyValue));
    // The margin steps up between 0.66 and 0.67; the values on either side of that step give 2 and
    // 3.
    EXPECT_EQ(OppInputManager::MarginFor(0.33f), 1);
    EXPECT_EQ(OppInputManager::MarginFor(0.66f), 2);
    EXPECT_EQ(OppInputManager::MarginFor(0.67f), 3);
    std::vector<std::string> errors;
    const auto id = eng::Log::Subscribe([&](const std::string& m, const std::string&, eng::LogType t) {
        if (t == eng::LogType::Error) errors.push_back(m);
    });
    // Reading entry 99 is what logs the error, so the subscription is opened just before it and
    // closed right after.
    EXPECT_FLOAT_EQ(ai->aiDifficulty[99], ai->aiDifficulty.curveValue.back())
        << "ranks past the table use the last entry";
    // Unsubscribes before the ASSERT below, which returns from the test on failure and would leave
    // the log holding a callback to a destroyed vector.
    eng::Log::Unsubscribe(id);
    ASSERT_EQ(errors.size(), 1u) << "a table too short for the rank is a configuration fault";
    EXPECT_NE(errors[0].find("curveValue"), std::string::npos);
}

struct PlaceRow {
    OppInputManager::Strat strat;
    bool buffing;
    float z;  // expected target along z
};

TEST_F(AITest, CentresTheAreaOnTheUnitsNearTheChosenStart) {
    // Three AI units on a line from the player's spawner (z -16.5) toward the AI's (z 16.5).
    Character* units[] = {Place(Team::enemies, 1, {3, 0, -14.5f}), Place(Team::enemies, 2, {3, 0, -10.5f}),
                          Place(Team::enemies, 3, {3, 0, -6.5f})};
    GrowAndPin();
    const float zs[] = {-14.5f, -10.5f, -6.5f};
    // The units' agents were on while they grew in and may have moved them, so they are put back
    // exactly; the expected means are checked to 1e-4.
    for (int i = 0; i < 3; ++i) Pin(units[i], {3, 0, zs[i]});
    ai->StartMatch();
    using S = OppInputManager::Strat;
    // The targets are mean positions: -14.5 and -10.5 give -12.5, -10.5 and -6.5 give -8.5, and
    // all three give -10.5.
    const PlaceRow rows[] = {
        {S::Aggressive, true, -12.5f},   // from the most advanced: takes the next (4 away), not the third (6 away)
        {S::Aggressive, false, -10.5f},  // buffing nobody: every unit of the quadrant
        {S::Defensive, true, -8.5f},     // from the rearmost, the same way round
        {S::Defensive, false, -10.5f},
    };
    for (const PlaceRow& r : rows) {
        Clear();
        ai->currentIndex = 0;
        for (Character* u : units) ai->aiQuantityInArea[0].push_back(u);
        ai->currentStrat = r.strat;
        ai->aiArea->buffedCharacters.clear();
        // The same unit is buffed in both strategies, yet the defensive row starts from the other
        // end of the line: being buffed does not make a unit the starting point.
        if (r.buffing) ai->aiArea->buffedCharacters.push_back(units[0]);
        ai->MoveBuffArea();
        EXPECT_NEAR(ai->targetPos.x, 3.0f, 1e-4f);
        EXPECT_NEAR(ai->targetPos.z, r.z, 1e-4f) << "strat " << static_cast<int>(r.strat) << ", buffing " << r.buffing;
    }
    ai->aiArea->buffedCharacters.clear();
}

TEST_F(AITest, AQuadrantWithoutAIUnitsKeepsTheLastTarget) {
    ai->StartMatch();
    Clear();
    const eng::Vec3 last{2, 0, 3};
    // The target is set once, outside the loop, so a quadrant that overwrote it would fail its own
    // check.
    ai->targetPos = last;
    for (int k = 0; k < OppInputManager::MAXCORNERS; ++k) {
        ai->currentIndex = k;
        ai->MoveBuffArea();
        EXPECT_EQ(ai->targetPos, last) << "quadrant " << k << ": not its centre";
    }
}

TEST_F(AITest, QuadrantsTileTheArenaAndAUnitOnASharedFaceCountsTwice) {
    Level().StartGame();
    const eng::Vec3 c = Level().arenaBounds.center;
    Place(Team::enemies, 1, {c.x, 0, c.z + 5});      // on the face between quadrants 0 and 1
    Place(Team::enemies, 2, {c.x - 4, 0, c.z - 5});  // quadrant 3 only
    GrowAndPin();
    ai->CheckAlliedCharactersPerArea();
    EXPECT_EQ(ai->aiQuantityInArea[0].size(), 1u);
    EXPECT_EQ(ai->aiQuantityInArea[1].size(), 1u);
    EXPECT_EQ(ai->aiQuantityInArea[3].size(), 1u);
    // Two units give a total of 3, because the one on the shared face is in two lists.
    EXPECT_EQ(ai->TotalAICharacters(), 3);
}

TEST_F(AITest, NeverNukesAnUnrankedPlayer) {
    // With a period of 1 s, the 5 s run would leave room for several launches if nukes were
    // enabled.
    ai->nukeTime = 1.0f;
    Level().StartGame();
    RunFor(5.0f);
    EXPECT_FALSE(ai->enableNuke);
    EXPECT_EQ(ai->nukeLauncher->fired, 0);
}

TEST_F(AITest, NukesARankedPlayerOnItsPeriodAndStopsAtGameOver) {
    Level().Stats().SetCurrentRank(2);
    ai->nukeTime = 2.0f;
    Level().StartGame();
    // Two periods of 2 s end within 4.1 s; the extra 0.1 s keeps the second launch clear of the
    // end of the run.
    RunFor(4.1f);
    EXPECT_EQ(ai->nukeLauncher->fired, 2);
    Level().GameOver(ToInt(Team::allies));
    // Long enough for two more periods, so an unchanged count shows that the launches have
    // stopped.
    RunFor(5.0f);
    EXPECT_EQ(ai->nukeLauncher->fired, 2);
    EXPECT_FALSE(ai->canThink);
}

TEST_F(AITest, MovesItsAreaTowardItsOwnUnits) {
    Level().StartGame();
    // Other units spawned during the run would be counted too and could draw the area to another
    // place.
    Spawner(Team::enemies).canSpawn = false;  // only the placed unit
    Place(Team::enemies, 1, {6, 0, -10});
    GrowAndPin();
    const eng::Vec3 start = ai->aiArea->MyTransform().position();
    RunFor(3.0f);
    const eng::Vec3 now = ai->aiArea->MyTransform().position();
    // Each goal takes the area's own height, so only the horizontal distance counts; it must
    // shrink by more than 5 units in 3 s.
    EXPECT_LT(eng::Vec3::Distance(now, {6, now.y, -10}), eng::Vec3::Distance(start, {6, start.y, -10}) - 5.0f);
    EXPECT_FLOAT_EQ(now.y, start.y) << "the height never changes";
}

}  // namespace
}  // namespace ba::test
