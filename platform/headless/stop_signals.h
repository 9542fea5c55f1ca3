#pragma once
// SIGINT and SIGTERM as a request to stop, for a long run that would rather
// finish what it is doing and keep it than die: while a StopSignals lives,
// the first SIGINT or SIGTERM only sets a flag, and a second one is handled
// as before it (a person who presses Ctrl-C twice means it); the previous
// handlers come back when it goes. One at a time per process.
#include <csignal>

namespace ba {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, or 0.
    static int Received();
    // The exit code for a run stopped by that signal: 128 + its number
    // (130 for SIGINT, 143 for SIGTERM).
    static int ExitCode(int signal) { return 128 + signal; }
    // As if the signal had come (tests; a caller's own reasons to stop).
    static void Raise(int signal);
};

}  // namespace ba
