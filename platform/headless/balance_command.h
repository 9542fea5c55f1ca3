#pragma once
// `buffarena balance`: the balance lab on every core. Checks its outputs and
// tuning folders before the first match (a tuning folder the game cannot
// start from is bad usage), plays every job of its shard through an
// executor (those a --resume report holds are taken from it), prints the
// tables on standard output (on the error stream when a report takes
// standard output), the speed on the error stream, and writes the reports.
// SIGINT or SIGTERM stops it: no new match starts, the running ones end, and
// the reports of what was done are written, marked partial.
// Exit codes: 0 done (draws included, which the tables report), 1 failed
// (an output that cannot be written, a match that could not be played, a
// report to resume from that belongs to another run), 2 bad usage, 128 +
// the signal's number when stopped (130, 143).
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/headless/balance_executor.h"
#include "platform/headless/balance_summary.h"
#include "platform/headless/lab_progress.h"

namespace ba {

// Draws the plot into file; false with the reason in problem when it was not
// written. The command line hands one in (the picture needs a renderer this
// layer lacks).
using LabPlotWriter =
    std::function<bool(const BalanceOptions&, const LabResults&, const std::string& file, std::string& problem)>;

// The executor the options ask for: serial for one worker, threads otherwise.
std::unique_ptr<LabExecutor> ExecutorFor(const BalanceOptions& options);

// Matches a job may play: 1, or a career's cap.
std::size_t JobWeight(const BalanceOptions& options, const LabJob& job);

// Plays the run (its shard's jobs, less those of options.resumeFile) and
// gathers it (no output); nothing is played and problem is set when a
// tuning folder cannot be used (returns 2) or the report to resume from
// does not belong to this run (returns 1). 0 when played, whole or stopped
// (results.partial).
int RunBalanceLab(const BalanceOptions& options, LabExecutor& executor, LabResults& results, LabProgress* progress,
                  std::string& problem);

int RunBalanceCommand(const BalanceOptions& options, std::ostream& out, std::ostream& err, const LabPlotWriter& plot,
                      LabExecutor* executor = nullptr);

// The tables (to tables) and the JSON, CSV and plot reports of gathered
// results, as a run writes them; 1 when one cannot be written.
int WriteLabOutputs(const BalanceOptions& options, const LabResults& results, std::ostream& out, std::ostream& tables,
                    std::ostream& err, const LabPlotWriter& plot);

}  // namespace ba
