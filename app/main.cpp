// buffarena: the game in a window, and the tools for designers and QA.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/command.h"
#include "engine/core/data_folder.h"
#include "engine/core/resources.h"
#include "platform/sdl/pref_folder.h"

namespace {

void PrintUsage(std::ostream& out) {
    out << "usage: buffarena [--data-dir DIR] [COMMAND] [ARGS...]\n\n"
           "With no command, opens the game in a window (on a machine without a\n"
           "display it plays one headless match instead).\n\ncommands:\n";
    for (const app::Command& c : app::Commands()) {
        std::string name = c.name;
        name.resize(14, ' ');
        out << "  " << name << c.summary << "\n";
    }
    out << "\nEvery command takes --help. Exit codes: 0 done, 1 failed, 2 bad usage.\n";
}

}  // namespace

int main(int argc, char** argv) {
    app::Args args(argv + 1, argv + argc);
    eng::Resources::SetExecutablePath(argv[0]);  // finds assets/ beside an installed binary
    // Options that come before the command apply to every command.
    while (!args.empty() && args.front().rfind("--", 0) == 0) {
        const std::string opt = args.front();
        if (opt == "--help" || opt == "-h") {
            PrintUsage(std::cout);
            return 0;
        }
        if (opt == "--version") {
            std::cout << "buffarena 0.1.0\n";
            return 0;
        }
        if (opt == "--data-dir") {
            if (args.size() < 2) {
                std::cerr << "buffarena: --data-dir needs a folder\n";
                return 2;
            }
            eng::DataFolder::Set(args[1]);
            app::GlobalDataDir() = args[1];
            args.erase(args.begin(), args.begin() + 2);
            continue;
        }
        break;  // options of the default command
    }
    // SDL makes the per-user folder when asked for it: only ask when no other
    // folder was named.
    const char* envFolder = std::getenv("BUFFARENA_DATA_DIR");
    if (app::GlobalDataDir().empty() && !(envFolder && *envFolder)) ba::sdl::UsePrefPathAsDataFolder();
    if (args.empty() || args.front().rfind("--", 0) == 0) return app::RunDefault(args, std::cout, std::cerr);
    for (const app::Command& c : app::Commands()) {
        if (args.front() == c.name) {
            app::Args rest(args.begin() + 1, args.end());
            return c.run(rest, std::cout, std::cerr);
        }
    }
    std::cerr << "buffarena: unknown command \"" << args.front() << "\"\n\n";
    PrintUsage(std::cerr);
    return 2;
}
