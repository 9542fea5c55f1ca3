#pragma once
// A run's options and its replay's description of them, in one place: the
// replay of a run (its outcome and touches left to the caller), and the run
// a replay plays again (false with the reason for a control of no name;
// the resources, the caller's).
#include <string>

#include "platform/headless/sim.h"
#include "platform/replay/replay_file.h"

namespace ba {

ReplayFile ReplayOfRun(const SimOptions& run);
bool RunOfReplay(const ReplayFile& replay, SimOptions& run, std::string& error);

}  // namespace ba
