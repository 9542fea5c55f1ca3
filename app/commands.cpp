#include "app/commands.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <ostream>
#include <vector>

#include "app/balance_plot.h"
#include "app/completion.h"
#include "app/man_page.h"
#include "app/profile_access.h"
#include "app/replay_viewer.h"
#include "app/terminal_prompt.h"
#include "engine/core/resources.h"
#include "platform/boot/game_commands.h"
#include "platform/boot/game_session.h"
#include "platform/headless/balance_command.h"
#include "platform/sdl/pref_folder.h"

namespace app {

namespace {

// The assets a command plays with, checked before it makes any folder: a
// file that nests too deep or is too large is refused here, by name, rather
// than met by a reader on the way.
int CheckAssets(const Invocation& inv, std::ostream& err) {
    std::vector<std::filesystem::path> folders{eng::Resources::RootBeforeEngine()};
    if (inv.command == Command::Balance) {
        if (!inv.balance.assetsDir.empty()) folders.emplace_back(inv.balance.assetsDir);
        if (!inv.balance.compareDir.empty()) folders.emplace_back(inv.balance.compareDir);
    }
    for (const auto& folder : folders)
        if (const std::string problem = eng::Resources::OverLimitJson(folder); !problem.empty()) {
            err << "buffarena: refused " << problem << "\n";
            return 2;
        }
    return 0;
}

}  // namespace

int RunInvocation(const Invocation& inv, const CLI::App& root, std::ostream& out, std::ostream& err) {
    const bool playsAssets = inv.command == Command::Game || inv.command == Command::Sim ||
                             inv.command == Command::Balance || inv.command == Command::Screenshot ||
                             inv.command == Command::Console;
    if (playsAssets)
        if (const int code = CheckAssets(inv, err); code != 0) return code;
    // sim and screenshot play in a folder of their own unless given one; the
    // rest read and keep the player's data.
    // Every engine of the process reads its data folder from BUFFARENA_DATA_DIR.
    const bool ownFolder = inv.command == Command::Sim || inv.command == Command::Balance ||
                           inv.command == Command::BalanceMerge || inv.command == Command::Replay ||
                           inv.command == Command::Screenshot;
    if (!inv.dataDir.empty()) ::setenv("BUFFARENA_DATA_DIR", inv.dataDir.c_str(), 1);
    else if (!ownFolder) ba::sdl::UsePrefPathAsDataFolder();

    switch (inv.command) {
        case Command::Game: return RunGame(inv.game, out, err);
        case Command::Sim: {
            ba::SimOptions sim = inv.sim;
            sim.progressBar = ::isatty(2) != 0;  // a bar only for a person watching
            return ba::RunSimCommand(sim, out, err);
        }
        case Command::Balance: {
            ba::BalanceOptions balance = inv.balance;
            balance.progressBar = ::isatty(2) != 0;
            return ba::RunBalanceCommand(balance, out, err, WriteBalancePlot);
        }
        case Command::BalanceMerge: return ba::RunBalanceMerge(inv.balanceMerge, out, err, WriteBalancePlot);
        case Command::Replay:
            return inv.replayCheck ? ba::RunReplayCheck(inv.replay, out, err) : RunReplayWindow(inv.replay, out, err);
        case Command::Screenshot: return RunScreenshotCommand(inv.screenshot, inv.dataDir, err);
        case Command::Save: return ba::RunSaveCommand(inv.save, out, err);
        case Command::Console: {
            // Without --exec the lines come from the terminal prompt, or
            // from standard input when there is no terminal.
            std::unique_ptr<ba::ConsoleLineSource> lines;
            if (inv.console.lines.empty()) {
                lines = OpenTerminalPrompt();
                if (!lines) lines = std::make_unique<ba::StreamLines>(std::cin);
            }
            // The lines run against the loaded arena, so that "ggv" and the
            // actions reach the game's live components. Lines of --exec or
            // of standard input only look at the player's profile, which is
            // read and never changed; a person at the prompt works with it as
            // the game does (the history is kept, clearsave deletes).
            const bool person = lines && lines->interactive();
            return ba::RunConsoleCommand(
                inv.console, out, err,
                [&err, person] {
                    if (!person && !OpenProfileReadOnly("console", err)) return false;
                    ba::LoadGameScenes();
                    ba::AddGameCommands();
                    return true;
                },
                lines.get());
        }
        case Command::JoypadDemo: return RunJoypadDemoCommand(inv.joypad, out, err);
        case Command::Completion: out << (inv.shell == "zsh" ? ZshCompletion(root) : BashCompletion(root)); return 0;
        case Command::ManPage: out << ManPage(root); return 0;
    }
    return 1;
}

}  // namespace app
