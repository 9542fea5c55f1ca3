#pragma once
// `buffarena balance merge FILE...`: the JSON reports of a run's shards put
// back together into the tables and reports that one unsharded run of the
// same options gives, byte for byte. It refuses reports of different runs
// (fingerprint or options), a shard given twice, a missing shard, a partial
// one and a shard that lacks some of its matches, naming them.
// Exit codes: 0 merged, 1 the reports cannot be merged or an output cannot
// be written.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/headless/balance_command.h"

namespace ba {

struct MergeOptions {
    std::vector<std::string> files;
    std::string jsonFile, csvFile, plotFile;  // empty: none; "-": standard output (JSON, CSV)
};

// The shards' results as one run; false with the reason when they do not make one.
bool MergeShards(const std::vector<std::string>& files, BalanceOptions& options, LabResults& results,
                 std::string& problem);

int RunBalanceMerge(const MergeOptions& options, std::ostream& out, std::ostream& err, const LabPlotWriter& plot);

}  // namespace ba
