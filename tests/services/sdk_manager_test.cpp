/*
 * Tests the SDKManager as a whole over the simulated backends: its single instance, ads,
 * analytics, store review and the other services. A test makes a front, runs the engine for a
 * while, then reads the backends' log and state. MakeFront returns before a frame has run, so
 * fields set right after it, such as autoLoadBanner, are in place when the SDKs become ready. Ad
 * units are found by their exact name, including the spelling "Intertistial".
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "engine/core/scene.h"

#include <nlohmann/json.hpp>

#include "src/services/services_setup.h"
#include "tests/services/services_fixture.h"

namespace {

using namespace std::chrono_literals;

// A scene that carries its own front, as the start-up scene does.
void SceneWithItsOwnFront(eng::Scene&) { eng::GameObject::Create("SDKManager")->AddComponent<ba::SDKManager>(); }

class SDKManagerTest : public ba_test::ServicesTest {};

TEST_F(SDKManagerTest, ASecondFrontDestroysItselfAndInitialisesNothing) {
    ba::SDKManager* first = MakeFront();
    ba::SDKManager* second = MakeFront();
    // The Ref turns false once its target is destroyed, which the raw pointer could not show.
    eng::Ref<ba::SDKManager> secondRef(second);
    engine_->Step();
    engine_->Step();
    EXPECT_EQ(ba::SDKManager::instance, first);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Count("design-analytics", "initialize"), 1u);
    EXPECT_EQ(Count("ads", "initialize"), 1u);
    EXPECT_EQ(Count("publisher", "game_start"), 1u);
    EXPECT_EQ(eng::Application::targetFrameRate(), 90);
}

TEST_F(SDKManagerTest, TheFrontSurvivesSceneReloadsAndTheReloadedCopyGoes) {
    // The function runs again on each load, so every reload brings another front that has to give
    // way to the first.
    eng::SceneManager::Register(0, "arena", SceneWithItsOwnFront);
    eng::SceneManager::LoadSceneNow(0);
    ba::SDKManager* first = ba::SDKManager::instance;
    ASSERT_NE(first, nullptr);
    engine_->RunFor(0.5f);
    for (int reload = 0; reload < 2; ++reload) {
        // Unlike LoadSceneNow, whose front is read straight after the call, this load is given
        // steps to take place and to remove the copy.
        eng::SceneManager::LoadScene(0);
        engine_->Step();
        engine_->Step();
    }
    EXPECT_EQ(ba::SDKManager::instance, first);
    EXPECT_TRUE(first->IsAlive());
    std::vector<ba::SDKManager*> fronts;
    engine_->FindObjectsOfType(fronts);
    // Counting the live fronts catches a copy that lost the instance but stayed in the engine.
    EXPECT_EQ(fronts.size(), 1u);
    EXPECT_EQ(Count("ads", "initialize"), 1u);
    EXPECT_EQ(Count("publisher", "game_start"), 1u);
    EXPECT_EQ(Count("notifications", "register_channel"), 1u);
}

TEST_F(SDKManagerTest, InterstitialLoadsShowsClosesAndReloads) {
    // The overlay closes itself after one second, so the run of 1.2 seconds below covers the
    // close.
    sim_->ads.config().autoCloseSeconds = 1.0;
    ba::SDKManager* f = MakeFront();
    EXPECT_FALSE(f->IsAdReady("Intertistial"));  // not before the SDK is ready
    engine_->RunFor(1.0f);
    ASSERT_TRUE(f->IsAdReady("Intertistial"));
    int hidden = 0;
    std::string hiddenId;
    f->ShowAd("Intertistial", [&](const std::string& id) { ++hidden, hiddenId = id; });
    EXPECT_TRUE(sim_->ads.overlay().visible);
    EXPECT_EQ(Count("ads", "show_interstitial"), 1u);
    engine_->RunFor(1.2f);
    EXPECT_FALSE(sim_->ads.overlay().visible);
    EXPECT_EQ(hidden, 1);
    // The callback gets the unit's ad id, not the name passed to ShowAd.
    EXPECT_EQ(hiddenId, "inter-1");
    EXPECT_EQ(Count("ads", "load_interstitial"), 2u);  // reloaded after the close
    // Gives the reload time to finish.
    engine_->RunFor(1.0f);
    EXPECT_TRUE(f->IsAdReady("Intertistial"));
}

TEST_F(SDKManagerTest, FailedLoadsRetryAfterTheBackOff) {
    // Set before the front exists, so its first two loads fail and the third succeeds: two
    // failures, three loads, and an attempt count back at 0.
    sim_->ads.FailNextLoads(2);
    ba::SDKManager* f = MakeFront();
    engine_->RunFor(3.0f);
    EXPECT_EQ(Count("ads", "load_failed"), 2u);
    EXPECT_EQ(Count("ads", "load_interstitial"), 3u);
    EXPECT_TRUE(f->IsAdReady("Intertistial"));
    EXPECT_EQ(f->ads[0]->retryAttempt, 0);
    EXPECT_TRUE(Logged(errors_, "Ad load failed: Intertistial"));
}

TEST_F(SDKManagerTest, DebugBuildShowsNoAdsButStillHidesTheBanner) {
    ba::SDKManager* f = MakeFront();
    f->isDebug = true;
    // With an id set, the missing show_banner is due to isDebug and not to a banner without an id.
    f->banner_ID_Android = "banner-1";
    engine_->RunFor(1.0f);
    f->ShowAd("Intertistial");
    f->ShowBannerAd();
    EXPECT_EQ(Count("ads", "show_interstitial"), 0u);
    EXPECT_EQ(Count("ads", "show_banner"), 0u);
    f->HideBannerAd();
    EXPECT_EQ(Count("ads", "hide_banner"), 1u);
}

TEST_F(SDKManagerTest, UnknownAdNamesAreLogged) {
    ba::SDKManager* f = MakeFront();
    // The usual spelling is not the unit's name, so the lookup fails. "Rewarded" fails because
    // MakeFront adds just the one unit.
    f->ShowAd("Interstitial");
    EXPECT_FALSE(f->IsAdReady("Rewarded"));
    EXPECT_TRUE(Logged(errors_, "AD not found: Interstitial"));
    EXPECT_TRUE(Logged(errors_, "AD not found: Rewarded"));
}

TEST_F(SDKManagerTest, AutoLoadedBannerShowsWhenTheSdkIsReady) {
    ba::SDKManager* f = MakeFront();
    // Nothing here calls ShowBannerAd; the flag alone has to bring the banner up.
    f->autoLoadBanner = true;
    f->banner_ID_Android = "banner-1";
    engine_->RunFor(0.5f);
    EXPECT_EQ(Count("ads", "create_banner"), 1u);
    EXPECT_TRUE(sim_->ads.bannerVisible());
    EXPECT_EQ(f->GetBannerID(), "banner-1");
}

TEST_F(SDKManagerTest, CustomEventGoesToAllThreeServices) {
    ba::SDKManager* f = MakeFront();
    f->CustomEvent("boss", {{"hp", std::int64_t{3}}});
    ASSERT_EQ(Count("custom-analytics", "custom"), 1u);
    EXPECT_EQ(sim_->log.Find("custom-analytics", "custom")[0]["name"], "boss");
    // Design analytics gets the name with a "morlo_" prefix, the other two get it bare.
    EXPECT_EQ(sim_->log.Find("design-analytics", "design")[0]["name"], "morlo_boss");
    EXPECT_EQ(sim_->log.Find("design-analytics", "design")[0]["fields"]["hp"], 3);
    EXPECT_EQ(sim_->log.Find("publisher", "event")[0]["name"], "boss");
}

TEST_F(SDKManagerTest, LevelEventsReachTheRecordFile) {
    ba::SDKManager* f = MakeFront();
    f->LevelStarted(4, 0);
    f->LevelFailed(4, 0);
    f->LevelComplete(5, 0);
    f->LevelRestarted(5, 2);
    // Read while the backends are still alive, so a line must reach the disk when it is logged and
    // not at shutdown. Each line is one JSON object.
    std::ifstream in(dir_ / "services.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    std::vector<nlohmann::json> progression, publisher;
    for (const auto& l : lines) {
        if (l["event"] == "progression") progression.push_back(l);
        // game_start comes from the front's start-up and not from the four level calls, so it is
        // left out.
        if (l["service"] == "publisher" && l["event"] != "game_start") publisher.push_back(l);
    }
    // Four calls give three progression events: a restart goes to the publisher and to custom
    // analytics instead.
    ASSERT_EQ(progression.size(), 3u);
    EXPECT_EQ(progression[0]["status"], "started");
    // Progression carries the level and the attempt as text, while the publisher below gets them
    // as numbers.
    EXPECT_EQ(progression[0]["environment"], "Level: 4");
    EXPECT_EQ(progression[0]["stage"], "0");
    EXPECT_EQ(progression[1]["status"], "failed");
    EXPECT_EQ(progression[2]["status"], "completed");
    ASSERT_EQ(publisher.size(), 4u);
    EXPECT_EQ(publisher[0]["event"], "level_start");
    EXPECT_EQ(publisher[0]["level"], 4);
    EXPECT_EQ(publisher[0]["attempt"], 0);
    EXPECT_EQ(publisher[1]["event"], "level_failed");
    EXPECT_EQ(publisher[2]["event"], "level_complete");
    EXPECT_EQ(publisher[3]["event"], "level_restart");
    EXPECT_EQ(sim_->log.Find("custom-analytics", "custom")[0]["name"], "Level Restarted: 5");
    // The level is part of the event's name, and the attempt, 2, is its value.
    EXPECT_EQ(sim_->log.Find("custom-analytics", "custom")[0]["value"], 2.0);
}

TEST_F(SDKManagerTest, ReviewFollowsTheVictoryOfTheThirdMatchOnly) {
    ba::SDKManager* f = MakeFront();
    // Levels count from 0, so the third match is level 2; its neighbours 1 and 3 must not ask for
    // a review.
    for (int level : {1, 3}) f->LevelComplete(level, 0);
    engine_->RunFor(0.2f);
    EXPECT_EQ(sim_->review.requests, 0);
    f->LevelComplete(2, 0);
    // The request and the launch that follows need frames to complete.
    engine_->RunFor(0.3f);
    EXPECT_EQ(sim_->review.requests, 1);
    EXPECT_EQ(sim_->review.launches, 1);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SDKManagerTest, ReviewErrorsAreLoggedByName) {
    ba::SDKManager* f = MakeFront();
    sim_->review.requestError = eng::ReviewErrorCode::NetworkError;
    f->RequestStoreRating();
    engine_->RunFor(0.3f);
    // A failed request ends the flow before the launch.
    EXPECT_EQ(sim_->review.launches, 0);
    EXPECT_TRUE(Logged(errors_, "NetworkError"));
    // Cleared so that the flow gets past the request and fails at the launch, which still counts
    // as launched.
    sim_->review.requestError = eng::ReviewErrorCode::NoError;
    sim_->review.launchError = eng::ReviewErrorCode::PlayStoreNotFound;
    f->RequestStoreRating();
    engine_->RunFor(0.3f);
    EXPECT_EQ(sim_->review.launches, 1);
    EXPECT_TRUE(Logged(errors_, "PlayStoreNotFound"));
}

TEST_F(SDKManagerTest, VibrateAndDeleteAllPreferences) {
    ba::SDKManager* f = MakeFront();
    engine_->Step();
    // Asserted first, so that the key's absence at the end can only come from the deletion.
    ASSERT_TRUE(eng::PlayerPrefs::HasKey("ID_NOTIFICATION_DAY_1"));
    f->Vibrate();
    EXPECT_EQ(sim_->haptics.count, 1);
    f->DeleteAllPreferences();
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("ID_NOTIFICATION_DAY_1"));
}

TEST_F(SDKManagerTest, SocialSdkCoveringTheGameStopsTime) {
    MakeFront();
    // The social SDK needs some frames to start before it can report the game as covered.
    engine_->RunFor(0.5f);
    EXPECT_EQ(Count("social", "activate_app"), 1u);
    sim_->social.SetGameShown(false);
    // The change shows at once, without a step in between.
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    sim_->social.SetGameShown(true);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(SDKManagerTest, AttributionStartsOnlyWithAToken) {
    ba::SDKManager* f = MakeFront();
    engine_->RunFor(0.5f);
    EXPECT_FALSE(sim_->attribution.started);
    f->attributionTokenAndroid = "token";
    // Start-up has already run without a token, so initialisation is repeated by hand.
    f->Initialize();
    EXPECT_TRUE(sim_->attribution.started);
}

}  // namespace

namespace {

// Kept apart because it builds the front with CreateSDKManager and the default settings instead of
// MakeFront.
class ServicesSetupTest : public ba_test::ServicesTest {};

TEST_F(ServicesSetupTest, DefaultsGiveTheUnitTheMatchControllerAsksFor) {
    sim_->ads.config().autoCloseSeconds = 0.5;
    ba::SDKManager* f = ba::CreateSDKManager(ba::SDKManagerSettings::Defaults());
    ASSERT_NE(f, nullptr);
    // While a front exists, a second call creates nothing and returns null.
    EXPECT_EQ(ba::CreateSDKManager(ba::SDKManagerSettings::Defaults()), nullptr);
    engine_->RunFor(1.0f);
    EXPECT_TRUE(f->IsAdReady("Intertistial"));
    EXPECT_TRUE(f->IsAdReady("Rewarded"));
    f->ShowAd("Intertistial");
    EXPECT_TRUE(sim_->ads.overlay().visible);
    EXPECT_EQ(sim_->notifications.scheduled().size(), 4u);
    // This title comes from the defaults; MakeFront would have given "Day 1".
    EXPECT_EQ(sim_->notifications.scheduled()[0].title, "Your arena awaits!");
}

}  // namespace
