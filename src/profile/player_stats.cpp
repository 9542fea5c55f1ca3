/*
 * Caches the player's profile in memory in front of SaveManager. A getter answers from its member
 * once that differs from the "not loaded" marker; otherwise it reads the store, or saves and
 * returns a default if the key is absent. Setters replace the member and save in the same call.
 * Experience is the one value whose stored and cached amounts can differ.
 */
#include "src/profile/player_stats.h"

#include <cstdio>

#include "engine/core/random.h"
#include "src/profile/stored_keys.h"
#include "src/saver/save_manager.h"

namespace ba {

namespace {
constexpr const char* kRankNames[] = {"UNRANKED", "BRONZE", "SILVER", "GOLD", "PLATINUM", "DIAMOND"};
}

std::string RankDisplayName(std::int32_t rank) {
    // The bound protects the table, so a further rank needs both a name there and a new limit
    // here: 5 gives "DIAMOND", 6 gives "6".
    if (rank >= 0 && rank <= static_cast<std::int32_t>(PlayerRanks::Diamond)) return kRankNames[rank];
    return std::to_string(rank);
}

std::int32_t PlayerStats::LoadInt(std::int32_t& cache, const char* key) {
    // Since -1 means unloaded, a stored -1 would be read again at each call.
    if (cache != -1) return cache;
    if (SaveManager::HasKey(key)) {
        cache = SaveManager::LoadInt(key);
    } else {
        cache = 0;
        SaveManager::Save(key, std::int32_t{0});
    }
    return cache;
}

std::int32_t PlayerStats::CurrentRank() { return LoadInt(_CurrentRank, StoredKeys::CurrentRank); }
std::int32_t PlayerStats::GamesWon() { return LoadInt(_GamesWon, StoredKeys::GamesWon); }
std::int32_t PlayerStats::GamesPlayed() { return LoadInt(_GamesPlayed, StoredKeys::GamesPlayed); }

void PlayerStats::SetCurrentRank(std::int32_t value) {
    _CurrentRank = value;
    SaveManager::Save(StoredKeys::CurrentRank, value);
}
void PlayerStats::SetGamesWon(std::int32_t value) {
    _GamesWon = value;
    SaveManager::Save(StoredKeys::GamesWon, value);
}
void PlayerStats::SetGamesPlayed(std::int32_t value) {
    _GamesPlayed = value;
    SaveManager::Save(StoredKeys::GamesPlayed, value);
}

const std::string& PlayerStats::PlayerName() {
    if (!_PlayerName.empty()) return _PlayerName;
    if (SaveManager::HasKey(StoredKeys::Username)) {
        // A stored empty name stays empty, so the next read asks the store again.
        _PlayerName = SaveManager::LoadString(StoredKeys::Username);
        return _PlayerName;
    }
    // The draw's upper bound is exclusive: AnonPlayer#0000 .. AnonPlayer#9998.
    char buffer[32];
    // Padding keeps four digits, so a draw of 42 gives AnonPlayer#0042; saving it keeps the name
    // across runs.
    std::snprintf(buffer, sizeof buffer, "AnonPlayer#%04d", eng::Random::Range(0, 9999));
    _PlayerName = buffer;
    SaveManager::Save(StoredKeys::Username, _PlayerName);
    return _PlayerName;
}

void PlayerStats::SetPlayerName(std::string value) {
    _PlayerName = std::move(value);
    SaveManager::Save(StoredKeys::Username, _PlayerName);
}

float PlayerStats::XP() {
    if (_XP != -1.0f) return _XP;
    if (SaveManager::HasKey(StoredKeys::PlayerXP)) {
        _XP = SaveManager::LoadFloat(StoredKeys::PlayerXP);
    } else {
        _XP = 0.0f;
        SaveManager::Save(StoredKeys::PlayerXP, 0.0f);
    }
    return _XP;
}

void PlayerStats::SetXP(float value) {
    _XP = value;
    // The threshold must be set before this call. With 100 as threshold, 99 is stored as 99, while
    // 100 is stored as 0 and XP() still returns 100.
    SaveManager::Save(StoredKeys::PlayerXP, value < XPForNextLevel_ ? value : 0.0f);
}

}  // namespace ba
