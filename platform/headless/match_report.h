#pragma once
// One played match as sim's and the balance lab's reports write it: the same
// JSON keys and CSV columns, so that a script reads either.
#include <ostream>

#include <nlohmann/json.hpp>

#include "platform/headless/sim.h"

namespace ba {

// winner, duration (s, 3 decimals), spawned, lost, nukes (per side), rankAfter, xpAfter.
nlohmann::ordered_json MatchResultJson(const MatchResult& r);

// The CSV columns of MatchResultCsv, in its order.
inline constexpr const char* kMatchResultCsvHeader =
    "winner,duration,spawned_allies,spawned_enemies,lost_allies,lost_enemies,nukes_allies,nukes_enemies,rank_after,"
    "xp_after";
void MatchResultCsv(std::ostream& csv, const MatchResult& r);  // the fields, no line end

}  // namespace ba
