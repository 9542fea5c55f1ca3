#pragma once
// The rank progression table, the data asset at resource path "RankProgress".
#include <string>
#include <vector>

namespace ba {

struct PlayerRankProgression {
    std::vector<float> progressionByRank;      // multipliers of the experience requirement, by rank
    std::vector<float> newCharacterSpawnProb;  // chance of the second unit type, by the player's rank
    int victoryBaseValue = 10;                 // experience of one victory
    int defeatBaseValue = 0;                   // kept in the asset; a defeat earns nothing
    std::vector<std::string> rankNames;        // what the player reads for each rank, by rank

    // The table at "RankProgress"; on a missing or bad file logs an error and
    // returns an empty table (no rank-ups, no second unit type).
    static PlayerRankProgression Load();

    // Experience needed to leave rank r, rounded half to even; -1 when the
    // table has no entry for r (or r - 1 from rank 2 on): no rank-up then.
    int XPForNextLevel(int rank) const;
    // newCharacterSpawnProb[rank], or 0 outside the table.
    float SpawnProbability(int rank) const;
    // The top of the table: a victory there raises no rank (no requirement).
    bool IsTopRank(int rank) const { return rank >= 0 && XPForNextLevel(rank) < 0; }
    // rankNames[rank]; outside it the profile's name (the enumeration's name
    // in upper case, or the number).
    std::string RankName(int rank) const;
};

// Nearest integer, halves to the even neighbour (12.5 -> 12, 13.5 -> 14).
int RoundHalfToEven(float value);

}  // namespace ba
