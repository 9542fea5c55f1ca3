#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "platform/boot/game_session.h"
#include "src/match/level_manager.h"
#include "tests/common/log_capture.h"
#include "tests/common/scratch_folders.h"

namespace ba::test {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(BA_SOURCE_DIR) / "assets";

// A session without a data folder plays in a scratch folder of its own,
// which is gone, lock and all, when the session goes.
TEST(GameSessionTest, AScratchFolderLivesAsLongAsTheSession) {
    std::filesystem::path folder;
    {
        GameSession session({.seed = 3, .scratchPrefix = "ba-session-scratch", .assetsDir = kAssets});
        ASSERT_TRUE(session.ok()) << session.error();
        folder = session.dataFolder();
        EXPECT_EQ(eng::DataFolder::Path(), folder);
        EXPECT_EQ(folder.filename().string().rfind("ba-session-scratch-", 0), 0u) << folder;
        ASSERT_TRUE(session.Start({.headless = true})) << session.error();
        session.engine().Step();
        EXPECT_TRUE(std::filesystem::exists(folder / "buffarena.lock"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// The seed given is the seed drawn from, and the log tells how to play the
// session again; without one, two sessions draw two seeds.
TEST(GameSessionTest, TheSeedIsTheOneGivenOrAFreshOneAndIsLogged) {
    ba_test::LogCapture messages(eng::LogType::Log);
    {
        GameSession session({.seed = 987654321, .assetsDir = kAssets});
        EXPECT_EQ(session.seed(), 987654321u);
        EXPECT_EQ(eng::Random::CurrentSeed(), 987654321u);
    }
    std::vector<std::string> seeds;
    for (const std::string& line : messages.lines)
        if (line.rfind("Session seed:", 0) == 0) seeds.push_back(line);
    EXPECT_EQ(seeds, std::vector<std::string>{"Session seed: 987654321 (--seed 987654321 plays this session again)"});
    std::uint64_t first = 0;
    {
        GameSession a({.assetsDir = kAssets});
        first = a.seed();
    }
    GameSession b({.assetsDir = kAssets});
    EXPECT_NE(b.seed(), first);
}

// A tool must be its folder's one writer; the game plays on without saving.
TEST(GameSessionTest, AFolderInUseFailsAToolAndLetsTheGamePlayWithoutSaving) {
    ba_test::ScratchFolder folder("ba-session-held");
    ba_test::ForeignLock other(folder.path, "31337");
    ASSERT_TRUE(other.held());
    {
        GameSession tool({.seed = 1, .dataDir = folder.path, .requireLock = true, .assetsDir = kAssets});
        EXPECT_FALSE(tool.ok());
        EXPECT_NE(tool.error().find("31337"), std::string::npos) << tool.error();
        EXPECT_FALSE(tool.Start({.headless = true}));
        EXPECT_FALSE(LevelManager::INS);
    }
    GameSession game({.seed = 1, .dataDir = folder.path, .assetsDir = kAssets});
    ASSERT_TRUE(game.ok()) << game.error();
    ASSERT_TRUE(game.Start({.headless = true})) << game.error();
    EXPECT_TRUE(game.boot().savesOff());
}

TEST(GameSessionTest, AnUnknownArenaIsAnErrorThatNamesIt) {
    GameSession session({.seed = 1, .assetsDir = kAssets, .arena = "units-7"});
    EXPECT_FALSE(session.ok());
    EXPECT_NE(session.error().find("units-7"), std::string::npos) << session.error();
    EXPECT_FALSE(session.StartScenes());
}

// A headless session's screen is the game area of the window it is given:
// the input model and the camera read the same size, already while the
// scenes are built (a buff area takes its drag speed from the screen's
// shape then).
TEST(GameSessionTest, TheScreenIsTheGameAreaOfTheWindowForInputAndCamera) {
    struct Case {
        int width, height, areaWidth, areaHeight;
    };
    for (const Case& c : {Case{1080, 1920, 1080, 1920}, Case{360, 640, 360, 640}, Case{1600, 1000, 750, 1000}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        GameSession session({.seed = 1, .assetsDir = kAssets, .width = c.width, .height = c.height});
        const auto expectScreen = [&c](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(eng::Screen::width(), c.areaWidth);
            EXPECT_EQ(eng::Screen::height(), c.areaHeight);
            EXPECT_EQ(eng::Screen::windowWidth(), c.width);
            EXPECT_EQ(eng::Camera::screenWidth(), c.areaWidth);
            EXPECT_EQ(eng::Camera::screenHeight(), c.areaHeight);
        };
        expectScreen("before the first frame");
        ASSERT_TRUE(session.StartScenes()) << session.error();
        session.engine().Step();
        expectScreen("after a frame");
    }
}

}  // namespace
}  // namespace ba::test
