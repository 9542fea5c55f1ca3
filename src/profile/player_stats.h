#pragma once
// The player's profile and the rank names.
//
// PlayerStats persists rank, name, victories, games played and experience
// through SaveManager (empty tag). Each persisted value loads lazily on its
// first read; a missing key is never an error: its default is written then.
// Setters cache and save at once. The four Old*/XPForNextLevel values live in
// memory only: the match controller fills them at a victory for the
// game-over screen.
//
// One profile lives from the creation of the match controller to the next
// load of the arena scene; the next one re-reads everything from the store.
#include <cstdint>
#include <string>
#include <utility>

namespace ba {

// A rank travels as a plain 32-bit integer and indexes every rank table
// directly. Nothing caps it at Diamond.
enum class PlayerRanks : std::int32_t {
    Unranked = 0,
    Bronze = 1,
    Silver = 2,
    Gold = 3,
    Platinum = 4,
    Diamond = 5,
};

// The text shown for a rank: the enumeration name in upper case ("GOLD"), or
// the decimal number for a value outside the enumeration.
std::string RankDisplayName(std::int32_t rank);

// The opponent as the matchmaking screen generates it (a value, copied).
struct AIStats {
    std::string name;
    std::int32_t rank = 0;

    AIStats() = default;
    AIStats(std::string name_, std::int32_t rank_) : name(std::move(name_)), rank(rank_) {}
};

class PlayerStats {
public:
    // Persisted: lazy load on read, save on set.
    std::int32_t CurrentRank();
    void SetCurrentRank(std::int32_t value);
    // A stored empty name reads as empty every time (and consults the store again).
    const std::string& PlayerName();
    void SetPlayerName(std::string value);
    std::int32_t GamesWon();
    void SetGamesWon(std::int32_t value);
    std::int32_t GamesPlayed();
    void SetGamesPlayed(std::int32_t value);
    // The setter keeps the full amount in memory but stores 0 once the value
    // reaches XPForNextLevel, so experience never carries past a rank-up
    // (and stores 0 while XPForNextLevel is still 0).
    float XP();
    void SetXP(float value);

    // In memory only.
    std::int32_t OldRank() const { return OldRank_; }
    void SetOldRank(std::int32_t v) { OldRank_ = v; }
    float OldXP() const { return OldXP_; }
    void SetOldXP(float v) { OldXP_ = v; }
    float OldBaseLevel() const { return OldBaseLevel_; }
    void SetOldBaseLevel(float v) { OldBaseLevel_ = v; }
    float XPForNextLevel() const { return XPForNextLevel_; }
    void SetXPForNextLevel(float v) { XPForNextLevel_ = v; }

private:
    std::int32_t LoadInt(std::int32_t& cache, const char* key);

    std::int32_t _CurrentRank = -1;  // -1: not loaded yet
    std::string _PlayerName;         // empty: not loaded yet
    std::int32_t _GamesWon = -1;
    std::int32_t _GamesPlayed = -1;
    float _XP = -1.0f;
    std::int32_t OldRank_ = 0;
    float OldXP_ = 0;
    float OldBaseLevel_ = 0;
    float XPForNextLevel_ = 0;
};

}  // namespace ba
