/*
 * Ends matches with a chosen rank, experience and loser, then steps the engine and checks what the
 * result screen shows at given moments. EndMatch stores the profile, loads a fresh arena and calls
 * GameOver, after which RunUntil counts time from that call. GameOver settles the profile at once,
 * while the screen plays its animations over the following seconds, so most checks wait until 3.0
 * s. The last two tests cover the restart button and the cheer text.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hud_fixture.h"
#include "src/progression/cheer_text.h"
#include "src/progression/ui_game_over.h"
#include "src/saver/save_manager.h"

namespace {

using ba::SaveManager;

class GameOverTest : public ba_test::HudTest {
protected:
    // A match of a player at rank and xp (stored), ended with loser.
    void EndMatch(std::int32_t rank, float xp, int loser) {
        // Stored before the arena loads, so that the match starts from these values.
        SaveManager::Save("CurrentRank", rank);
        SaveManager::Save("PlayerXP", xp);
        SaveManager::Save("Username", "Ana");
        LoadArena();
        eng::Engine::Current().FindObjectOfType<ba::UILoginScreen>()->Hide();
        // Looked up again on every call, because each LoadArena brings a new screen; a test that
        // ends several matches must not keep the old pointer.
        screen = eng::Engine::Current().FindObjectOfType<ba::UIGameOver>(true);
        ASSERT_NE(screen, nullptr);
        // Loser 0 is the player's side and gives a defeat; loser 1 gives a victory.
        Level().GameOver(loser);
        endedAt = eng::Time::timeExact();
    }
    double Since() const { return eng::Time::timeExact() - endedAt; }
    // Takes a moment measured from the end of the match, not a duration, so calls in one test must
    // use rising times. The 1e-6 keeps a rounding error from adding one more step when the clock
    // has practically reached t.
    void RunUntil(double t) {
        while (Since() + 1e-6 < t) engine.Step();
    }
    ba::UIGameOver* screen = nullptr;
    double endedAt = 0;
};

TEST_F(GameOverTest, AVictoryWithRankUpFillsTheBarAndBurstsOnce) {
    EndMatch(0, 15, 1);  // requirement 2 x 10 x 1.0 = 20; 25 reaches it
    // The new rank is already in the profile here, before the screen has played a single step.
    ASSERT_EQ(Level().Stats().CurrentRank(), 1);
    RunUntil(0.75);
    EXPECT_FLOAT_EQ(screen->imgUsername->transform().localScale().x, 0.0f) << "nothing before 0.8 s";
    RunUntil(0.9);
    EXPECT_GT(screen->imgUsername->transform().localScale().x, 0.0f);
    EXPECT_EQ(screen->lblUsername->text(), "Ana");
    // The two icons show the old rank and the one after it.
    EXPECT_EQ(screen->imgRanksIcons[0]->sprite(), screen->rankIcons[0]);
    EXPECT_EQ(screen->imgRanksIcons[1]->sprite(), screen->rankIcons[1]);
    // The stored 15 of the required 20 gives 0.75.
    EXPECT_FLOAT_EQ(screen->imgXPBar->fillAmount(), 0.75f) << "the bar starts at the old experience";
    EXPECT_EQ(screen->fillAmmount, 0.0f);
    RunUntil(0.96);
    EXPECT_EQ(screen->fillAmmount, 0.0f) << "the bar waits until 1.0 s";
    RunUntil(1.3);
    // The target is 25 / 20 = 1.25: it is not cut off at 1, although the bar itself cannot be more
    // than full.
    EXPECT_FLOAT_EQ(screen->fillAmmount, 1.25f);
    EXPECT_FLOAT_EQ(screen->victoryCanvas->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(screen->defeatCanvas->alpha(), 0.0f);

    RunUntil(3.0);
    EXPECT_TRUE(screen->onRankUp);
    EXPECT_TRUE(screen->rankUpPS->gameObject().activeSelf());
    EXPECT_EQ(screen->imgUsername->sprite(), screen->rankSprites[1]);
    EXPECT_EQ(screen->imgRankEmblem->sprite(), screen->rankEmblems[1]) << "the burst circles the new rank's emblem";
    const eng::Color bar = screen->imgXPBar->color(), goal = screen->fillColor[1];
    EXPECT_NEAR(bar.r, goal.r, 0.01f) << "the bar takes the new rank's colour";
    EXPECT_NEAR(bar.g, goal.g, 0.01f);
    const auto& keys = screen->victoryBackground->effectGradient.colorKeys();
    const auto& goalKeys = screen->rankGradientColors[1].colorKeys();
    // Fatal, so that back() below is read only from lists of equal length.
    ASSERT_EQ(keys.size(), goalKeys.size());
    EXPECT_NEAR(keys.back().color.b, goalKeys.back().color.b, 0.01f);
}

TEST_F(GameOverTest, TheBurstFollowsTheBarTargetNotTheRank) {
    // Rank 1 needs 2 x 10 x 1.25 = 25; the victory adds 10 to the stored xp.
    struct Case {
        float xp;
        float target;
        bool burst;
    };
    // The targets are 10 / 25 = 0.4 and 24.75 / 25 = 0.99. The second falls just short of the
    // requirement, so the rank stays, yet it is close enough to a full bar to set off the burst.
    for (const Case& c : {Case{0, 0.4f, false}, Case{14.75f, 0.99f, true}}) {
        SCOPED_TRACE(c.xp);
        EndMatch(1, c.xp, 1);
        ASSERT_EQ(Level().Stats().CurrentRank(), 1) << "no rank-up either way";
        RunUntil(3.0);
        EXPECT_NEAR(screen->imgXPBar->fillAmount(), c.target, 0.01f);
        EXPECT_EQ(screen->onRankUp, c.burst);
        EXPECT_EQ(screen->rankUpPS->gameObject().activeSelf(), c.burst);
    }
}

TEST_F(GameOverTest, ADefeatShowsTheRankHeldAndAnEmptyBar) {
    EndMatch(2, 12, 0);
    ASSERT_EQ(Level().Stats().XPForNextLevel(), 0.0f) << "a defeat leaves the requirement at 0";
    eng::RectTransform& cross = *screen->crossLines[0];
    // A copy, not a reference, so it still holds the starting place once the line has moved.
    const eng::Vec2 crossStart = cross.anchoredPosition();
    RunUntil(1.0);
    EXPECT_EQ(cross.anchoredPosition(), crossStart) << "the cross waits 0.25 s after the presentation";
    RunUntil(3.0);
    EXPECT_EQ(cross.anchoredPosition(), eng::Vec2(-169, -408));
    EXPECT_EQ(screen->crossLines[1]->anchoredPosition(), eng::Vec2(-241, -367));
    EXPECT_EQ(screen->imgUsername->sprite(), screen->rankSprites[2]);
    EXPECT_EQ(screen->imgXPBar->fillAmount(), 0.0f);
    // Experience is 12 and the requirement 0 here, so the ratio must not be computed at a defeat.
    EXPECT_EQ(screen->fillAmmount, 0.0f) << "no division by 0 reaches the bar";
    EXPECT_FALSE(screen->onRankUp);
    EXPECT_FLOAT_EQ(screen->defeatCanvas->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(screen->victoryCanvas->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(screen->xpBar->transform().localScale().x, 0.0f) << "the bar shows at victories only";
}

// What the player reads: the experience won against the requirement, the
// rank's name, the banner at a rank-up, a line at a defeat.
TEST_F(GameOverTest, TheResultSpellsOutExperienceRankAndRankUp) {
    // The gain and progress texts follow from the requirements: 15 + 10 reaches 20, so rank 1
    // starts at 0 of its 25, while 0 + 10 stays at 10 of 25. At a defeat both texts are empty.
    struct Case {
        const char* what;
        std::int32_t rank;
        float xp;
        int loser;
        const char* gain;
        const char* progress;
        const char* rankAfter;
        bool banner;
        bool defeatLine;
        const char* why;
    } cases[] = {
        // After a rank-up the bar stays full and the line beside it shows the way to the next rank.
        {"a victory that ranks up", 0, 15, 1, "+10 XP", "0 / 25 XP to SILVER", "BRONZE", true, false,
         "The enemy base fell"},
        {"a victory short of the rank", 1, 0, 1, "+10 XP", "10 / 25 XP", "BRONZE", false, false, "The enemy base fell"},
        {"a defeat", 3, 12, 0, "", "", "GOLD", false, true, "Your base fell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EndMatch(c.rank, c.xp, c.loser);
        RunUntil(3.0);
        EXPECT_EQ(screen->lblXPGain->text(), c.gain);
        EXPECT_EQ(screen->lblProgress->text(), c.progress);
        EXPECT_EQ(screen->lblRank->text(), c.rankAfter);
        // Compares two booleans: the banner counts as shown once its scale is above one half.
        EXPECT_EQ(screen->rankUpBanner->transform().localScale().x > 0.5f, c.banner);
        EXPECT_EQ(screen->lblDefeat->gameObject().activeSelf(), c.defeatLine);
        EXPECT_EQ(screen->lblWhy->text(), c.why);
        // The match ends before any step is run, so every count and the clock are still at zero.
        EXPECT_EQ(screen->lblStats->text(), "Units lost 0 \u00b7 destroyed 0\nNukes 0 \u00b7 Time 0:00");
    }
}

// At the top of the table nothing rises: no burst, no requirement, the top
// rank named; the log says so once, not at every win.
TEST_F(GameOverTest, AVictoryAtTheTopRankShowsTheTopRankWithoutABurst) {
    int told = 0, warnings = 0;
    // Subscribed before the first match, so messages written while the arena loads are counted
    // too. The callback refers to local variables and is therefore removed before the test ends.
    const auto id = eng::Log::Subscribe([&](const std::string& m, const std::string&, eng::LogType t) {
        // rfind with position 0 matches only at the start of the message.
        if (m.rfind("Top rank", 0) == 0) ++told;
        if (t == eng::LogType::Warning && m.find("RankProgress") != std::string::npos) ++warnings;
    });
    for (int win = 0; win < 2; ++win) {
        EndMatch(8, 40, 1);  // the stored experience would fill a bar if there were one
        ASSERT_TRUE(Level().RankProgress().IsTopRank(8));
        EXPECT_EQ(Level().Stats().CurrentRank(), 8);
        RunUntil(3.0);
        EXPECT_TRUE(screen->topRank);
        EXPECT_FALSE(screen->onRankUp);
        EXPECT_FALSE(screen->rankUpPS->gameObject().activeSelf());
        EXPECT_EQ(screen->lblProgress->text(), "TOP RANK");
        EXPECT_EQ(screen->lblRank->text(), "LEGEND");
        // With no requirement left to divide by, the bar is simply shown full.
        EXPECT_FLOAT_EQ(screen->imgXPBar->fillAmount(), 1.0f);
        EXPECT_FLOAT_EQ(screen->rankUpBanner->transform().localScale().x, 0.0f);
    }
    eng::Log::Unsubscribe(id);
    // Zero is accepted as well, for a run in which the line was written before this test
    // subscribed.
    EXPECT_LE(told, 1) << "once per run";
    EXPECT_EQ(warnings, 0);
}

TEST_F(GameOverTest, RestartLeadsToTheNextMatchOnce) {
    EndMatch(0, 0, 0);
    RunUntil(1.5);
    // The Ref turns false once its object is destroyed, which is how the reload is noticed below.
    eng::Ref<ba::LevelManager> first = ba::LevelManager::INS;
    Tap("RestartButton");
    EXPECT_TRUE(Hud().obscurerCanvas->blocksRaycasts()) << "NextLevel covers the screen";
    // The button is switched off by the first tap, so a second one cannot start another reload.
    EXPECT_FALSE(Named<eng::Button>("RestartButton")->interactable());
    Run(0.25f);
    engine.Step();
    EXPECT_FALSE(first) << "the arena was reloaded";
    ASSERT_TRUE(ba::LevelManager::INS);
    // The finished match was counted once, and the count carries over into the new arena.
    EXPECT_EQ(Level().Stats().GamesPlayed(), 1);
}

TEST_F(GameOverTest, TheCheerPopsInStaysAndShrinksAway) {
    LoadArena();
    auto* cheer = eng::Engine::Current().FindObjectOfType<ba::CheerText>(true);
    ASSERT_NE(cheer, nullptr);
    eng::Transform& t = cheer->image->transform();
    // Reads the rotation anew on each call, so one lambda serves every stage of the animation.
    auto angle = [&] { return t.localRotation().EulerAngles().z; };
    // At rest the image is hidden by a scale of 0 and already tilted by 45 degrees, the same state
    // in which the animation must end.
    EXPECT_EQ(t.localScale(), eng::Vec3::Zero());
    EXPECT_NEAR(angle(), 45.0f, 0.01f);
    cheer->StartAnimation();
    // The checks fall at 0.45 s, after the image has popped in, at 0.85 s, while it is still held,
    // and at 1.35 s, when it has shrunk away.
    Run(0.45f);
    EXPECT_NEAR(t.localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(angle(), 0.0f, 0.01f);
    Run(0.4f);
    EXPECT_NEAR(t.localScale().x, 1.0f, 1e-4f) << "shown for 0.5 s";
    Run(0.5f);
    EXPECT_EQ(t.localScale(), eng::Vec3::Zero());
    EXPECT_NEAR(angle(), 45.0f, 0.01f) << "ends hidden at 45 degrees";
}

}  // namespace
