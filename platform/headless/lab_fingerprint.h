#pragma once
// What a balance lab result was played with, beyond its options: the build
// (version, commit, build type) and a hash of each tuning folder's files.
// Results of different fingerprints describe different games and are never
// merged, resumed from or compared as if they were one run.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/headless/balance_lab.h"
#include "platform/replay/tuning_hash.h"

namespace ba {

// {"version", "commit", "buildType", "tuning": {"A": hash, "B": hash or null}}.
nlohmann::ordered_json LabFingerprint(const BalanceOptions& options);

// The first difference between two fingerprints ("commit abc vs def"), or
// empty when they are the same.
std::string FingerprintDifference(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b);

}  // namespace ba
