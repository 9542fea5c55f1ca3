#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "platform/sdk/service_log.h"
#include "platform/sdk/simulated_ads.h"
#include "platform/sdk/simulated_backends.h"

namespace {

class SimBackendsTest : public ::testing::Test {
protected:
    eng::Engine engine;  // the data folder is the engine's
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("ba-sdk-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        eng::DataFolder::Set(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::vector<nlohmann::ordered_json> FileLines() const {
        std::ifstream in(dir_ / "services.jsonl");
        std::vector<nlohmann::ordered_json> out;
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    std::filesystem::path dir_;
};

TEST_F(SimBackendsTest, EveryCallIsOneJsonLineWithServiceAndEventFirst) {
    ba::sdk::ServiceLog log;
    ba::sdk::SimPublisher publisher(log);
    ba::sdk::SimCustomAnalytics custom(log);
    publisher.GameStart();
    publisher.LevelStart(2, 0);
    custom.ProgressionEvent(eng::ProgressionStatus::Completed, "Level: 2", "0");
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].dump(), R"({"service":"publisher","event":"game_start"})");
    EXPECT_EQ(lines[1].dump(), R"({"service":"publisher","event":"level_start","level":2,"attempt":0})");
    EXPECT_EQ(lines[2]["status"], "completed");
    // A second log (a later run) appends.
    ba::sdk::ServiceLog later;
    ba::sdk::SimPublisher(later).GameStart();
    EXPECT_EQ(FileLines().size(), 4u);
}

TEST_F(SimBackendsTest, AdKeysAndUnitIdsStayOutOfTheRecord) {
    ba::sdk::ServiceLog log;
    ba::sdk::SimAdMediation ads(log);
    ads.SetSdkKey("SECRET-KEY");
    ads.SetUserId("SECRET-USER");
    ads.InitializeSdk();
    ads.LoadInterstitial("SECRET-UNIT");
    ads.Tick(5.0);
    std::ifstream in(dir_ / "services.jsonl");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("SECRET"), std::string::npos) << all;
}

TEST_F(SimBackendsTest, AdsLoadAfterTheDelayAndFailOnRequest) {
    ba::sdk::ServiceLog log;
    log.SetWriteToFile(false);
    ba::sdk::SimAdMediation ads(log, {0.0, 1.0, 0.0, true});
    int loaded = 0, failed = 0;
    ads.interstitialEvents().loaded.AddCallback([&](const std::string&) { ++loaded; });
    ads.interstitialEvents().loadFailed.AddCallback([&](const std::string&) { ++failed; });
    ads.Tick(0.0);
    ads.LoadInterstitial("a");
    ads.Tick(0.5);
    EXPECT_FALSE(ads.IsInterstitialReady("a"));
    ads.Tick(1.0);
    EXPECT_TRUE(ads.IsInterstitialReady("a"));
    EXPECT_FALSE(ads.IsRewardedAdReady("a"));  // formats are separate
    ads.FailNextLoads(1);
    ads.LoadInterstitial("b");
    ads.Tick(2.5);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(ads.IsInterstitialReady("b"));
}

TEST_F(SimBackendsTest, HeadlessOverlayClosesByItself) {
    ba::sdk::ServiceLog log;
    log.SetWriteToFile(false);
    ba::sdk::SimAdMediation ads(log, ba::sdk::SimAdMediation::Config::Headless());
    int hidden = 0;
    ads.interstitialEvents().hidden.AddCallback([&](const std::string&) { ++hidden; });
    ads.InitializeSdk();
    ads.LoadInterstitial("a");
    ads.Tick(1.0);
    ads.ShowInterstitial("a");
    ASSERT_TRUE(ads.overlay().visible);
    ads.Tick(2.0);
    EXPECT_TRUE(ads.overlay().visible);
    ads.Tick(4.5);
    EXPECT_FALSE(ads.overlay().visible);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(ads.IsInterstitialReady("a"));  // shown once; the unit must load again
}

TEST_F(SimBackendsTest, NotificationScheduleSurvivesARestartAndUnreadableFilesAreIgnored) {
    ba::sdk::ServiceLog log;
    log.SetWriteToFile(false);
    std::int32_t id = 0;
    {
        ba::sdk::SimNotifications n(log);
        id = n.SendNotification({"T", "x", "icon_s", "icon_l", {}, std::chrono::system_clock::time_point(std::chrono::seconds(1000))}, "default_channel");
    }
    ba::sdk::SimNotifications again(log);
    ASSERT_EQ(again.scheduled().size(), 1u);
    EXPECT_EQ(again.scheduled()[0].id, id);
    EXPECT_GT(again.SendNotification({}, "default_channel"), id);  // ids are never reused
    const char* damaged[] = {
        "{broken",
        R"({"nextId":"seven","scheduled":[]})",
        R"({"nextId":3,"scheduled":[{"id":"one","title":"T"}]})",
        R"({"nextId":3,"scheduled":[{"id":1,"title":5}]})",
        R"({"nextId":3,"scheduled":[{"id":1,"fireTime":"soon"}]})",
    };
    for (const char* text : damaged) {
        { std::ofstream(dir_ / "notifications.json") << text; }
        ba::sdk::SimNotifications broken(log);
        EXPECT_TRUE(broken.scheduled().empty()) << text;
    }
    // A fire time far out of the clock's range is held, not overflowed.
    { std::ofstream(dir_ / "notifications.json") << R"({"nextId":3,"scheduled":[{"id":1,"fireTime":9223372036854775807}]})"; }
    ba::sdk::SimNotifications far(log);
    ASSERT_EQ(far.scheduled().size(), 1u);
    EXPECT_GT(far.scheduled()[0].fireTime, std::chrono::system_clock::now());
}

}  // namespace
