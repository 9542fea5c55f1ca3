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
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "platform/headless/bot_player.h"
#include "platform/sdl/screenshot.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "src/console/console.h"
#include "src/console/debugger_controller.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/progression/ui_game_over.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_matchmaker.h"
#include "src/progression/ui_manager.h"

namespace app {
namespace {

constexpr const char* kUsage =
    "usage: buffarena screenshot --seed S (--at SECONDS | --screen NAME) --out FILE.png\n"
    "                            [--size WxH] [--rank R]\n"
    "                            [--exec LINE ...] [--search TEXT] [--collapse]\n"
    "Plays headless at a fixed step, the bot player pressing the screens' buttons,\n"
    "dragging and tapping as a player would, and writes a PNG of one frame.\n"
    "  --seed S        random seed (a whole number)\n"
    "  --at SECONDS    the frame at that game time\n"
    "  --screen NAME   the first frame where NAME is fully shown:\n"
    "                  login, matchmaking, match, gameover, debugger or console\n"
    "  --out FILE.png  where to write the picture\n"
    "  --size WxH      picture size in pixels (default 1080x1920)\n"
    "  --rank R        a profile of rank R (0 to 5)\n"
    "  --exec LINE     with --screen console: a command line typed in first (repeatable)\n"
    "  --search TEXT   with --screen console: typed into the console's search\n"
    "  --collapse      with --screen console: identical consecutive rows collapsed\n";

constexpr float kGiveUpSeconds = 900;  // game time after which a screen counts as never shown

enum class Screen { None, Login, Matchmaking, Match, GameOver, Debugger, Console };

bool ParseScreen(const std::string& s, Screen& out) {
    static const std::pair<const char*, Screen> names[] = {{"login", Screen::Login},
                                                           {"matchmaking", Screen::Matchmaking},
                                                           {"match", Screen::Match},
                                                           {"gameover", Screen::GameOver},
                                                           {"debugger", Screen::Debugger},
                                                           {"console", Screen::Console}};
    for (const auto& [name, screen] : names)
        if (s == name) {
            out = screen;
            return true;
        }
    return false;
}

bool FullyShown(const eng::Ref<eng::CanvasGroup>& group) {
    const eng::CanvasGroup* g = group.get();
    return g && g->gameObject().activeInHierarchy() && g->alpha() >= 0.999f;
}

// The HUD's cover (faded in and out around scene changes) hides nothing.
bool Uncovered() {
    ba::UIManager* ui = ba::UIManager::INS.get();
    return !ui || !ui->obscurerCanvas || !ui->obscurerCanvas->gameObject().activeInHierarchy() ||
           ui->obscurerCanvas->alpha() <= 0.001f;
}

bool MatchRunning() {
    ba::LevelManager* lm = ba::LevelManager::INS.get();
    return lm && !lm->gameOver && !lm->spawners.empty() && lm->spawners[0] && lm->spawners[0]->canSpawn;
}

bool ScreenShown(Screen screen) {
    switch (screen) {
        case Screen::Login: {
            auto* login = eng::Engine::Current().FindObjectOfType<ba::UILoginScreen>();
            // Shown once its name field and start button have slid into place.
            auto inPlace = [](const eng::Ref<eng::RectTransform>& r, float y) {
                return !r || std::abs(r->anchoredPosition().y - y) < 0.5f;
            };
            return login && FullyShown(login->canvasGroup) && Uncovered() && inPlace(login->usernameRect, -515.0f) &&
                   inPlace(login->startGameRect, 285.0f);
        }
        case Screen::Matchmaking: {
            auto* matchmaker = eng::Engine::Current().FindObjectOfType<ba::UIMatchmaker>();
            auto* login = eng::Engine::Current().FindObjectOfType<ba::UILoginScreen>();
            const bool loginGone = !login || !login->canvasGroup || login->canvasGroup->alpha() <= 0.001f;
            return matchmaker && FullyShown(matchmaker->canvasGroup) && loginGone && Uncovered();
        }
        case Screen::Match: {
            return MatchRunning() && Uncovered();
        }
        case Screen::GameOver: {
            auto* over = eng::Engine::Current().FindObjectOfType<ba::UIGameOver>();
            return over && (FullyShown(over->victoryCanvas) || FullyShown(over->defeatCanvas)) && Uncovered();
        }
        case Screen::Debugger:
        case Screen::Console: {
            ba::MorloDebugger* d = ba::MorloDebugger::instance.get();
            return d && d->showing && d->container && std::abs(d->container->anchoredPosition().y) < 0.5f &&
                   (screen == Screen::Debugger || d->currentWindow == 0);
        }
        case Screen::None: return false;
    }
    return false;
}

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

// The console window the way a developer leaves it: the lines typed, the
// search typed, collapsing switched on with its button.
void PrepareConsole(ba::MorloDebugger& d, const std::vector<std::string>& lines, const std::string& search, bool collapse) {
    d.SetActiveWindow(0);
    ba::Console* console = d.console.get();
    if (!console) return;
    for (const std::string& line : lines) console->SubmitLine(line);
    if (collapse) {
        std::vector<eng::Button*> buttons;
        d.gameObject().GetComponentsInChildren(buttons, false);
        for (eng::Button* b : buttons)
            if (b->gameObject().name() == "Collapse") b->onClick.Raise();
    }
    if (console->searchField) console->searchField->SetText(search);
    else console->SetSearch(search);
}

}  // namespace

int RunScreenshotCommand(const Args& args, std::ostream& out, std::ostream& err) {
    double seed = -1, at = -1, rank = -1;
    Screen screen = Screen::None;
    std::string file;
    int width = 1080, height = 1920;
    std::vector<std::string> lines;
    std::string search;
    bool collapse = false, consoleOptions = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        }
        if (a == "--collapse") {
            collapse = consoleOptions = true;
            continue;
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
        else if (a == "--screen") ok = ParseScreen(v, screen);
        else if (a == "--out") file = v;
        else if (a == "--size") ok = ParseSize(v, width, height);
        else if (a == "--rank") ok = ParseNumber(v, rank) && rank >= 0 && rank <= 5 && rank == std::floor(rank);
        else if (a == "--exec") lines.push_back(v), consoleOptions = true;
        else if (a == "--search") search = v, consoleOptions = true;
        else {
            err << "screenshot: unknown option \"" << a << "\"\n" << kUsage;
            return 2;
        }
        if (!ok) {
            err << "screenshot: bad value \"" << v << "\" for " << a << "\n" << kUsage;
            return 2;
        }
    }
    if (seed < 0 || file.empty() || (at < 0) == (screen == Screen::None)) {
        err << "screenshot: give --seed, --out and exactly one of --at and --screen\n" << kUsage;
        return 2;
    }
    if (consoleOptions && screen != Screen::Console) {
        err << "screenshot: --exec, --search and --collapse go with --screen console\n" << kUsage;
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
        // A picture of the overlay is asked for by name: it opens in any build.
        const bool overlay = screen == Screen::Debugger || screen == Screen::Console;
        if (boot.Start(engine, {.rank = static_cast<int>(rank), .headless = true, .developerOverlay = overlay})) {
            ba::BotPlayer bot(input, ba::BotPlayer::Mode::Bot);
            bool askedForDebugger = false, consoleReady = false;
            bool shown = false;
            while (eng::Time::time() < kGiveUpSeconds) {
                if (screen == Screen::None ? eng::Time::time() + 1e-4 >= at
                                           : ScreenShown(screen) && (screen != Screen::Console || consoleReady)) {
                    shown = true;
                    break;
                }
                // The debugger is opened the desktop way once the match runs.
                if (overlay && !askedForDebugger && MatchRunning()) {
                    input.TapKey(eng::KeyCode::F1);
                    askedForDebugger = true;
                }
                if (screen == Screen::Console && !consoleReady && askedForDebugger && ba::MorloDebugger::instance &&
                    ba::MorloDebugger::instance->showing) {
                    PrepareConsole(*ba::MorloDebugger::instance, lines, search, collapse);
                    consoleReady = true;
                }
                const ba::LevelManager* before = ba::LevelManager::INS.get();
                // Before the login screen there is nothing to play: the bot
                // waits for it like a player instead of tapping it away.
                if (screen != Screen::Login) bot.BeforeFrame();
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
