/*
 * Tests the match controller by itself: the end of a match, experience and rank, the charging of
 * the nuke, and the interstitial request. Each test gets an empty data folder and a newly created
 * LevelManager, calls it directly and runs the engine for the timed parts. Results are read from
 * three places: the callbacks, the captured log and the player's statistics. The statistics exist
 * both in the controller's memory and in the save data, and the two may differ after a victory.
 * GameOver takes the losing team, so allies means a defeat and enemies a victory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "src/match/level_manager.h"
#include "src/profile/player_stats.h"
#include "src/profile/stored_keys.h"
#include "src/progression/ui_manager.h"
#include "src/progression/ui_nuke_button.h"
#include "src/saver/save_manager.h"

namespace ba::test {
namespace {

// A bare match controller (no spawners, no HUD) on a fresh profile.
class LevelManagerTest : public ::testing::Test {
protected:
    // The folder carries the test's name, so tests with different names do not share saved data
    // even when they run at the same time.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        (std::string("ba-level-manager-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    eng::Engine engine;
    LevelManager* lm = nullptr;
    std::vector<int> gameOvers;
    std::vector<std::string> log;
    eng::Log::HandlerId logId = 0;

    void SetUp() override {
        std::filesystem::remove_all(dir);
        // The data folder is set before SaveManager::Init, and the controller is created after
        // both, so it starts from the empty profile and not from data of another folder.
        eng::DataFolder::Set(dir);
        eng::Resources::SetRoot(std::filesystem::path(BA_SOURCE_DIR) / "assets");
        SaveManager::Init();
        logId =
            eng::Log::Subscribe([this](const std::string& m, const std::string&, eng::LogType) { log.push_back(m); });
        lm = eng::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        lm->OnGameOver.AddCallback([this](int t) { gameOvers.push_back(t); });
    }
    void TearDown() override {
        // The handler writes into log, which is destroyed before engine because members go in
        // reverse order. Without this call, a message logged while the engine shuts down would
        // reach a dead vector.
        eng::Log::Unsubscribe(logId);
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::filesystem::remove_all(dir, ec);
    }

    // Sets the rank table. With the default base of 10, requirements start from 2 x 10 = 20 before
    // the table's factors apply.
    void Table(std::vector<float> progression, int victoryBase = 10) {
        PlayerRankProgression p;
        p.progressionByRank = std::move(progression);
        p.victoryBaseValue = victoryBase;
        lm->SetRankProgress(p);
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(LevelManagerTest, OnlyTheFirstGameOverOfAMatchCounts) {
    lm->GameOver(ToInt(Team::allies));
    lm->GameOver(ToInt(Team::enemies));
    // The single 0 is the value of Team::allies from the first call; a second entry would mean
    // that listeners heard the match end twice.
    EXPECT_EQ(gameOvers, std::vector<int>{0});
    EXPECT_EQ(lm->Stats().GamesPlayed(), 1);
    EXPECT_EQ(lm->Stats().GamesWon(), 0) << "the second call (a victory) must not be applied";
}

TEST_F(LevelManagerTest, ANonTeamValueIsRejectedWithAnError) {
    lm->GameOver(7);
    EXPECT_FALSE(lm->gameOver);
    EXPECT_TRUE(gameOvers.empty());
    EXPECT_TRUE(Logged("not a team"));
}

TEST_F(LevelManagerTest, DefeatCountsTheGameOnly) {
    lm->Stats().SetXP(5);
    lm->GameOver(ToInt(Team::allies));
    // A newly built PlayerStats reads the saved values, while lm->Stats() is the copy in memory.
    // Comparing through it proves that the result was really stored.
    PlayerStats stored;
    EXPECT_EQ(stored.GamesPlayed(), 1);
    EXPECT_EQ(stored.GamesWon(), 0);
    EXPECT_EQ(stored.CurrentRank(), 0);
    EXPECT_FLOAT_EQ(lm->Stats().OldXP(), 0.0f);
    EXPECT_FLOAT_EQ(lm->Stats().XPForNextLevel(), 0.0f);
    EXPECT_TRUE(Logged("Level failed: 0")) << "the event carries GamesPlayed before the increment";
}

TEST_F(LevelManagerTest, VictoryRanksUpAndStoresZeroExperience) {
    Table({1.25f, 1.0f});
    lm->Stats().SetXPForNextLevel(100);  // let the setter store the real value
    lm->Stats().SetXP(20);
    // Back to 0, so the 25 checked below has to be worked out by GameOver itself: 2 x 10 x 1.25.
    lm->Stats().SetXPForNextLevel(0);
    // The win adds the base value of 10 to the 20 points already held. The resulting 30 passes the
    // 25 needed, so the rank goes from 0 to 1.
    lm->GameOver(ToInt(Team::enemies));
    EXPECT_FLOAT_EQ(lm->Stats().XPForNextLevel(), 25.0f);
    EXPECT_FLOAT_EQ(lm->Stats().XP(), 30.0f) << "the in-memory value stays for the game-over screen";
    EXPECT_FLOAT_EQ(lm->Stats().OldXP(), 20.0f);
    EXPECT_EQ(lm->Stats().CurrentRank(), 1);
    PlayerStats stored;
    // The rank-up starts the new rank from nothing in the save data, although memory still holds
    // 30.
    EXPECT_FLOAT_EQ(stored.XP(), 0.0f);
    EXPECT_EQ(stored.CurrentRank(), 1);
    EXPECT_EQ(stored.GamesWon(), 1);
    EXPECT_TRUE(Logged("CurrentXP: 30 - BaseValue: 20 - Mult: 1.25 - NextLevel: 25 - OldLevel: 0"));
    EXPECT_TRUE(SaveManager::SaveData().boolSave.Contains(std::string(StoredKeys::TutorialCompleted) + "_"));
}

TEST_F(LevelManagerTest, VictoryBeyondTheTableKeepsTheRank) {
    Table({1.0f, 1.0f});
    // A table of two entries covers ranks 0 and 1, so rank 2 has no requirement to reach. The win
    // is still counted.
    lm->Stats().SetCurrentRank(2);
    lm->GameOver(ToInt(Team::enemies));
    EXPECT_EQ(PlayerStats().CurrentRank(), 2);
    EXPECT_EQ(PlayerStats().GamesWon(), 1);
}

struct RequirementRow {
    int rank;
    std::vector<float> progression;
    int expected;
};

TEST(XPRequirement, FollowsTheTableWithHalvesToEven) {
    // With V = 10, the base 2V is 20. Exact halves go to the even neighbour, so 12.5 falls to 12
    // while 13.5 rises to 14. A zero entry does not wipe out the product: the row for rank 3 still
    // gives 20 x 1.5 = 30.
    const RequirementRow rows[] = {
        {0, {1.25f}, 25},                               // N(2V x P[0])
        {1, {1.0f, 0.625f}, 12},                        // 12.5 -> 12
        {1, {1.0f, 0.675f}, 14},                        // 13.5 -> 14
        {2, {1.0f, 1.5f, 2.0f}, 60},                    // N(2V x P[1] x P[2])
        {3, {1.0f, 1.0f, 0.0f, 1.5f}, 30},              // P[2] = 0: the base stays 2V
        {4, {1.0f, 1.0f}, -1},                          // beyond the table: no requirement
        {0, {1e30f}, std::numeric_limits<int>::max()},  // a huge entry saturates
    };
    for (const RequirementRow& r : rows) {
        PlayerRankProgression p;
        p.progressionByRank = r.progression;
        p.victoryBaseValue = 10;
        EXPECT_EQ(p.XPForNextLevel(r.rank), r.expected) << "rank " << r.rank;
    }
    EXPECT_EQ(RoundHalfToEven(-2.5f), -2);
    // Converting a float that is out of range or not a number to int is undefined in C++, so these
    // inputs need fixed results: the nearest int limit for infinity and 0 for NaN.
    EXPECT_EQ(RoundHalfToEven(-std::numeric_limits<float>::infinity()), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundHalfToEven(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(LevelManagerTest, UnrankedPlayerNeverGetsTheNuke) {
    int nukes = 0;
    lm->OnNuke.AddCallback([&] { ++nukes; });
    lm->maxNukeTimer = 1.0f;
    lm->StartGame();
    // Three times the charge time, so a nuke that was merely slow to charge would have shown
    // itself by now.
    engine.RunFor(3.0f);
    EXPECT_FALSE(lm->nukeEnabled);
    EXPECT_FALSE(lm->isNukeArmed);
    EXPECT_EQ(nukes, 0);
}

TEST_F(LevelManagerTest, NukeChargesArmsAndTakesASecondLongerAfterFiring) {
    // Rank and charge time are both set before StartGame, since nukeEnabled is checked right after
    // it, before a frame has run.
    lm->Stats().SetCurrentRank(1);
    lm->maxNukeTimer = 2.0f;
    lm->StartGame();
    EXPECT_TRUE(lm->nukeEnabled);
    engine.RunFor(1.0f);
    EXPECT_FALSE(lm->isNukeArmed);
    // 1.0 + 1.1 = 2.1 s, just past the 2 s charge.
    engine.RunFor(1.1f);
    EXPECT_TRUE(lm->isNukeArmed);
    int nukes = 0;
    lm->OnNuke.AddCallback([&] { ++nukes; });
    lm->DeployNuke();
    EXPECT_EQ(nukes, 1);
    // nukeTime is a point on the game clock, not a duration, so the current time is subtracted.
    // What remains is the 2 s charge plus the extra second.
    EXPECT_NEAR(lm->nukeTime - eng::Time::time(), 3.0f, 1e-4f);
    // 2.5 s would be enough for a normal charge of 2 s but not for the 3 s after a firing; 0.6 s
    // more makes 3.1 s.
    engine.RunFor(2.5f);
    EXPECT_FALSE(lm->isNukeArmed);
    engine.RunFor(0.6f);
    EXPECT_TRUE(lm->isNukeArmed);
}

TEST_F(LevelManagerTest, InterstitialOnlyAfterFortySecondsOfTheScene) {
    engine.RunFor(39.0f);
    lm->NextLevel();
    EXPECT_FALSE(Logged("Interstitial"));
    // Brings the scene's age to 40.1 s. The first call at 39 s must not have logged a request, or
    // the second check would prove nothing.
    engine.RunFor(1.1f);
    lm->NextLevel();
    EXPECT_TRUE(Logged("Interstitial requested: Intertistial"));
}

TEST_F(LevelManagerTest, ASecondControllerRemovesItself) {
    eng::Ref<LevelManager> second = eng::GameObject::Create("Second")->AddComponent<LevelManager>();
    // The destruction takes effect during an engine step. INS must go on pointing at the first
    // controller, so the second may not replace it on its way out.
    engine.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(LevelManager::INS.get(), lm);
}

TEST_F(LevelManagerTest, BuffAreaSpeedIsALiveConsoleField) {
    // The lookup goes by the field's name as text, so renaming the member without changing this
    // string makes the test fail. The setter parses text and reports whether that worked.
    const eng::FieldInfo* f = lm->Type()->FindField("buffAreaSpee");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->markers & eng::Marker::ConsoleField);
    EXPECT_TRUE(f->set(*lm, "12.5"));
    EXPECT_FLOAT_EQ(lm->buffAreaSpee, 12.5f);
}

TEST_F(LevelManagerTest, TheNukeFillRunsFromZeroToOneAndDipsBelowZeroAfterAFiring) {
    UIManager* hud = eng::GameObject::Create("HUD")->AddComponent<UIManager>();
    UINukeButton* button = eng::GameObject::Create("Nuke")->AddComponent<UINukeButton>();
    // The button is linked before StartGame, which has to find it through the HUD in order to show
    // it.
    hud->btnNuke = button;
    lm->Stats().SetCurrentRank(1);
    lm->maxNukeTimer = 4.0f;
    lm->StartGame();
    EXPECT_TRUE(button->gameObject().activeSelf());
    engine.Step();
    EXPECT_NEAR(button->currentValue, 0.0f, 0.05f);
    engine.RunFor(2.0f);
    // The fill is the elapsed share of the charge: 2 of 4 s gives 0.5.
    EXPECT_NEAR(button->currentValue, 0.5f, 0.05f);
    engine.RunFor(2.1f);
    ASSERT_TRUE(lm->isNukeArmed);
    const float full = button->currentValue;
    EXPECT_NEAR(full, 1.0f, 0.05f);
    engine.RunFor(1.0f);
    EXPECT_FLOAT_EQ(button->currentValue, full) << "the armed charge display holds still";
    lm->DeployNuke();
    engine.Step();
    // After a firing 5 s remain of a charge that lasts 4 s, so the fill starts at 1 - 5/4 = -0.25.
    EXPECT_NEAR(button->currentValue, -1.0f / lm->maxNukeTimer, 0.02f) << "a firing leaves an extra second below 0";
    engine.RunFor(0.9f);
    // About 0.9 s later some 4.1 s remain, and 1 - 4.1/4 is still just below 0.
    EXPECT_LT(button->currentValue, 0.0f);
    // 4.2 s more makes 5.1 s since the firing, past the 5 s that the longer charge takes.
    engine.RunFor(lm->maxNukeTimer + 0.2f);
    EXPECT_TRUE(lm->isNukeArmed);
    EXPECT_NEAR(button->currentValue, 1.0f, 0.05f);
}

TEST_F(LevelManagerTest, AnUnrankedPlayersFillNeverMoves) {
    UIManager* hud = eng::GameObject::Create("HUD")->AddComponent<UIManager>();
    UINukeButton* button = eng::GameObject::Create("Nuke")->AddComponent<UINukeButton>();
    hud->btnNuke = button;
    // A value that is neither empty nor full, so a reset to 0 or a jump to 1 would be noticed as
    // well as a slow fill.
    button->currentValue = 0.25f;
    lm->maxNukeTimer = 1.0f;
    lm->StartGame();
    EXPECT_FALSE(button->gameObject().activeSelf()) << "the nuke button is hidden";
    engine.RunFor(2.0f);
    EXPECT_FLOAT_EQ(button->currentValue, 0.25f);
}

}  // namespace
}  // namespace ba::test
