#pragma once
// `buffarena console`: runs developer-console command lines headless and
// prints every row they produced, one per line, as "<kind>: <text>" with the
// row's rich-text tags kept (a line break inside a row is written as "\n").
//
// The command line's parser fills the options. Exit codes: 0 every line ran,
// 1 some line produced an error row.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace ba {

struct ConsoleCommandOptions {
    std::vector<std::string> lines;  // the command lines, run in order
};

int RunConsoleCommand(const ConsoleCommandOptions& options, std::ostream& out);

// The same, with prepare called once the headless engine exists and before
// the first line runs (to build scenes, so that "ggv" reaches the game's
// types and their current values). Rows it logs are not printed. When it
// returns false (having said why), no line runs and the exit code is 1.
int RunConsoleCommand(const ConsoleCommandOptions& options, std::ostream& out, const std::function<bool()>& prepare);

}  // namespace ba
