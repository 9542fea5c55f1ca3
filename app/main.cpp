// buffarena: the game in a window, and the tools for designers and QA.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/commands.h"
#include "engine/core/log.h"

// Every engine of the process finds assets/ beside the installed binary by
// itself (through /proc/self/exe).
int main(int argc, char** argv) {
    // A line reaches a pipe as it is written (sim's lines, one per match),
    // not when a buffer fills or the program ends.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    app::CommandLine commandLine;
    int code = 0;
    if (const auto done = commandLine.Parse(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr))
        code = *done;
    else code = app::RunInvocation(commandLine.invocation(), commandLine.root(), std::cout, std::cerr);
    eng::Log::EchoRepeats();  // one line per cause that came again, with its count
    // Data that did not reach standard output (a full disk, a closed pipe) is a failed run.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "buffarena: cannot write to standard output\n";
        return 1;
    }
    return code;
}
