/*
 * Plays the same two seeded runs twice, first one after the other and then on two threads at once,
 * and expects equal results, so state that leaks between two engines in one process can show up as
 * a difference. GameRun::Play fills in the results, and ExpectSameMatches compares a pair of runs
 * match by match.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "platform/headless/sim.h"

namespace ba::test {
namespace {

// Whole runs of the game (start-up, the real arena and screens, the bot
// against the AI, the reload between matches), each in its own engine with
// its own fresh data folder.
struct GameRun {
    std::uint64_t seed;
    std::vector<MatchResult> results;
    std::string error;
    bool ok = false;

    void Play() {
        SimOptions o;
        o.seed = seed;
        o.matches = 2;
        ok = RunSimulation(o, results, error);
    }
};

void ExpectSameMatches(const GameRun& alone, const GameRun& beside) {
    ASSERT_TRUE(alone.ok) << alone.error;
    ASSERT_TRUE(beside.ok) << beside.error;
    ASSERT_EQ(alone.results.size(), beside.results.size());
    for (std::size_t m = 0; m < alone.results.size(); ++m) {
        const MatchResult& a = alone.results[m];
        const MatchResult& b = beside.results[m];
        SCOPED_TRACE("seed " + std::to_string(alone.seed) + ", match " + std::to_string(m + 1));
        // Two matches that were both called off would also compare equal, so this and the frame
        // count make sure that a real match was played.
        EXPECT_NE(a.winner, "none");
        EXPECT_GT(a.frames, 300);
        EXPECT_EQ(a.winner, b.winner);
        EXPECT_EQ(a.duration, b.duration);
        EXPECT_EQ(a.frames, b.frames);
        EXPECT_EQ(a.digest, b.digest) << "the units went the same way, frame by frame";
        for (int t = 0; t < 2; ++t) {
            EXPECT_EQ(a.spawned[t], b.spawned[t]);
            EXPECT_EQ(a.lost[t], b.lost[t]);
            EXPECT_EQ(a.nukes[t], b.nukes[t]);
        }
        EXPECT_EQ(a.rankAfter, b.rankAfter);
        EXPECT_EQ(a.xpAfter, b.xpAfter);
    }
}

TEST(SideBySide, TwoMatchesOnTwoThreadsEndAsTheyDoOneAfterTheOther) {
    // Set before the threads start and put back after both are joined, so the setting does not
    // change while a match is running.
    eng::Log::SetEcho(eng::Log::Echo::None);
    GameRun firstAlone{3}, secondAlone{8};
    firstAlone.Play();
    secondAlone.Play();

    // Each thread fills its own GameRun, and the results are read only after the joins, so they
    // need no lock.
    GameRun first{3}, second{8};
    std::thread a([&first] { first.Play(); });
    std::thread b([&second] { second.Play(); });
    a.join();
    b.join();
    eng::Log::SetEcho(eng::Log::Echo::Errors);

    ExpectSameMatches(firstAlone, first);
    ExpectSameMatches(secondAlone, second);
    EXPECT_NE(firstAlone.results[0].digest, secondAlone.results[0].digest) << "two seeds, two matches";
}

}  // namespace
}  // namespace ba::test
