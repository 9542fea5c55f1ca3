#pragma once
// `buffarena console`: runs developer-console command lines headless and
// prints every row they produced, one per line, as "<kind>: <text>" with the
// row's rich-text tags kept (a line break inside a row is written as "\n").
//
// args are the arguments after the subcommand word (a leading "console" is
// skipped too). Exit codes: 0 every line ran, 1 some line produced an error
// row, 2 bad usage.
#include <iosfwd>
#include <string>
#include <vector>

namespace ba {

int RunConsoleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ba
