#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "platform/boot/game_boot.h"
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
FreshRun StartFresh(std::optional<std::uint64_t> seed, int n) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("ba-session-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    std::filesystem::remove_all(dir);
    FreshRun run;
    {
        eng::Engine engine;
        eng::DataFolder::Set(dir);
        eng::Resources::SetRoot(std::filesystem::path(BA_SOURCE_DIR) / "assets");
        UILoginScreen::FirstMatch = false;
        run.seed = SeedSession(seed);
        GameBoot boot;
        EXPECT_TRUE(boot.Start(engine, {.headless = true}));
        if (LevelManager* lm = LevelManager::INS.get()) run.name = lm->Stats().PlayerName();
    }
    std::filesystem::remove_all(dir);
    return run;
}

TEST(SessionSeedTest, FreshRunsGetTheirOwnSeedAndName) {
    const FreshRun a = StartFresh(std::nullopt, 1), b = StartFresh(std::nullopt, 2), c = StartFresh(std::nullopt, 3);
    EXPECT_NE(a.seed, b.seed);
    EXPECT_NE(b.seed, c.seed);
    ASSERT_EQ(a.name.rfind("AnonPlayer#", 0), 0u) << a.name;
    // Names are drawn from 9999: three equal ones would take a one-in-a-hundred-million chance.
    EXPECT_FALSE(a.name == b.name && b.name == c.name) << a.name;
}

TEST(SessionSeedTest, AGivenSeedRepeatsTheSession) {
    const FreshRun a = StartFresh(4242, 1), b = StartFresh(4242, 2);
    EXPECT_EQ(a.seed, 4242u);
    EXPECT_EQ(a.name, b.name);
    EXPECT_FALSE(a.name.empty());
}

}  // namespace
}  // namespace ba::test
