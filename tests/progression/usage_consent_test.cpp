/*
 * Plays matches to their end and checks when the usage-data question appears, what a tap on it
 * stores and when it must stay away. The answer lives in the preferences and so outlasts an arena
 * reload, while the panel belongs to the scene and is looked up again each time. Each test starts
 * with wiped preferences, as on a first run.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/canvas_group.h"
#include "hud_fixture.h"
#include "src/profile/game_settings.h"
#include "src/profile/stored_keys.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_usage_consent.h"

namespace {

// The question through the real user-interface scene: a match ends, the
// panel comes up, a tap on its button answers and stores the answer.
class UsageConsentTest : public ba_test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Wiped and loaded before the arena, so the scene comes up with no answer on record.
        eng::PlayerPrefs::DeleteAll();
        ba::GameSettings::Load();
        LoadArena();
    }
    void TearDown() override {
        eng::PlayerPrefs::DeleteAll();
        eng::PlayerPrefs::Close();
        HudTest::TearDown();
    }
    // Looked up on each call, because LoadArena replaces the scene and a kept pointer would go
    // stale.
    ba::UIUsageConsent* Consent() { return eng::Engine::Current().FindObjectOfType<ba::UIUsageConsent>(true); }
    // One match to its end (the player's side losing or winning), and the
    // game-over screen's first seconds.
    void PlayToGameOver(int loser) {
        // Gives the opening fade time to pass before the login is hidden and the match started
        // without matchmaking.
        Run(0.5f);
        eng::Engine::Current().FindObjectOfType<ba::UILoginScreen>()->Hide();
        Level().StartGame();
        engine.Step();
        // Team 0 is the player's side, so a loser of 1 is a victory.
        Level().GameOver(loser);
        Run(2.5f);
    }
    // Open means shown, fully opaque and taking input, so a panel still fading in counts as not
    // open.
    bool PanelOpen() {
        auto* c = Consent();
        return c && c->IsShown() && c->canvasGroup && c->canvasGroup->alpha() == 1.0f &&
               c->canvasGroup->interactable() && c->canvasGroup->blocksRaycasts();
    }
};

TEST_F(UsageConsentTest, TheQuestionWaitsForTheEndOfTheFirstMatch) {
    ASSERT_NE(Consent(), nullptr);
    Run(1.0f);
    EXPECT_FALSE(PanelOpen()) << "never at the start";
    PlayToGameOver(1);
    EXPECT_TRUE(PanelOpen()) << "after the first match";
    EXPECT_FALSE(ba::GameSettings::UsageDataShared()) << "off until answered";
    EXPECT_FALSE(ba::GameSettings::UsageDataAsked());
}

TEST_F(UsageConsentTest, ATapStoresTheAnswerAndItIsNeverAskedAgain) {
    struct Case {
        const char* button;
        int loser;
        bool shared;
    };
    // The two cases cover both answers, and a victory as well as a defeat.
    for (const Case c : {Case{"UsageConsentYes", 1, true}, Case{"UsageConsentNo", 0, false}}) {
        SCOPED_TRACE(c.button);
        // Without this wipe the first case's answer would keep the second case's question from
        // appearing.
        eng::PlayerPrefs::DeleteAll();
        LoadArena();
        PlayToGameOver(c.loser);
        ASSERT_TRUE(PanelOpen());
        Tap(c.button);
        EXPECT_FALSE(PanelOpen()) << "the answer closes it";
        EXPECT_EQ(ba::GameSettings::UsageDataShared(), c.shared);
        // The asked flag is stored for a No as well; it is what tells a refusal from a question
        // never answered.
        EXPECT_EQ(eng::PlayerPrefs::GetInt(ba::StoredKeys::ShareUsageDataAsked, 0), 1);
        // The next match, on a reloaded arena: answered once is answered.
        LoadArena();
        PlayToGameOver(1);
        EXPECT_FALSE(PanelOpen()) << "asked a second time";
        EXPECT_EQ(ba::GameSettings::UsageDataShared(), c.shared);
    }
}

TEST_F(UsageConsentTest, AQuestionLeftUnansweredComesBackAfterTheNextMatch) {
    PlayToGameOver(1);
    ASSERT_TRUE(PanelOpen());
    // The preferences are left alone here, so the reload carries over only the fact that nothing
    // was answered.
    LoadArena();  // CONTINUE without an answer
    EXPECT_FALSE(PanelOpen());
    PlayToGameOver(0);
    EXPECT_TRUE(PanelOpen());
}

TEST_F(UsageConsentTest, ThePauseMenusAnswerCountsAsTheAnswer) {
    // Sets by hand the two values that a tap on the pause menu's toggle sets.
    ba::GameSettings::SetUsageDataShared(true);
    ba::GameSettings::SetUsageDataAsked();
    PlayToGameOver(1);
    EXPECT_FALSE(PanelOpen());
    EXPECT_TRUE(ba::GameSettings::UsageDataShared());
}

}  // namespace
