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

int RunReplayCheck(const ReplayCheckOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ba
