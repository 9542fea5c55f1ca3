// `buffarena screenshot`: a picture of the game, headless. A fixed-step run
// in which the bot player plays as a player would, up to a game time or to
// the first frame where a named screen is fully shown.
#include <cmath>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>

#include "app/arg_parse.h"
#include "app/command.h"
#include "platform/headless/game_boot.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/render/camera.h"
#include "platform/headless/bot_player.h"
#include "platform/headless/screen_probe.h"
#include "platform/sdl/screenshot.h"
#include "src/match/level_manager.h"
#include "src/progression/ui_login_screen.h"

namespace app {
namespace {

constexpr const char* kUsage =
    "usage: buffarena screenshot --seed S (--at SECONDS | --screen NAME) --out FILE.png\n"
    "                            [--size WxH] [--rank R]\n"
    "Plays headless at a fixed step, the bot player pressing the screens' buttons,\n"
    "dragging and tapping as a player would, and writes a PNG of one frame.\n"
    "  --seed S        random seed (a whole number)\n"
    "  --at SECONDS    the frame at that game time\n"
    "  --screen NAME   the first frame where NAME is fully shown:\n"
    "                  login, matchmaking, match, gameover or debugger\n"
    "  --out FILE.png  where to write the picture\n"
    "  --size WxH      picture size in pixels (default 1080x1920)\n"
    "  --rank R        a profile of rank R (0 to 5)\n";

constexpr float kGiveUpSeconds = 900;  // game time after which a screen counts as never shown

// A data folder of this run alone, so that no player's profile is touched.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("buffarena-shot-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

int RunScreenshotCommand(const Args& args, std::ostream& out, std::ostream& err) {
    double seed = -1, at = -1, rank = -1;
    ba::Screen screen = ba::Screen::None;
    std::string file;
    int width = 1080, height = 1920;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        }
        if (i + 1 >= args.size()) {
            err << "screenshot: " << (a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument \"" + a + "\"")
                << "\n" << kUsage;
            return 2;
        }
        const std::string& v = args[++i];
        bool ok = true;
        if (a == "--seed") ok = ParseNumber(v, seed) && seed >= 0 && seed == std::floor(seed) && seed < 1.8e19;
        else if (a == "--at") ok = ParseNumber(v, at) && at >= 0 && at <= kGiveUpSeconds;
        else if (a == "--screen") ok = ba::ParseScreen(v, screen);
        else if (a == "--out") file = v;
        else if (a == "--size") ok = ParseSize(v, width, height);
        else if (a == "--rank") ok = ParseNumber(v, rank) && rank >= 0 && rank <= 5 && rank == std::floor(rank);
        else {
            err << "screenshot: unknown option \"" << a << "\"\n" << kUsage;
            return 2;
        }
        if (!ok) {
            err << "screenshot: bad value \"" << v << "\" for " << a << "\n" << kUsage;
            return 2;
        }
    }
    if (seed < 0 || file.empty() || (at < 0) == (screen == ba::Screen::None)) {
        err << "screenshot: give --seed, --out and exactly one of --at and --screen\n" << kUsage;
        return 2;
    }

    ScratchFolder folder;
    eng::DataFolder::Set(folder.path());
    eng::Engine engine;
    eng::Random::Seed(static_cast<std::uint64_t>(seed));
    eng::ScriptedInputSource input;
    input.SetScreen(width, height);
    eng::Input::Attach(engine, &input);
    eng::Camera::SetScreenSize(width, height);
    ba::UILoginScreen::FirstMatch = false;  // a fresh launch of the game: the login screen comes first
    int code = 1;
    {
        ba::GameBoot boot;
        if (boot.Start(engine, {.rank = static_cast<int>(rank), .headless = true})) {
            ba::BotPlayer bot(input, ba::BotPlayer::Mode::Bot);
            bool askedForDebugger = false;
            bool shown = false;
            while (eng::Time::time() < kGiveUpSeconds) {
                if (screen == ba::Screen::None ? eng::Time::time() + 1e-4 >= at : ba::ScreenShown(screen)) {
                    shown = true;
                    break;
                }
                // The debugger is opened the desktop way once the match runs.
                if (screen == ba::Screen::Debugger && !askedForDebugger && ba::MatchRunning()) {
                    input.TapKey(eng::KeyCode::F1);
                    askedForDebugger = true;
                }
                const ba::LevelManager* before = ba::LevelManager::INS.get();
                // Before the login screen there is nothing to play: the bot
                // waits for it like a player instead of tapping it away.
                if (screen != ba::Screen::Login) bot.BeforeFrame();
                engine.Step();
                if (ba::LevelManager::INS.get() != before) bot.Reset();  // the arena was reloaded
            }
            std::string error;
            if (!shown) {
                err << "screenshot: the screen was never fully shown within " << kGiveUpSeconds << " s of game time\n";
            } else if (!ba::sdl::SaveFramePng(file, width, height, &error)) {
                err << "screenshot: " << error << "\n";
            } else {
                out << "wrote " << file << " (" << width << "x" << height << ", game time " << eng::Time::time()
                    << " s)\n";
                code = 0;
            }
        }
    }
    eng::Input::Detach();
    return code;
}

}  // namespace app
