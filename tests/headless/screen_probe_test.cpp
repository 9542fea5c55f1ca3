#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "platform/boot/game_session.h"
#include "platform/boot/screen_probe.h"
#include "platform/headless/bot_player.h"
#include "src/match/level_manager.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_matchmaker.h"
#include "src/services/installed_backends.h"

namespace ba::test {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(BA_SOURCE_DIR) / "assets";

// `screenshot --screen match` used to catch the versus curtain still on the
// screen: the match is running a few frames before the curtain has gone.
TEST(ScreenProbeTest, TheMatchIsShownOnlyOnceTheVersusCurtainHasGone) {
    {
        GameSession session({.seed = 3, .assetsDir = kAssets});
        eng::Engine& engine = session.engine();
        UILoginScreen::FirstMatch = false;
        ASSERT_TRUE(session.Start({.headless = true})) << session.error();
        BotPlayer bot(session.input(), PlayerPolicy::Bot);
        int runningFrames = 0, frames = 0;
        for (; frames < 30 * 60 && !ScreenShown(ShotScreen::Match); ++frames) {
            if (MatchRunning()) ++runningFrames;
            bot.BeforeFrame();
            engine.Step();
        }
        ASSERT_TRUE(ScreenShown(ShotScreen::Match));
        EXPECT_GT(runningFrames, 0) << "the curtain is still leaving when the match starts";
        auto* matchmaker = engine.FindObjectOfType<UIMatchmaker>();
        ASSERT_NE(matchmaker, nullptr);
        EXPECT_LE(matchmaker->canvasGroup->alpha(), 0.001f);
    }
}

TEST(ScreenProbeTest, ScreenNamesAreParsed) {
    ShotScreen s = ShotScreen::None;
    EXPECT_TRUE(ParseShotScreen("gameover", s));
    EXPECT_EQ(s, ShotScreen::GameOver);
    EXPECT_TRUE(ParseShotScreen("console", s));
    EXPECT_EQ(s, ShotScreen::Console);
    EXPECT_FALSE(ParseShotScreen("lobby", s));
}

TEST(ScreenProbeTest, NamesReadBackAsTheirScreens) {
    for (ShotScreen s :
         {ShotScreen::Login, ShotScreen::Matchmaking, ShotScreen::Match, ShotScreen::GameOver, ShotScreen::Debugger}) {
        ShotScreen back = ShotScreen::None;
        ASSERT_TRUE(ParseShotScreen(ShotScreenName(s), back)) << ShotScreenName(s);
        EXPECT_EQ(back, s);
    }
    ShotScreen untouched = ShotScreen::Match;
    EXPECT_FALSE(ParseShotScreen("none", untouched));
    EXPECT_FALSE(ParseShotScreen("Login", untouched));
    EXPECT_EQ(untouched, ShotScreen::Match);
    EXPECT_STREQ(ShotScreenName(ShotScreen::None), "none");
}

// A fresh profile's first run, played by the bot: the screens a player sees
// come one after the other, each once, and nothing else is reported shown;
// each screen's control is where a finger can reach it.
TEST(ScreenProbeTest, AFirstRunShowsLoginMatchmakingMatchAndGameOverInTurn) {
    std::vector<ShotScreen> seen;
    bool playOnLogin = false, areaInMatch = false, restartAfterGameOver = false, playInMatch = false;
    int afterGameOver = 0;
    {
        GameSession session({.seed = 5, .assetsDir = kAssets, .width = 360, .height = 640});
        eng::Engine& engine = session.engine();
        ASSERT_TRUE(session.Start({.headless = true})) << session.error();
        BotPlayer bot(session.input(), PlayerPolicy::Bot);
        for (int frame = 0; frame < 30 * 900 && afterGameOver < 30 * 5; ++frame) {
            const ShotScreen s = ShownScreen();
            if (s != ShotScreen::None && (seen.empty() || seen.back() != s)) seen.push_back(s);
            eng::Vec2 at;
            if (s == ShotScreen::Login && TargetOnScreen(Target::Play, at))
                playOnLogin = at.y < 320;  // the start button sits in the lower half
            if (s == ShotScreen::Match) {
                areaInMatch = areaInMatch || TargetOnScreen(Target::BuffArea, at);
                playInMatch = playInMatch || TargetOnScreen(Target::Play, at);
            }
            if (!seen.empty() && seen.back() == ShotScreen::GameOver) {
                ++afterGameOver;
                restartAfterGameOver = restartAfterGameOver || TargetOnScreen(Target::Restart, at);
            }
            // The bot taps the login screen away only once it was seen whole,
            // and leaves the game-over screen alone.
            if (!seen.empty() && seen.back() != ShotScreen::GameOver) bot.BeforeFrame();
            const LevelManager* before = LevelManager::INS.get();
            engine.Step();
            if (LevelManager::INS.get() != before) bot.Reset();
        }
    }
    EXPECT_EQ(seen, (std::vector<ShotScreen>{ShotScreen::Login, ShotScreen::Matchmaking, ShotScreen::Match,
                                             ShotScreen::GameOver}));
    EXPECT_TRUE(playOnLogin);
    EXPECT_TRUE(areaInMatch);
    EXPECT_FALSE(playInMatch);
    EXPECT_TRUE(restartAfterGameOver);
}

}  // namespace
}  // namespace ba::test

namespace ba::test {
namespace {

// A full-screen ad's X is a control a finger (or the browser test) needs:
// there while the ad shows, gone with it.
TEST(ScreenProbeTest, TheAdsCloseControlIsATargetWhileAnAdShows) {
    GameSession session({.seed = 3, .assetsDir = kAssets});
    eng::Engine& engine = session.engine();
    ASSERT_TRUE(session.Start({.headless = false})) << session.error();
    eng::IAdMediation& ads = *Services().ads;
    ads.LoadInterstitial("probe");
    for (int i = 0; i < 300 && !ads.IsInterstitialReady("probe"); ++i) engine.Step();
    ASSERT_TRUE(ads.IsInterstitialReady("probe"));
    eng::Vec2 at;
    EXPECT_FALSE(TargetOnScreen(Target::CloseAd, at)) << "no ad yet";
    ads.ShowInterstitial("probe");
    engine.Step();
    ASSERT_TRUE(TargetOnScreen(Target::CloseAd, at));
    EXPECT_GT(at.x, eng::Camera::screenWidth() / 2.0f) << "the X sits top right";
    session.input().Click(at);
    engine.Step();
    engine.Step();
    EXPECT_FALSE(TargetOnScreen(Target::CloseAd, at)) << "closed by a tap on it";
}

}  // namespace
}  // namespace ba::test
