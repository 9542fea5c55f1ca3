#include <algorithm>
#include <iostream>
#include <memory>
#include <ostream>

#include "app/command.h"
#include "app/terminal_prompt.h"
#include "engine/core/scene.h"
#include "src/console/console_cli.h"
#include "src/joypad/joypad_demo.h"
#include "platform/headless/game_commands.h"
#include "platform/headless/sim.h"
#include "src/saver/save_cli.h"
#include "src/scenes/scenes.h"

namespace app {
namespace {

// Console lines run against the loaded arena, so that "ggv" and the actions
// reach the game's live components.
// Without --exec the lines come from the terminal prompt, or from standard
// input when there is no terminal.
int RunConsole(const Args& args, std::ostream& out, std::ostream& err) {
    ba::ConsoleCommandOptions options;
    if (auto done = ba::ParseConsoleArgs(args, options, out, err)) return *done;
    std::unique_ptr<ba::ConsoleLineSource> lines;
    if (options.lines.empty()) {
        lines = OpenTerminalPrompt();
        if (!lines) lines = std::make_unique<ba::StreamLines>(std::cin);
    }
    return ba::RunConsoleCommand(options, out, err, [] {
        ba::RegisterGameScenes();
        eng::SceneManager::LoadSceneNow(0);
        ba::AddGameCommands();
    }, lines.get());
}

// sim plays in a fresh folder of its own unless told which: the global
// --data-dir counts as telling it.
int RunSim(const Args& args, std::ostream& out, std::ostream& err) {
    Args withFolder = args;
    const bool own = std::find(args.begin(), args.end(), "--data-dir") != args.end();
    if (!own && !GlobalDataDir().empty()) {
        withFolder.push_back("--data-dir");
        withFolder.push_back(GlobalDataDir());
    }
    return ba::RunSimCommand(withFolder, out, err);
}

}  // namespace

std::string& GlobalDataDir() {
    static std::string folder;
    return folder;
}

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"sim", "play matches headless, bot player against the AI", &RunSim},
        {"screenshot", "render a frame of the game headless to a PNG", &RunScreenshotCommand},
        {"save", "inspect or craft a save file (dump as JSON)", &ba::RunSaveCommand},
        {"console", "run developer-console command lines headless", &RunConsole},
        {"joypad-demo", "two joysticks and a button driven by touches, mouse and keys", &RunJoypadDemoCommand},
    };
    return commands;
}

}  // namespace app
