/*
 * Runs the simulated service backends against a real folder on disk and checks what they leave
 * there. Backends write their calls through a ServiceLog, which appends JSON lines to
 * services.jsonl, while the notification backend keeps its schedule in notifications.json and
 * reads it back when constructed. Restarts are played by building a second object over the same
 * folder, and damage by writing files by hand or switching on a write fault. The ad tests move
 * time only through Tick and mostly keep the log in memory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/io/data_folder_access.h"
#include "engine/io/file_write.h"
#include "platform/sdk/service_log.h"
#include "platform/sdk/simulated_ads.h"
#include "platform/sdk/simulated_backends.h"
#include "tests/common/file_write_fault.h"
#include "tests/common/log_capture.h"
#include "tests/common/scratch_folders.h"

namespace {

// Gives each test an empty data folder of its own. The engine member is constructed before SetUp
// runs, so the folder is set on an engine that already exists.
class SimBackendsTest : public ::testing::Test {
protected:
    eng::Engine engine;  // the data folder is the engine's
    void SetUp() override {
        // Process id and test name together keep test processes running side by side out of each
        // other's folders.
        dir_ =
            std::filesystem::temp_directory_path() / ("ba-sdk-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        eng::DataFolder::Set(dir_);
    }
    void TearDown() override {
        // The fault is set through a free function and would outlast the test. Clearing it here
        // also covers a test that a failed ASSERT ended early.
        ba::test::SetFileWriteFault(ba::test::FileWriteFault::None);
        std::filesystem::remove_all(dir_);
    }
    // Strict reader: a broken line makes parse throw and fails the test, so it suits only files
    // expected to be whole. A missing file gives an empty list.
    std::vector<nlohmann::ordered_json> FileLines() const {
        std::ifstream in(dir_ / "services.jsonl");
        std::vector<nlohmann::ordered_json> out;
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    std::vector<nlohmann::ordered_json> FileLinesSkippingBroken() const {
        return ba::sdk::ServiceLog::ReadFile(dir_ / "services.jsonl");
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
    // The records are ordered_json, which keeps keys in file order, so comparing the dumped text
    // also checks that service and event come first.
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
    // Searches the raw text instead of parsed fields, so the shared SECRET marker is found
    // wherever it might turn up, for the key, the user and the unit alike.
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
    // Set before the load it is meant for. Unit a has already loaded, so the final counts are one
    // loaded, from a, and one failed, from b.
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
    // Nothing here closes the ad by hand: it is still up after this tick and gone after the next,
    // and hidden fires once.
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
        // The inner scope destroys the first object, so the second can know the notification only
        // from the file. Its fire time, 1000 seconds after the clock's epoch, is long past, yet
        // the entry is still loaded.
        ba::sdk::SimNotifications n(log);
        id = n.SendNotification(
            {"T", "x", "icon_s", "icon_l", {}, std::chrono::system_clock::time_point(std::chrono::seconds(1000))},
            "default_channel");
    }
    ba::sdk::SimNotifications again(log);
    ASSERT_EQ(again.scheduled().size(), 1u);
    EXPECT_EQ(again.scheduled()[0].id, id);
    EXPECT_GT(again.SendNotification({}, "default_channel"), id);  // ids are never reused
    // The first text is not JSON at all; the others parse, but each has one field of the wrong
    // type: nextId, id, title, then fireTime. Each must give an empty schedule without an
    // exception leaving the constructor.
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
    // Too deep or too large is refused before it is parsed (a sparse file costs no disk).
    {
        // The brackets balance, so this is well-formed JSON and its depth is what is being tried.
        // The temporary stream closes at the end of the statement, before the file is read.
        std::ofstream(dir_ / "notifications.json")
            << R"({"nextId":3,"scheduled":)" << std::string(100'000, '[') << std::string(100'000, ']') << "}";
        ba::sdk::SimNotifications deep(log);
        EXPECT_TRUE(deep.scheduled().empty());
        // One byte over the limit: 16 << 20 is 16777216, and the file becomes 16777217 bytes long.
        std::filesystem::resize_file(dir_ / "notifications.json", (16u << 20) + 1);
        // Capturing starts only now, so the count below covers the oversized file alone.
        ba_test::LogCapture warnings(eng::LogType::Warning);
        ba::sdk::SimNotifications large(log);
        EXPECT_TRUE(large.scheduled().empty());
        ASSERT_EQ(warnings.count(), 1);
        EXPECT_NE(warnings.lines[0].find("over the limit of 16777216"), std::string::npos) << warnings.lines[0];
    }
    // A fire time far out of the clock's range is held, not overflowed.
    {
        // The largest signed 64-bit value. Had it wrapped round in conversion it could land in the
        // past, which the comparison with now would catch.
        std::ofstream(dir_ / "notifications.json")
            << R"({"nextId":3,"scheduled":[{"id":1,"fireTime":9223372036854775807}]})";
    }
    ba::sdk::SimNotifications far(log);
    ASSERT_EQ(far.scheduled().size(), 1u);
    EXPECT_GT(far.scheduled()[0].fireTime, std::chrono::system_clock::now());
}

// A long run: the file is rotated before it passes 1 MB, three older files
// are kept, and memory holds only the recent records and the counts.
TEST_F(SimBackendsTest, RecordsRotateBySizeAndMemoryStaysBounded) {
    ba::sdk::ServiceLog log;
    const std::string filler(900, 'x');
    constexpr int kRecords = 5000;  // about 4.6 MB
    for (int i = 0; i < kRecords; ++i) log.Record("publisher", "event", {{"n", i}, {"pad", filler}});
    // Count covers all 5000 records, while Find returns only the latest kRecentRecords, so the two
    // deliberately differ.
    EXPECT_EQ(log.Count("publisher", "event"), static_cast<std::size_t>(kRecords));
    const auto recent = log.Find("publisher", "event");
    ASSERT_EQ(recent.size(), ba::sdk::ServiceLog::kRecentRecords);
    EXPECT_EQ(recent.back()["n"], kRecords - 1);

    std::vector<int> numbers;  // oldest file first
    // A higher suffix means an older file, so reading .3 down to the bare name joins the records
    // in the order they were written.
    for (const char* name : {"services.jsonl.3", "services.jsonl.2", "services.jsonl.1", "services.jsonl"}) {
        ASSERT_TRUE(std::filesystem::exists(dir_ / name)) << name;
        EXPECT_LE(std::filesystem::file_size(dir_ / name), ba::sdk::ServiceLog::kRotateBytes) << name;
        for (const auto& r : ba::sdk::ServiceLog::ReadFile(dir_ / name)) numbers.push_back(r["n"].get<int>());
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "services.jsonl.4"));
    ASSERT_FALSE(numbers.empty());
    // The first number is not checked: four files of about 1 MB cannot hold 4.6 MB, so the
    // earliest records are gone. From there on each number must follow the last, across file
    // boundaries too.
    for (std::size_t i = 1; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], numbers[i - 1] + 1) << i;  // none lost in between
    EXPECT_EQ(numbers.back(), kRecords - 1);
}

// A crash mid-line leaves half a record: readers skip it, the next run
// starts on a line of its own, and a full disk never leaves a half one.
TEST_F(SimBackendsTest, HalfLinesAreSkippedAndNeverLeftByAFullDisk) {
    std::filesystem::create_directories(dir_);
    // One whole record, then half of one with no newline after it.
    ba_test::WriteText(dir_ / "services.jsonl", "{\"service\":\"a\",\"event\":\"b\"}\n{\"service\":\"hal");
    EXPECT_EQ(ba::sdk::ServiceLog::ReadFile(dir_ / "services.jsonl").size(), 1u);
    ba::sdk::ServiceLog log;
    ba::sdk::SimPublisher publisher(log);
    publisher.GameStart();
    // The old whole record and the new game_start. Had the new one been appended straight after
    // the half line, both would be unreadable and the count would be 1.
    EXPECT_EQ(FileLinesSkippingBroken().size(), 2u);

    ba_test::LogCapture errors;
    // The counter is read through a static call and may already be above zero, so only the
    // difference is checked: the two failed LevelStart calls add 2.
    const int failures = eng::DataFolderAccess::WriteFailures();
    ba::test::SetFileWriteFault(ba::test::FileWriteFault::PartialWrite);
    publisher.LevelStart(1, 0);
    publisher.LevelStart(2, 0);
    ba::test::SetFileWriteFault(ba::test::FileWriteFault::None);
    publisher.LevelStart(3, 0);
    EXPECT_EQ(errors.count(), 1);  // said once, not per record
    EXPECT_EQ(eng::DataFolderAccess::WriteFailures(), failures + 2);
    const auto lines = FileLinesSkippingBroken();
    // The first record, game_start and level 3 remain. Levels 1 and 2 were lost whole, and the
    // closing newline lets the next record start cleanly.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["level"], 3);
    EXPECT_EQ(ba_test::ReadText(dir_ / "services.jsonl").back(), '\n');
}

// A second game leaves the first one's records and schedule alone.
TEST_F(SimBackendsTest, AFolderAnotherGameHoldsGetsNoRecords) {
    ba_test::ForeignLock game(dir_);
    ASSERT_TRUE(game.held());
    ba::sdk::ServiceLog log;
    ba::sdk::SimPublisher(log).GameStart();
    ba::sdk::SimNotifications n(log);
    n.SendNotification({"T", "x", "icon_s", "icon_l", {}, std::chrono::system_clock::now()}, "default_channel");
    // Recording in memory goes on without the folder; only the files are withheld, so neither
    // services.jsonl nor notifications.json appears beside the lock.
    EXPECT_EQ(log.Count("publisher", "game_start"), 1u);
    EXPECT_EQ(ba_test::Names(dir_), (std::vector<std::string>{"buffarena.lock"}));
}

// A failed write of the schedule keeps the one before, whole.
TEST_F(SimBackendsTest, AFailedScheduleWriteKeepsTheOldSchedule) {
    ba::sdk::ServiceLog log;
    // Keeps services.jsonl out of the folder listing below, and the log's own writes away from the
    // injected faults.
    log.SetWriteToFile(false);
    ba::sdk::SimNotifications n(log);
    n.SendNotification({"Old", "x", "icon_s", "icon_l", {}, std::chrono::system_clock::now()}, "default_channel");
    const std::string before = ba_test::ReadText(dir_ / "notifications.json");
    ba_test::LogCapture errors;
    // Each fault breaks the write at a different stage, and after each the file must match the
    // first schedule byte for byte. The last fault stays set until TearDown, as the remaining
    // lines only read.
    for (auto fault :
         {ba::test::FileWriteFault::PartialWrite, ba::test::FileWriteFault::Close, ba::test::FileWriteFault::Rename}) {
        ba::test::SetFileWriteFault(fault);
        n.SendNotification({"New", "x", "icon_s", "icon_l", {}, std::chrono::system_clock::now()}, "default_channel");
        EXPECT_EQ(ba_test::ReadText(dir_ / "notifications.json"), before) << static_cast<int>(fault);
    }
    // Here every failed write is reported, unlike the service log, which reports a run of failures
    // once. The listing then shows that no temporary file stayed behind.
    EXPECT_EQ(errors.count(), 3);
    EXPECT_EQ(ba_test::Names(dir_), (std::vector<std::string>{"buffarena.lock", "notifications.json"}));
}

}  // namespace
