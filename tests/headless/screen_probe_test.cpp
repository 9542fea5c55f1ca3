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
// come one after the other, each once, and nothing else is reported shown;
// each screen's control is where a finger can reach it.
TEST(ScreenProbe, AFirstRunShowsLoginMatchmakingMatchAndGameOverInTurn) {
    const auto dir = std::filesystem::temp_directory_path() / ("ba-probe-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::vector<Screen> seen;
    bool playOnLogin = false, areaInMatch = false, restartAfterGameOver = false, playInMatch = false;
    int afterGameOver = 0;
    {
        eng::Engine engine;
        eng::Resources::SetRoot(std::filesystem::path(BA_SOURCE_DIR) / "assets");
        eng::DataFolder::Set(dir);
        eng::Random::Seed(5);
        eng::ScriptedInputSource input;
        input.SetScreen(360, 640);
        eng::Input::Attach(engine, &input);
        eng::Camera::SetScreenSize(360, 640);
        GameBoot boot;
        ASSERT_TRUE(boot.Start(engine, {.headless = true}));
        BotPlayer bot(input, BotPlayer::Mode::Bot);
        for (int frame = 0; frame < 30 * 900 && afterGameOver < 30 * 5; ++frame) {
            const Screen s = ShownScreen();
            if (s != Screen::None && (seen.empty() || seen.back() != s)) seen.push_back(s);
            eng::Vec2 at;
            if (s == Screen::Login && TargetOnScreen(Target::Play, at))
                playOnLogin = at.y < 320;  // the start button sits in the lower half
            if (s == Screen::Match) {
                areaInMatch = areaInMatch || TargetOnScreen(Target::BuffArea, at);
                playInMatch = playInMatch || TargetOnScreen(Target::Play, at);
            }
            if (!seen.empty() && seen.back() == Screen::GameOver) {
                ++afterGameOver;
                restartAfterGameOver = restartAfterGameOver || TargetOnScreen(Target::Restart, at);
            }
            // The bot taps the login screen away only once it was seen whole,
            // and leaves the game-over screen alone.
            if (!seen.empty() && seen.back() != Screen::GameOver) bot.BeforeFrame();
            const LevelManager* before = LevelManager::INS.get();
            engine.Step();
            if (LevelManager::INS.get() != before) bot.Reset();
        }
        eng::Input::Detach();
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(seen, (std::vector<Screen>{Screen::Login, Screen::Matchmaking, Screen::Match, Screen::GameOver}));
    EXPECT_TRUE(playOnLogin);
    EXPECT_TRUE(areaInMatch);
    EXPECT_FALSE(playInMatch);
    EXPECT_TRUE(restartAfterGameOver);
}

}  // namespace
}  // namespace ba::test
