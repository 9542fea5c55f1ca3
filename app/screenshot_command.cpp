// `buffarena screenshot`: a picture of the game, headless. A fixed-step run
// in which the bot player plays as a player would, up to a game time or to
// the first frame where a named screen is fully shown.

#include <ostream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/profile_access.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input_source.h"
#include "engine/io/output_file.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "platform/boot/game_session.h"
#include "platform/boot/screen_probe.h"
#include "platform/headless/bot_player.h"
#include "platform/sdl/screenshot.h"
#include "src/console/console.h"
#include "src/console/debugger_controller.h"
#include "src/match/level_manager.h"
#include "src/progression/ui_login_screen.h"

namespace app {
namespace {

constexpr float kGiveUpSeconds = 900;  // game time after which a screen counts as never shown

// The console window the way a developer leaves it: the lines typed, the
// search typed, collapsing switched on with its button.
void PrepareConsole(ba::MorloDebugger& d, const ScreenshotOptions& o) {
    d.SetActiveWindow(0);
    ba::Console* console = d.console.get();
    if (!console) return;
    for (const std::string& line : o.lines) console->SubmitLine(line);
    if (o.collapse) {
        std::vector<eng::Button*> buttons;
        d.gameObject().GetComponentsInChildren(buttons, false);
        for (eng::Button* b : buttons)
            if (b->gameObject().name() == "Collapse") b->onClick.Raise();
    }
    if (console->searchField) console->searchField->SetText(o.search);
    else console->SetSearch(o.search);
}

}  // namespace

int RunScreenshotCommand(const ScreenshotOptions& o, const std::string& dataDir, std::ostream& err) {
    if (std::string problem; !eng::OutputFile::CheckWritable(o.out, problem)) {
        err << "screenshot: " << problem << "\n";
        return 1;
    }
    ba::ShotScreen screen = ba::ShotScreen::None;
    if (!o.screen.empty()) ba::ParseShotScreen(o.screen, screen);  // the parser has checked the name
    const int width = o.width, height = o.height;
    const std::string& file = o.out;
    // A fresh launch of the game: the login screen comes first. A named
    // profile is pictured as it is and never changed; without one the run
    // has a scratch folder of its own. A picture wider than portrait shows
    // the game in a portrait column, as a window does.
    ba::GameSession session({.seed = o.seed,
                             .dataDir = dataDir,
                             .scratchPrefix = "buffarena-shot",
                             .arena = o.arena,
                             .width = width,
                             .height = height});
    if (!session.ok()) {
        err << "screenshot: " << session.error() << "\n";
        return 1;
    }
    if (!dataDir.empty() && !OpenProfileReadOnly("screenshot", err)) return 1;
    eng::Engine& engine = session.engine();
    eng::ScriptedInputSource& input = session.input();
    int code = 1;
    {
        // A picture of the overlay is asked for by name: it opens in any build.
        const bool overlay = screen == ba::ShotScreen::Debugger || screen == ba::ShotScreen::Console;
        if (session.Start({.rank = o.rank, .headless = true, .developerOverlay = overlay})) {
            ba::BotPlayer bot(input, ba::PlayerPolicy::Bot);
            bool askedForDebugger = false, consoleReady = false;
            bool shown = false;
            while (eng::Time::time() < kGiveUpSeconds) {
                if (screen == ba::ShotScreen::None
                        ? eng::Time::time() + 1e-4 >= o.at
                        : ba::ScreenShown(screen) && (screen != ba::ShotScreen::Console || consoleReady)) {
                    shown = true;
                    break;
                }
                // The debugger is opened the desktop way once the match runs.
                if (overlay && !askedForDebugger && ba::MatchRunning()) {
                    input.TapKey(eng::KeyCode::F1);
                    askedForDebugger = true;
                }
                if (screen == ba::ShotScreen::Console && !consoleReady && askedForDebugger &&
                    ba::MorloDebugger::instance && ba::MorloDebugger::instance->showing) {
                    PrepareConsole(*ba::MorloDebugger::instance, o);
                    consoleReady = true;
                }
                const ba::LevelManager* before = ba::LevelManager::INS.get();
                // Before the login screen there is nothing to play: the bot
                // waits for it like a player instead of tapping it away.
                if (screen != ba::ShotScreen::Login) bot.BeforeFrame();
                engine.Step();
                if (ba::LevelManager::INS.get() != before) bot.Reset();  // the arena was reloaded
            }
            std::string error;
            if (!shown) {
                err << "screenshot: the screen was never fully shown within " << kGiveUpSeconds << " s of game time\n";
            } else if (!ba::sdl::SaveFramePng(file, width, height, error)) {
                err << "screenshot: " << error << "\n";
            } else {
                err << "wrote " << file << " (" << width << "x" << height << ", game time " << eng::Time::time()
                    << " s)\n";
                code = 0;
            }
        }
    }
    return code;
}

}  // namespace app
