// Analytics beyond the device, end to end: a headless match (sim) and a
// player's start-up send the services front's events to a collector on
// 127.0.0.1 as OTLP logs, the player's only once they agree.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/io/player_prefs.h"
#include "platform/boot/game_session.h"
#include "platform/collector/analytics_uplink.h"
#include "platform/headless/sim.h"
#include "src/profile/game_settings.h"
#include "tests/collector/loopback_collector.h"
#include "tests/common/scratch_folders.h"

namespace ba::test {
namespace {

using Json = nlohmann::ordered_json;

// The collector's address in the environment for as long as it lives.
class AddressSet {
public:
    explicit AddressSet(const std::string& address) { ::setenv(collector::kAddressVariable, address.c_str(), 1); }
    ~AddressSet() { ::unsetenv(collector::kAddressVariable); }
};

// Event name -> its "event.kind", of every record the collector took.
std::multimap<std::string, std::string> Events(const std::vector<std::string>& bodies) {
    std::multimap<std::string, std::string> events;
    for (const std::string& body : bodies) {
        const Json j = Json::parse(body);
        const Json& resource = j["resourceLogs"][0]["resource"]["attributes"];
        EXPECT_EQ(resource[0]["value"]["stringValue"], "buffarena");
        for (const Json& r : j["resourceLogs"][0]["scopeLogs"][0]["logRecords"]) {
            std::string kind;
            for (const Json& a : r["attributes"])
                if (a["key"] == "event.kind") kind = a["value"]["stringValue"];
            events.emplace(r["body"]["stringValue"].get<std::string>(), kind);
        }
    }
    return events;
}

TEST(AnalyticsUplinkTest, AHeadlessMatchSendsTheFrontsEventsWhenTheAddressIsSet) {
    ba_test::ScratchFolder folder{"ba-uplink"};
    LoopbackCollector collector;
    {
        AddressSet address(collector.address());
        std::ostringstream out, err;
        ASSERT_EQ(RunSimCommand({.seed = 5, .dataDir = (folder.path / "data").string()}, out, err), 0) << err.str();
    }
    // The session's end hands over what was waiting.
    const auto events = Events(collector.Bodies());
    EXPECT_EQ(events.count("game_start"), 1u);
    EXPECT_EQ(events.count("level_start"), 1u);
    EXPECT_EQ(events.count("level_complete") + events.count("level_failed"), 1u);
    std::set<std::string> kinds;
    for (const auto& e : events) kinds.insert(e.second);
    EXPECT_TRUE(kinds.count("publisher") && kinds.count("progression")) << collector.Bodies().size();
}

class PlayerUplinkTest : public ::testing::Test {
protected:
    // A player's start-up and its first seconds (the front's start sends
    // game_start); returns the install id kept in stored preferences.
    std::string StartAndPlay(bool agree) {
        GameSession session({.seed = 1, .dataDir = folder_.path});
        EXPECT_TRUE(session.ok()) << session.error();
        if (agree) GameSettings::SetUsageDataShared(true);
        EXPECT_TRUE(session.Start(
            {.headless = true, .uplinks = {collector::AnalyticsUplink::ForPlayer(&GameSettings::UsageDataShared)}}));
        for (int i = 0; i < 60; ++i) session.engine().Step();
        return eng::PlayerPrefs::GetString(collector::kInstallIdKey);
    }
    ba_test::ScratchFolder folder_{"ba-player-uplink"};
};

TEST_F(PlayerUplinkTest, NothingLeavesUntilThePlayerAgreesAndThenTheInstallHasOneId) {
    LoopbackCollector collector;
    AddressSet address(collector.address());
    const std::string before = StartAndPlay(false);
    EXPECT_EQ(collector.attempts(), 0) << "no consent asked for, none given";

    const std::string id = StartAndPlay(true);
    const auto events = Events(collector.Bodies());
    EXPECT_EQ(events.count("game_start"), 1u);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id, before) << "one id per install";
    ASSERT_FALSE(collector.Bodies().empty());
    const Json first = Json::parse(collector.Bodies().front());
    bool named = false;
    for (const Json& a : first["resourceLogs"][0]["resource"]["attributes"])
        if (a["key"] == "service.instance.id") named = a["value"]["stringValue"] == id;
    EXPECT_TRUE(named) << "the random install id is the only identifier";
}

}  // namespace
}  // namespace ba::test
