#pragma once
#include <string>

namespace ba {

// A hash of the tuning data under a resources folder (empty: the game's own
// resources): every .json file below it, by its path relative to the folder
// and its bytes, in path order. "fnv1a64:" and 16 hex digits; the reason in
// *error (and "") when the folder cannot be read.
std::string TuningHash(const std::string& dir, std::string* error = nullptr);

}  // namespace ba
