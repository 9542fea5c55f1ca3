#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/player_prefs.h"
#include "platform/boot/game_session.h"
#include "src/match/level_manager.h"
#include "src/profile/game_settings.h"
#include "src/progression/ui_login_screen.h"

namespace ba::test {
namespace {

int Vibrations(const std::filesystem::path& dir) {
    std::ifstream in(dir / "services.jsonl");
    int n = 0;
    // The comparison adds 1 for a matching line and 0 otherwise. The text must match exactly,
    // without a space after the colon. A missing log gives 0, as the first getline fails.
    for (std::string line; std::getline(in, line);) n += line.find("\"service\":\"vibration\"") != std::string::npos;
    return n;
}

// The vibration setting through the real start-up and services: a base hit
// (the shake of DeployNukeEffect) vibrates only while the player wants it,
// and a later run of the game remembers the choice.
TEST(SettingsFlowTest, VibrationFollowsTheStoredSettingAcrossRuns) {
    const auto dir = std::filesystem::temp_directory_path() / ("ba-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    for (const bool secondRun : {false, true}) {
        GameSession session({.seed = 1, .dataDir = dir, .assetsDir = std::filesystem::path(BA_SOURCE_DIR) / "assets"});
        UILoginScreen::FirstMatch = false;
        ASSERT_TRUE(session.Start({.headless = true})) << session.error();
        session.engine().Step();
        const int before = Vibrations(dir);
        LevelManager::INS->DeployNukeEffect();
        if (!secondRun) {
            EXPECT_EQ(Vibrations(dir), before + 1) << "on by default";
            GameSettings::SetHapticsOn(false);
            LevelManager::INS->DeployNukeEffect();
            EXPECT_EQ(Vibrations(dir), before + 1);
        } else {
            EXPECT_FALSE(GameSettings::HapticsOn());
            EXPECT_EQ(Vibrations(dir), before) << "still off in the next run";
        }
        eng::PlayerPrefs::Close();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ba::test
