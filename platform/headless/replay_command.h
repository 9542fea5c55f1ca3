#pragma once
// `buffarena replay FILE --check`: plays a replay headless, the recorded
// input in place of the player, and compares the match's outcome (winner,
// length, frames, a digest of every unit's state after every frame) with
// what the file recorded. Exit codes: 0 the same, 1 another outcome or a
// replay of other tuning data than the resources in use, 2 a file that is
// not a replay (or is damaged).
#include <iosfwd>
#include <string>

namespace ba {

struct ReplayCheckOptions {
    std::string file;
    std::string assetsDir;  // the tuning to play it with; empty: the game's own
};

// What both the check and the window do first: the file read, its tuning
// compared with the one in use, and the run it plays again (sim points at
// replay). False with the reason and the exit code it calls for; a replay
// of another commit is noted on `notes` and played.
bool PrepareReplayRun(const ReplayCheckOptions& options, struct ReplayFile& replay, struct SimOptions& sim,
                      std::string& error, int& exitCode, std::ostream& notes);

int RunReplayCheck(const ReplayCheckOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ba
