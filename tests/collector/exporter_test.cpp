/*
 * Runs a real Exporter over HTTP against a collector on the loopback interface and checks what
 * becomes of events when it accepts, refuses or is away. Events go in through Add, or through the
 * two consent-gated front ends, and leave on the exporter's own time, so the tests poll the
 * collector's bodies or the exporter's counts with a limit. Taking the collector down and up on
 * the same port plays an outage, and destroying the exporter plays the end of a run.
 */
#include "platform/collector/exporter.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "platform/otlp/collector_analytics.h"
#include "tests/collector/loopback_collector.h"
#include "tests/common/scratch_folders.h"

namespace ba::collector {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Quick timings, so that a test sees batches, retries and recovery in moments.
ExporterConfig QuickConfig() {
    // The tests lean on these numbers: batches of four decide how many requests arrive, and the 80
    // ms retry ceiling decides how long a test must wait to see a retry.
    ExporterConfig c;
    c.resource.serviceVersion = "test";
    c.batchSize = 4;
    c.flushInterval = 30ms;
    c.firstRetry = 20ms;
    c.longestRetry = 80ms;
    c.finalFlush = 2000ms;
    return c;
}

// The address is read once, here. That works across Down() and Up() because the collector keeps
// its port, so the exporter finds it again without being rebuilt.
std::unique_ptr<Exporter> Make(test::LoopbackCollector& collector, ExporterConfig config = QuickConfig()) {
    return std::make_unique<Exporter>(std::move(config), MakeHttpTransport(LogsEndpoint(collector.address())));
}

// The number makes each name unique within a test, so a count above one in Arrived means a
// repeated delivery.
AnalyticsRecord Event(int n) { return {"custom", "e" + std::to_string(n), {}, NowUnixNanos()}; }

// How often each event name arrived in the collector's bodies.
std::map<std::string, int> Arrived(const std::vector<std::string>& bodies, std::int64_t* droppedNote = nullptr) {
    std::map<std::string, int> names;
    for (const std::string& b : bodies) {
        // A body that is not JSON throws and fails the test. Just the first scope of the first
        // resource is read, so records placed elsewhere would not be counted.
        const Json j = Json::parse(b);
        for (const Json& r : j["resourceLogs"][0]["scopeLogs"][0]["logRecords"]) {
            const std::string name = r["body"]["stringValue"];
            ++names[name];
            // The note about dropped events is a record like the others and is counted in names
            // too. Its count travels as a string, hence stoll; without such a note droppedNote
            // keeps the caller's value.
            if (name == "analytics_dropped" && droppedNote)
                for (const Json& a : r["attributes"])
                    if (a["key"] == "count") *droppedNote = std::stoll(a["value"]["intValue"].get<std::string>());
        }
    }
    return names;
}

// Waits until the collector holds `count` events in all.
std::map<std::string, int> WaitForEvents(test::LoopbackCollector& collector, int count,
                                         std::int64_t* dropped = nullptr) {
    // Up to 1000 tries 10 ms apart, so about ten seconds at least. After that the events so far
    // are returned, and the caller's expectations fail instead of the test hanging.
    for (int tries = 0; tries < 1000; ++tries) {
        auto names = Arrived(collector.Bodies(), dropped);
        int total = 0;
        for (const auto& n : names) total += n.second;
        if (total >= count) return names;
        std::this_thread::sleep_for(10ms);
    }
    return Arrived(collector.Bodies(), dropped);
}

TEST(ExporterTest, EventsArriveInBatchesAtTheLogsEndpoint) {
    test::LoopbackCollector collector;
    auto exporter = Make(collector);
    for (int i = 0; i < 9; ++i) exporter->Add(Event(i));
    const auto names = WaitForEvents(collector, 9);
    EXPECT_EQ(names.size(), 9u);
    for (const auto& n : names) EXPECT_EQ(n.second, 1) << n.first << " arrived more than once";
    // Nine events need at least three requests (4 + 4 + 1); a flush on the timer may split them
    // further, so this is a lower bound.
    EXPECT_GE(collector.Bodies().size(), 3u) << "nine events in batches of four";
    for (const std::string& line : collector.Paths()) EXPECT_EQ(line, "POST /v1/logs HTTP/1.1");
}

TEST(ExporterTest, EventsWaitWhileTheCollectorIsDownAndArriveOnceWhenItIsBack) {
    test::LoopbackCollector collector;
    collector.Down();
    auto exporter = Make(collector);
    for (int i = 0; i < 6; ++i) exporter->Add(Event(i));
    std::this_thread::sleep_for(150ms);  // a few failed attempts and retries
    // Events of a failed attempt still count as waiting; none is lost or marked as sent during the
    // outage.
    EXPECT_EQ(exporter->counts().waiting, 6u);
    collector.Up();
    const auto names = WaitForEvents(collector, 6);
    EXPECT_EQ(names.size(), 6u);
    for (const auto& n : names) EXPECT_EQ(n.second, 1) << n.first;
    EXPECT_EQ(exporter->counts().sent, 6u);
}

TEST(ExporterTest, AFullQueueDropsTheOldestAndTheNextBatchSaysHowMany) {
    test::LoopbackCollector collector;
    collector.Down();
    ExporterConfig config = QuickConfig();
    // Eight events into five places push out e0, e1 and e2. The batch size lies above the
    // capacity, so it does not limit what one batch can take.
    config.capacity = 5;
    config.batchSize = 10;
    auto exporter = Make(collector, config);
    for (int i = 0; i < 8; ++i) exporter->Add(Event(i));
    collector.Up();
    std::int64_t dropped = 0;
    // Six records are awaited: the five events left and the note that three were dropped.
    const auto names = WaitForEvents(collector, 6, &dropped);
    EXPECT_EQ(names.count("e0") + names.count("e1") + names.count("e2"), 0u) << "the oldest gave way";
    EXPECT_EQ(names.count("e3") + names.count("e7"), 2u);
    EXPECT_EQ(dropped, 3);
    EXPECT_EQ(exporter->counts().dropped, 3u);
}

TEST(ExporterTest, ABatchTheCollectorRefusesIsNotSentAgain) {
    test::LoopbackCollector collector;
    collector.SetStatus(400);
    auto exporter = Make(collector);
    for (int i = 0; i < 4; ++i) exporter->Add(Event(i));
    // The collector keeps no body of a refused request, so WaitForEvents would see nothing; the
    // exporter's own count is polled instead.
    for (int tries = 0; tries < 500 && exporter->counts().rejected < 4; ++tries) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(exporter->counts().rejected, 4u);
    EXPECT_EQ(exporter->counts().waiting, 0u);
    // Longer than the longest retry delay of 80 ms, so a retry would show up as a second attempt.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(collector.attempts(), 1) << "a refused batch is let go, not retried";
}

TEST(ExporterTest, WhatCouldNotBeSentIsKeptForTheNextRun) {
    ba_test::ScratchFolder folder{"ba-exporter"};
    test::LoopbackCollector collector;
    collector.Down();
    ExporterConfig config = QuickConfig();
    config.queueFile = folder.path / "analytics-queue.json";
    // The collector stays down while the first exporter is destroyed, so a short final flush keeps
    // the test from waiting the full two seconds.
    config.finalFlush = 50ms;
    {
        // The inner scope ends the first run: the queue file is checked after the exporter is
        // destroyed.
        auto exporter = Make(collector, config);
        for (int i = 0; i < 3; ++i) exporter->Add(Event(i));
    }
    ASSERT_TRUE(std::filesystem::exists(config.queueFile));
    collector.Up();
    auto next = Make(collector, config);
    const auto names = WaitForEvents(collector, 3);
    EXPECT_EQ(names.size(), 3u);
    // The second exporter must be gone before the file is read, so that the file shows what that
    // run left behind.
    next.reset();
    const Json kept = Json::parse(ba_test::ReadText(config.queueFile));
    EXPECT_TRUE(kept["records"].empty()) << "sent events leave the queue file";
}

TEST(ExporterTest, NothingLeavesWithoutConsent) {
    test::LoopbackCollector collector;
    auto exporter = Make(collector);
    // Both lambdas capture this flag by reference, so setting it later changes the answer for the
    // objects already built.
    bool agreed = false;
    CollectedDesignAnalytics design(nullptr, *exporter, [&] { return agreed; });
    CollectedPublisher publisher(nullptr, *exporter, [&] { return agreed; });
    design.DesignEvent("morlo_before", {});
    publisher.LevelStart(1, 0);
    EXPECT_EQ(exporter->counts().waiting, 0u);
    agreed = true;
    design.DesignEvent("morlo_after", {{"rank", std::int64_t{2}}});
    publisher.LevelComplete(1, 0);
    const auto names = WaitForEvents(collector, 2);
    EXPECT_EQ(names.count("morlo_after"), 1u);
    EXPECT_EQ(names.count("level_complete"), 1u);
    // Events from before the consent are discarded, not held back and sent once it is given.
    EXPECT_EQ(names.count("morlo_before") + names.count("level_start"), 0u);
}

}  // namespace
}  // namespace ba::collector
