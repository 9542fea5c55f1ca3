#pragma once
// The command line's subcommands. Each returns the process exit code:
// 0 done, 1 failed, 2 bad usage.
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

using Args = std::vector<std::string>;

struct Command {
    const char* name;
    const char* summary;
    int (*run)(const Args& args, std::ostream& out, std::ostream& err);
};

// The folder given by the global --data-dir option, empty when none was.
std::string& GlobalDataDir();

// Every subcommand, in the order --help lists them.
const std::vector<Command>& Commands();

int RunJoypadDemoCommand(const Args& args, std::ostream& out, std::ostream& err);
int RunScreenshotCommand(const Args& args, std::ostream& out, std::ostream& err);

// What `buffarena` with no subcommand does.
int RunDefault(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace app
