/*
 * Reads the rank table from its JSON resource and answers per-rank questions from it. Load accepts
 * the file as a whole or returns the defaults, so a half-read table never reaches the match. The
 * lookups check the rank against the table's length, so they also work on an empty table.
 */
#include "src/match/player_rank_progression.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "src/profile/player_stats.h"

namespace ba {

int RoundHalfToEven(float value) {
    // A table with huge or infinite entries must not turn into an undefined
    // conversion: such requirements saturate (and NaN counts as 0).
    if (std::isnan(value)) return 0;
    // nearbyint follows the current rounding mode, which by default sends halves to the even
    // neighbour.
    const double r = std::nearbyint(static_cast<double>(value));
    // The limits are compared as double, which holds them exactly, before the cast, which is
    // undefined outside the int range.
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

namespace {

// A missing key counts as success and leaves out untouched. On failure out may be partly filled,
// so the caller must discard it.
bool ReadFloats(const nlohmann::json& j, const char* key, std::vector<float>& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array()) return false;
    out.clear();
    for (const auto& v : *it) {
        if (!v.is_number()) return false;
        out.push_back(v.get<float>());
    }
    return true;
}

}  // namespace

PlayerRankProgression PlayerRankProgression::Load() {
    PlayerRankProgression p;
    auto loaded = eng::Resources::LoadJson("RankProgress");
    if (!loaded) return p;  // logged by the reader
    const nlohmann::json& j = loaded.value;
    PlayerRankProgression read;
    bool ok = j.is_object() && ReadFloats(j, "progressionByRank", read.progressionByRank) &&
              ReadFloats(j, "newCharacterSpawnProb", read.newCharacterSpawnProb);
    if (ok && j.contains("rankNames")) {
        const nlohmann::json& names = j["rankNames"];
        ok = names.is_array() && std::all_of(names.begin(), names.end(), [](const auto& n) { return n.is_string(); });
        if (ok)
            for (const auto& n : names) read.rankNames.push_back(n.get<std::string>());
    }
    // The types are checked first because json's value() throws when a present key has the wrong
    // type; absent keys keep the defaults.
    if (ok && j.contains("victoryBaseValue")) ok = j["victoryBaseValue"].is_number_integer();
    if (ok && j.contains("defeatBaseValue")) ok = j["defeatBaseValue"].is_number_integer();
    if (!ok) {
        eng::Log::Error("RankProgress: expected arrays of numbers, an array of rank names and integer base values");
        return p;
    }
    read.victoryBaseValue = j.value("victoryBaseValue", read.victoryBaseValue);
    read.defeatBaseValue = j.value("defeatBaseValue", read.defeatBaseValue);
    return read;
}

// From rank 2 on, the previous rank's multiplier scales the base too, unless it is 0. With a
// victory worth 10 and multipliers 1, 1.5, 2, the base is 20: rank 0 needs 20, rank 1 needs 30,
// rank 2 needs 1.5 * 20 * 2 = 60, and rank 3 gives -1.
int PlayerRankProgression::XPForNextLevel(int rank) const {
    const auto& P = progressionByRank;
    if (rank < 0 || rank >= static_cast<int>(P.size())) return -1;
    float base = 2.0f * static_cast<float>(victoryBaseValue);
    if (rank >= 2) {
        float c = P[static_cast<std::size_t>(rank - 1)] * base;
        if (c != 0.0f) base = c;
    }
    return RoundHalfToEven(base * P[static_cast<std::size_t>(rank)]);
}

std::string PlayerRankProgression::RankName(int rank) const {
    if (rank >= 0 && rank < static_cast<int>(rankNames.size())) return rankNames[static_cast<std::size_t>(rank)];
    return RankDisplayName(rank);
}

float PlayerRankProgression::SpawnProbability(int rank) const {
    if (rank < 0 || rank >= static_cast<int>(newCharacterSpawnProb.size())) return 0.0f;
    return newCharacterSpawnProb[static_cast<std::size_t>(rank)];
}

}  // namespace ba
