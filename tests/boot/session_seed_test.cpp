#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/boot/game_session.h"
#include "src/match/level_manager.h"
#include "src/progression/ui_login_screen.h"

namespace ba::test {
namespace {

struct FreshRun {
    std::uint64_t seed;
    std::string name;
};

// A fresh install started the way a window run starts it: the player's
// generated name is the first draw of the session.
FreshRun StartFresh(std::optional<std::uint64_t> seed) {
    FreshRun run;
    GameSession session({.seed = seed, .assetsDir = std::filesystem::path(BA_SOURCE_DIR) / "assets"});
    UILoginScreen::FirstMatch = false;
    run.seed = session.seed();
    EXPECT_TRUE(session.Start({.headless = true})) << session.error();
    if (LevelManager* lm = LevelManager::INS.get()) run.name = lm->Stats().PlayerName();
    return run;
}

TEST(SessionSeedTest, FreshRunsGetTheirOwnSeedAndName) {
    const FreshRun a = StartFresh(std::nullopt), b = StartFresh(std::nullopt), c = StartFresh(std::nullopt);
    EXPECT_NE(a.seed, b.seed);
    EXPECT_NE(b.seed, c.seed);
    ASSERT_EQ(a.name.rfind("AnonPlayer#", 0), 0u) << a.name;
    // Names are drawn from 9999: three equal ones would take a one-in-a-hundred-million chance.
    EXPECT_FALSE(a.name == b.name && b.name == c.name) << a.name;
}

TEST(SessionSeedTest, AGivenSeedRepeatsTheSession) {
    const FreshRun a = StartFresh(4242), b = StartFresh(4242);
    EXPECT_EQ(a.seed, 4242u);
    EXPECT_EQ(a.name, b.name);
    EXPECT_FALSE(a.name.empty());
}

}  // namespace
}  // namespace ba::test
