#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/sim.h"

namespace ba::test {
namespace {

// Five whole runs of the game through the real start-up, screens and
// services front, as the publisher's records see them.
TEST(ServicesFlowTest, FiveMatchesLeaveTheirEventsInOrder) {
    const auto dir = std::filesystem::temp_directory_path() / ("ba-flow-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::ostringstream out, err;
    ASSERT_EQ(
        RunSimCommand({.seed = 2, .matches = 5, .jsonFile = (dir / "report.json").string(), .dataDir = dir.string()},
                      out, err),
        0)
        << err.str();

    std::vector<nlohmann::json> events;
    std::ifstream in(dir / "services.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line);
        if (e["service"] == "publisher" || e["service"] == "review") events.push_back(e);
    }
    std::ifstream reportFile(dir / "report.json");
    const auto report = nlohmann::json::parse(reportFile);
    std::filesystem::remove_all(dir);

    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0]["event"], "game_start");
    std::size_t at = 1;
    for (int match = 0; match < 5; ++match) {
        ASSERT_LT(at + 1, events.size() + 1) << "match " << match;
        EXPECT_EQ(events[at]["event"], "level_start") << "match " << match;
        EXPECT_EQ(events[at]["level"], match);  // the games played before it
        ++at;
        const bool won = report["matches"][match]["winner"] == "allies";
        ASSERT_LT(at, events.size());
        EXPECT_EQ(events[at]["event"], won ? "level_complete" : "level_failed") << "match " << match;
        EXPECT_EQ(events[at]["level"], match);
        ++at;
        // The store review is asked for after a victory in the third match, and only then.
        const bool reviewHere = at < events.size() && events[at]["event"] == "request_review";
        EXPECT_EQ(reviewHere, match == 2 && won) << "match " << match;
        while (at < events.size() && events[at]["service"] == "review") ++at;
    }
    EXPECT_EQ(at, events.size());
}

}  // namespace
}  // namespace ba::test
