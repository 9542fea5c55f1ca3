#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/canvas_group.h"
#include "platform/headless/bot_player.h"
#include "platform/headless/game_boot.h"
#include "platform/headless/screen_probe.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_matchmaker.h"

namespace ba::test {
namespace {

// `screenshot --screen match` used to catch the versus curtain still on the
// screen: the match is running a few frames before the curtain has gone.
TEST(ScreenProbeTest, TheMatchIsShownOnlyOnceTheVersusCurtainHasGone) {
    const auto dir = std::filesystem::temp_directory_path() / ("ba-probe-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        eng::Engine engine;
        eng::DataFolder::Set(dir);
        eng::Resources::SetRoot(std::filesystem::path(BA_SOURCE_DIR) / "assets");
        eng::Random::Seed(3);
        eng::ScriptedInputSource input;
        input.SetScreen(1080, 1920);
        eng::Input::Attach(engine, &input);
        UILoginScreen::FirstMatch = false;
        GameBoot boot;
        ASSERT_TRUE(boot.Start(engine, {.headless = true}));
        BotPlayer bot(input, BotPlayer::Mode::Bot);
        int runningFrames = 0, frames = 0;
        for (; frames < 30 * 60 && !ScreenShown(ShotScreen::Match); ++frames) {
            if (MatchRunning()) ++runningFrames;
            bot.BeforeFrame();
            engine.Step();
        }
        ASSERT_TRUE(ScreenShown(ShotScreen::Match));
        EXPECT_GT(runningFrames, 0) << "the curtain is still leaving when the match starts";
        auto* matchmaker = engine.FindObjectOfType<UIMatchmaker>();
        ASSERT_NE(matchmaker, nullptr);
        EXPECT_LE(matchmaker->canvasGroup->alpha(), 0.001f);
        eng::Input::Detach();
    }
    std::filesystem::remove_all(dir);
}

TEST(ScreenProbeTest, ScreenNamesAreParsed) {
    ShotScreen s = ShotScreen::None;
    EXPECT_TRUE(ParseShotScreen("gameover", s));
    EXPECT_EQ(s, ShotScreen::GameOver);
    EXPECT_TRUE(ParseShotScreen("console", s));
    EXPECT_EQ(s, ShotScreen::Console);
    EXPECT_FALSE(ParseShotScreen("lobby", s));
}

}  // namespace
}  // namespace ba::test
