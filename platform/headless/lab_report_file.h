#pragma once
// A balance lab JSON report read back: the options and fingerprint of its
// run, which shard it is, and the outcome of every job it holds, placed by
// the job's position in PlanJobs. Lengths are written in whole milliseconds
// and every other value exactly, so the outcomes are the ones played.
#include <cstddef>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/headless/balance_lab.h"

namespace ba {

struct LabReportFile {
    std::string file;
    BalanceOptions options;                           // what names the run's jobs (no outputs, one worker)
    nlohmann::ordered_json fingerprint, optionsJson;  // in the file's key order
    int shardIndex = 0, shardCount = 1;
    bool partial = false;
    std::map<std::size_t, JobOutcome> played;  // by place in PlanJobs(options)
};

// Reads a report; false with the reason in error (naming the file) when
// it cannot be read or is not a lab report, or holds a match its own
// options do not plan.
bool ReadLabReport(const std::string& file, LabReportFile& report, std::string& error);

// Whether two reports belong to one run: the same fingerprint and options
// (the tuning folders may sit at other paths: their hashes are in the
// fingerprint). The first difference, or empty.
std::string RunDifference(const LabReportFile& a, const LabReportFile& b);

// A job as people name it: "cell A BRONZE bot match 5", "career B idle 2".
std::string JobName(const LabJob& job);

}  // namespace ba
