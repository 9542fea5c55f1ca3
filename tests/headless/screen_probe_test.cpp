#include "platform/headless/screen_probe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/render/camera.h"
#include "platform/headless/bot_player.h"
#include "platform/headless/game_boot.h"
#include "src/match/level_manager.h"
#include "src/progression/ui_login_screen.h"

namespace ba::test {
namespace {

TEST(ScreenProbe, NamesReadBackAsTheirScreens) {
    for (Screen s : {Screen::Login, Screen::Matchmaking, Screen::Match, Screen::GameOver, Screen::Debugger}) {
        Screen back = Screen::None;
        ASSERT_TRUE(ParseScreen(ScreenName(s), back)) << ScreenName(s);
        EXPECT_EQ(back, s);
    }
    Screen untouched = Screen::Match;
    EXPECT_FALSE(ParseScreen("none", untouched));
    EXPECT_FALSE(ParseScreen("Login", untouched));
    EXPECT_EQ(untouched, Screen::Match);
    EXPECT_STREQ(ScreenName(Screen::None), "none");
}

// A fresh profile's first run, played by the bot: the screens a player sees
// come one after the other, each once, and nothing else is reported shown.
TEST(ScreenProbe, AFirstRunShowsLoginMatchmakingMatchAndGameOverInTurn) {
    const auto dir = std::filesystem::temp_directory_path() / ("ba-probe-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    eng::Resources::SetRoot(std::filesystem::path(BA_SOURCE_DIR) / "assets");
    eng::DataFolder::Set(dir);
    std::vector<Screen> seen;
    {
        eng::Engine engine;
        eng::Random::Seed(5);
        eng::ScriptedInputSource input;
        input.SetScreen(360, 640);
        eng::Input::Attach(engine, &input);
        eng::Camera::SetScreenSize(360, 640);
        UILoginScreen::FirstMatch = false;
        GameBoot boot;
        ASSERT_TRUE(boot.Start(engine, {.headless = true}));
        BotPlayer bot(input, BotPlayer::Mode::Bot);
        for (int frame = 0; frame < 30 * 900; ++frame) {
            const Screen s = ShownScreen();
            if (s != Screen::None && (seen.empty() || seen.back() != s)) seen.push_back(s);
            if (s == Screen::GameOver) break;
            // The bot taps the login screen away only once it was seen whole.
            if (!seen.empty()) bot.BeforeFrame();
            const LevelManager* before = LevelManager::INS.get();
            engine.Step();
            if (LevelManager::INS.get() != before) bot.Reset();
        }
        eng::Input::Detach();
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(seen, (std::vector<Screen>{Screen::Login, Screen::Matchmaking, Screen::Match, Screen::GameOver}));
}

}  // namespace
}  // namespace ba::test
