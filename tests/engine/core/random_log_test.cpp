/*
 * Checks the random number generator's repeatability and range limits, and how log messages reach
 * subscribers. Messages from the thread named by SetMainThread arrive during the logging call;
 * those from other threads wait until Pump is called. Subscribers write into vectors local to the
 * test, so they are unsubscribed before these go out of scope.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

TEST(RandomTest, SameSeedSameDraws) {
    eng::Engine engine;
    eng::Random::Seed(42);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(eng::Random::Range(0, 1000));
    eng::Random::Seed(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(eng::Random::Range(0, 1000), a[static_cast<std::size_t>(i)]);
}

TEST(RandomTest, IntegerRangeExcludesMaxAndCoversTheRest) {
    eng::Engine engine;
    eng::Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The possible values are -2, -1, 0, 1 and 2, hence the five expected below; with 2000
        // draws, missing one by chance is practically impossible.
        int v = eng::Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(eng::Random::Range(5, 5), 5);
    // With the maximum at or below the minimum there is nothing to draw from, and the minimum
    // comes back.
    EXPECT_EQ(eng::Random::Range(5, 1), 5);
}

TEST(RandomTest, RealRangeIncludesBothEnds) {
    eng::Engine engine;
    eng::Random::Seed(3);
    for (int i = 0; i < 2000; ++i) {
        float v = eng::Random::Range(1.0f, 2.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 2.0f);
    }
    EXPECT_EQ(eng::Random::Range(4.0f, 4.0f), 4.0f);
}

TEST(LogTest, SubscribersGetKindTextAndSourceLine) {
    eng::Log::SetEcho(eng::Log::Echo::None);
    eng::Log::SetMainThread();
    std::vector<std::string> got;
    auto id = eng::Log::Subscribe([&](const std::string& m, const std::string& trace, eng::LogType t) {
        got.push_back(std::string(eng::LogTypeName(t)) + ":" + m);
        // The trace must name the file that made the logging call, not one inside the logger.
        EXPECT_NE(trace.find("random_log_test.cpp:"), std::string::npos) << trace;
    });
    eng::Log::Message("hello");
    eng::Log::Warning("careful");
    eng::Log::Error("broken");
    eng::Log::Unsubscribe(id);
    eng::Log::Message("unheard");
    EXPECT_EQ(got, (std::vector<std::string>{"message:hello", "warning:careful", "error:broken"}));
}

TEST(LogTest, OtherThreadsAreDeliveredOnPumpOnTheMainThread) {
    eng::Log::SetEcho(eng::Log::Echo::None);
    eng::Log::SetMainThread();
    std::vector<std::string> got;
    std::thread::id mainId = std::this_thread::get_id();
    auto id = eng::Log::Subscribe([&](const std::string& m, const std::string&, eng::LogType) {
        EXPECT_EQ(std::this_thread::get_id(), mainId);
        got.push_back(m);
    });
    std::thread worker([] {
        for (int i = 0; i < 100; ++i) eng::Log::Message("w" + std::to_string(i));
    });
    // Joining first means that all 100 messages have been logged, so the empty result shows they
    // were held back and not merely late.
    worker.join();
    EXPECT_TRUE(got.empty());
    eng::Log::Pump();
    ASSERT_EQ(got.size(), 100u);
    // First and last are checked because messages must keep the order in which the worker logged
    // them.
    EXPECT_EQ(got.front(), "w0");
    EXPECT_EQ(got.back(), "w99");
    eng::Log::Unsubscribe(id);
}

}  // namespace
