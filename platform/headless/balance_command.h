#pragma once
// `buffarena balance`: the balance lab on every core. Checks its outputs and
// tuning folders before the first match (a tuning folder the game cannot
// start from is bad usage), plays every job through an executor, prints the
// tables on standard output (on the error stream when a report takes
// standard output), the speed on the error stream, and writes the reports.
// Exit codes: 0 done (draws included, which the tables report), 1 failed
// (an output that cannot be written, a match that could not be played),
// 2 bad usage.
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/headless/balance_executor.h"
#include "platform/headless/balance_summary.h"

namespace ba {

// Draws the plot into file; the problem, or empty when it was written. The
// command line hands one in (the picture needs a renderer this layer lacks).
using LabPlotWriter = std::function<std::string(const BalanceOptions&, const LabResults&, const std::string& file)>;

// The executor the options ask for: serial for one worker, threads otherwise.
std::unique_ptr<LabExecutor> ExecutorFor(const BalanceOptions& options);

// Plays the run and gathers it (no output); nothing is played and *problem
// is set when a tuning folder cannot be used.
bool RunBalanceLab(const BalanceOptions& options, LabExecutor& executor, LabResults& results,
                   const LabExecutor::ProgressFn& progress, std::string* problem);

int RunBalanceCommand(const BalanceOptions& options, std::ostream& out, std::ostream& err,
                      const LabPlotWriter& plot, LabExecutor* executor = nullptr);

}  // namespace ba
