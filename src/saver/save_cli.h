#pragma once
// The "save" subcommand: reads and crafts save files for QA and player
// support. args are the words after "save" (a leading "save" is skipped).
//   save dump [FILE] [--file PATH] [--data-dir DIR]
//   save write JSON-FILE [FILE] [--file PATH] [--data-dir DIR]
// The pass phrase comes from the setting or BUFFARENA_SAVE_KEY, never from
// the command line. Exit codes: 0 done, 1 failed, 2 bad usage.
#include <ostream>
#include <string>
#include <vector>

namespace ba {

int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ba
