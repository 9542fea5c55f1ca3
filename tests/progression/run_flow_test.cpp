#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "hud_fixture.h"
#include "src/progression/ui_game_over.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_matchmaker.h"
#include "src/saver/save_manager.h"

namespace {

// Whole runs: the screens lead from the login through matchmaking, the
// match, the game over and the restart into the next match, again and again.
class RunFlowTest : public ba_test::HudTest {
protected:
    ba::UILoginScreen& Login() { return *eng::Engine::Current().FindObjectOfType<ba::UILoginScreen>(); }

    // From a loaded arena to a started match (pressing start when the login shows).
    void PlayUntilMatchStarts(bool expectLogin) {
        Hud().matchmaker->searchingTime = 1.0f;
        Hud().matchmaker->matchFoundTime = 0.5f;
        if (expectLogin) {
            EXPECT_FLOAT_EQ(Hud().matchmaker->canvasGroup->alpha(), 0.0f);
            Run(0.8f);
            Tap("LoginStartButton");
        }
        EXPECT_FLOAT_EQ(Hud().matchmaker->canvasGroup->alpha(), 1.0f);
        // A skipped login started the search at the scene's start, with the layout's times.
        Run(expectLogin ? 1.6f : 3.0f + 2.0f + 0.1f);
        ASSERT_FALSE(Level().isNukeArmed) << "the match has started";
    }
    // Ends the match by emptying a base bar, then restarts from the game-over screen.
    void LoseBase(int bar) {
        for (int hit = 0; hit < 20; ++hit) bar == 0 ? Hud().UpdateTeam1Healthbar(1) : Hud().UpdateTeam2Healthbar(1);
        ASSERT_TRUE(Level().gameOver);
        Run(2.0f);
        eng::Ref<ba::LevelManager> before = ba::LevelManager::INS;
        Tap("RestartButton");
        Run(0.3f);
        ASSERT_FALSE(before) << "the arena reloaded";
        ASSERT_TRUE(ba::LevelManager::INS);
        ASSERT_TRUE(ba::UIManager::INS) << "with the user-interface scene on top";
    }
};

TEST_F(RunFlowTest, MatchesFollowOneAnotherAndTheProfileCarriesOver) {
    LoadArena();
    PlayUntilMatchStarts(true);
    EXPECT_NE(Hud().onBoardingRoutine, 0u) << "the first match ever shows the arena hand";
    LoseBase(1);  // a victory

    PlayUntilMatchStarts(false);
    EXPECT_EQ(Hud().onBoardingRoutine, 0u);
    EXPECT_EQ(Level().Stats().GamesPlayed(), 1);
    EXPECT_EQ(Level().Stats().GamesWon(), 1);
    EXPECT_EQ(Level().Stats().XP(), 10.0f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(Hud().obscurerCanvas->alpha(), 0.0f) << "the new HUD uncovers the screen";
    LoseBase(0);  // a defeat

    PlayUntilMatchStarts(false);
    EXPECT_EQ(Level().Stats().GamesPlayed(), 2);
    EXPECT_EQ(Level().Stats().GamesWon(), 1);
    EXPECT_TRUE(errors_.empty()) << errors_.front();

    // A new run of the application: the profile comes back from the file and the login shows again.
    SimulateRestart();
    ba::UILoginScreen::FirstMatch = false;
    LoadArena();
    EXPECT_FLOAT_EQ(Login().canvasGroup->alpha(), 1.0f);
    EXPECT_EQ(Level().Stats().GamesPlayed(), 2);
    EXPECT_EQ(Level().Stats().XP(), 10.0f);
    PlayUntilMatchStarts(true);
}

}  // namespace
