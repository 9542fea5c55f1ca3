// `buffarena screenshot`: a picture of the game, headless. A fixed-step run
// in which the bot player plays as a player would, up to a game time or to
// the first frame where a named screen is fully shown.
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/commands.h"
#include "platform/headless/game_boot.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/io/output_file.h"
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

constexpr float kGiveUpSeconds = 900;  // game time after which a screen counts as never shown

enum class Screen { None, Login, Matchmaking, Match, GameOver, Debugger, Console };

// The parser has checked the name already.
Screen ScreenNamed(const std::string& s) {
    static const std::pair<const char*, Screen> names[] = {{"login", Screen::Login},
                                                           {"matchmaking", Screen::Matchmaking},
                                                           {"match", Screen::Match},
                                                           {"gameover", Screen::GameOver},
                                                           {"debugger", Screen::Debugger},
                                                           {"console", Screen::Console}};
    for (const auto& [name, screen] : names)
        if (s == name) return screen;
    return Screen::None;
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

// A data folder of this run alone, so that no player's profile is touched
// unless one was named.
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

int RunScreenshotCommand(const ScreenshotOptions& o, const std::string& dataDir, std::ostream& err) {
    if (const std::string problem = eng::OutputFile::CheckWritable(o.out); !problem.empty()) {
        err << "screenshot: " << problem << "\n";
        return 1;
    }
    const Screen screen = ScreenNamed(o.screen);
    const int width = o.width, height = o.height;
    const std::string& file = o.out;
    std::optional<ScratchFolder> scratch;
    if (dataDir.empty()) scratch.emplace();
    eng::Engine engine;  // a fresh launch of the game: the login screen comes first
    eng::DataFolder::Set(dataDir.empty() ? scratch->path() : std::filesystem::path(dataDir));
    eng::Random::Seed(o.seed);
    eng::ScriptedInputSource input;
    input.SetScreen(width, height);
    eng::Input::Attach(engine, &input);
    eng::Camera::SetScreenSize(width, height);
    int code = 1;
    {
        ba::GameBoot boot;
        // A picture of the overlay is asked for by name: it opens in any build.
        const bool overlay = screen == Screen::Debugger || screen == Screen::Console;
        if (boot.Start(engine, {.rank = o.rank, .headless = true, .developerOverlay = overlay})) {
            ba::BotPlayer bot(input, ba::BotPlayer::Mode::Bot);
            bool askedForDebugger = false, consoleReady = false;
            bool shown = false;
            while (eng::Time::time() < kGiveUpSeconds) {
                if (screen == Screen::None ? eng::Time::time() + 1e-4 >= o.at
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
                    PrepareConsole(*ba::MorloDebugger::instance, o);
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
                err << "wrote " << file << " (" << width << "x" << height << ", game time " << eng::Time::time()
                    << " s)\n";
                code = 0;
            }
        }
    }
    eng::Input::Detach();
    return code;
}

}  // namespace app
