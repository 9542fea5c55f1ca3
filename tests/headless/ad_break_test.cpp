#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "platform/boot/game_session.h"
#include "platform/sdk/ad_overlay_view.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/progression/ui_login_screen.h"

namespace ba::test {
namespace {

bool AdShown() {
    auto* view = eng::Engine::Current().FindObjectOfType<sdk::AdOverlayView>(true);
    return view && view->panel() && view->panel()->activeInHierarchy();
}

// The interstitial between matches, through the real start-up, services
// front and simulated network (headless: the ad closes itself after 3 s of
// real time, as nobody taps its close control).
class AdBreakTest : public ::testing::Test {
protected:
    void SetUp() override {
        UILoginScreen::FirstMatch = true;  // straight to matchmaking, as in a later match of a run
        ASSERT_TRUE(session_.Start({.headless = true})) << session_.error();
    }

    GameSession session_{{.seed = 5, .assetsDir = std::filesystem::path(BA_SOURCE_DIR) / "assets"}};
    eng::Engine& engine_ = session_.engine();
};

TEST_F(AdBreakTest, TheAdStopsBothClocksAndTheNextSceneWaitsForItToClose) {
    engine_.RunFor(41.0f);  // past the 40 s from which a match may end with an interstitial
    eng::Ref<LevelManager> match = LevelManager::INS;
    ASSERT_TRUE(match);
    match->GameOver(0);
    engine_.RunFor(2.0f);
    match->NextLevel();
    ASSERT_TRUE(eng::Application::isCovered());
    engine_.Step();
    EXPECT_TRUE(AdShown());

    const double scaled = eng::Time::timeExact(), unscaled = eng::Time::unscaledTimeExact();
    for (int i = 0; i < 60; ++i) {  // two seconds of frames under the ad
        engine_.Step();
        ASSERT_EQ(eng::Time::timeExact(), scaled) << "frame " << i;
        ASSERT_EQ(eng::Time::unscaledTimeExact(), unscaled) << "frame " << i;
        ASSERT_EQ(LevelManager::INS.get(), match.get()) << "the next scene loaded under the ad";
    }
    int frames = 0;
    while (eng::Application::isCovered() && frames++ < 300) engine_.Step();
    ASSERT_FALSE(eng::Application::isCovered());
    EXPECT_FALSE(AdShown());
    EXPECT_EQ(LevelManager::INS.get(), match.get());  // the 0.2 s before the reload start now
    engine_.RunFor(0.3f);
    ASSERT_NE(LevelManager::INS.get(), match.get());
    ASSERT_TRUE(LevelManager::INS);

    // The next match starts by itself after matchmaking, never under an ad.
    for (frames = 0; frames < 30 * 20 && !LevelManager::INS->MatchStarted(); ++frames) {
        EXPECT_FALSE(eng::Application::isCovered());
        engine_.Step();
    }
    EXPECT_TRUE(LevelManager::INS->MatchStarted());
}

TEST_F(AdBreakTest, AMatchEndedBeforeFortySecondsShowsNoAdAndReloadsAtOnce) {
    engine_.RunFor(10.0f);
    eng::Ref<LevelManager> match = LevelManager::INS;
    match->GameOver(1);
    match->NextLevel();
    EXPECT_FALSE(eng::Application::isCovered());
    engine_.RunFor(0.3f);
    EXPECT_NE(LevelManager::INS.get(), match.get());
}

}  // namespace
}  // namespace ba::test
