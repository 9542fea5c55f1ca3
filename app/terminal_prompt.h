#pragma once
// The interactive prompt of `buffarena console` on a terminal: line editing,
// the console's history on Up and Down, Tab completion of command and type
// names (libedit). Where libedit is not built in (the web build), there is
// no prompt and the console reads standard input line by line instead.
#include <memory>

#include "src/console/console_cli.h"

namespace app {

// The prompt when standard input and output are a terminal and the prompt is
// built in; nullptr otherwise.
std::unique_ptr<ba::ConsoleLineSource> OpenTerminalPrompt();

}  // namespace app
