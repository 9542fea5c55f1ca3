#pragma once
// Carrying out what the command line asked for. Each returns the process's
// exit code: 0 done, 1 failed (bad usage was refused by the parser already).
#include <iosfwd>
#include <string>

#include "app/invocation.h"

namespace CLI {
class App;
}

namespace app {

// Sets the data folder and runs the command. root is the parser's tree, for
// the completion scripts and the manual page.
int RunInvocation(const Invocation& invocation, const CLI::App& root, std::ostream& out, std::ostream& err);

// The game in a window, or one headless match where no display can be reached.
int RunGame(const GameOptions& options, std::ostream& out, std::ostream& err);
// dataDir empty: a scratch folder of this run.
int RunScreenshotCommand(const ScreenshotOptions& options, const std::string& dataDir, std::ostream& err);
int RunJoypadDemoCommand(const JoypadDemoCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
