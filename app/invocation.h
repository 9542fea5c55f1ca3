#pragma once
// What one run of buffarena was asked to do: the command and its options,
// filled by the command line's parser and carried out by RunInvocation.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/balance_lab.h"
#include "platform/headless/balance_merge.h"
#include "platform/headless/replay_command.h"
#include "platform/headless/sim.h"
#include "platform/sdl/window.h"
#include "src/console/console_cli.h"
#include "src/joypad/joypad_demo.h"
#include "src/saver/save_cli.h"

namespace app {

enum class Command {
    Game,
    Sim,
    Balance,
    BalanceMerge,
    Replay,
    Screenshot,
    Save,
    Console,
    JoypadDemo,
    Completion,
    ManPage
};

struct GameOptions {
    ba::sdl::WindowOptions window;
    std::optional<std::uint64_t> seed;  // none: the engine's default seed
    std::string arena = "standard";     // one of ba::ArenaNames()
    bool dev = false;                   // the developer overlay on in any build
};

struct ScreenshotOptions {
    std::uint64_t seed = 1;
    double at = -1;      // game seconds; used when screen is empty
    std::string screen;  // login, matchmaking, match, gameover, debugger or console
    std::string out;     // a .png file
    int width = 1080;
    int height = 1920;
    int rank = -1;                   // -1: the profile's own
    std::string arena = "standard";  // one of ba::ArenaNames()
    // With the console screen: lines typed in first, the search, collapsing.
    std::vector<std::string> lines;
    std::string search;
    bool collapse = false;
};

struct JoypadDemoCommandOptions {
    ba::JoypadDemoOptions scripted;
    bool window = false;  // an interactive window instead of the scripted run
};

struct Invocation {
    Command command = Command::Game;
    // --data-dir, else BUFFARENA_DATA_DIR; empty: the per-user folder (sim
    // and screenshot: a fresh folder of their own).
    std::string dataDir;
    GameOptions game;
    ba::SimOptions sim;
    ba::BalanceOptions balance;
    ba::MergeOptions balanceMerge;
    ba::ReplayCheckOptions replay;
    bool replayCheck = false;  // replay --check (else: in a window)
    ScreenshotOptions screenshot;
    ba::SaveCommandOptions save;
    ba::ConsoleCommandOptions console;
    JoypadDemoCommandOptions joypad;
    std::string shell;  // completion: bash or zsh
};

}  // namespace app
