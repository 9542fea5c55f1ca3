#pragma once
// What a balance lab result was played with, beyond its options: the build
// (version, commit, build type) and a hash of each tuning folder's files.
// Results of different fingerprints describe different games and are never
// merged, resumed from or compared as if they were one run.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/headless/balance_lab.h"

namespace ba {

// A hash of the tuning data under a resources folder (empty: the game's own
// resources): every .json file below it, by its path relative to the folder
// and its bytes, in path order. "fnv1a64:" and 16 hex digits; the reason in
// *error (and "") when the folder cannot be read.
std::string TuningHash(const std::string& dir, std::string* error = nullptr);

// {"version", "commit", "buildType", "tuning": {"A": hash, "B": hash or null}}.
nlohmann::ordered_json LabFingerprint(const BalanceOptions& options);

// The first difference between two fingerprints ("commit abc vs def"), or
// empty when they are the same.
std::string FingerprintDifference(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b);

}  // namespace ba
