#pragma once
// The two sides of a match. Where a side crosses the end-of-match interface
// (GameOver, OnGameOver, the game-over screen) it travels as a plain int.
#include <cstdint>

namespace ba {

enum class Team : std::int32_t { allies = 0, enemies = 1 };

inline constexpr int ToInt(Team t) { return static_cast<int>(t); }
inline constexpr Team OtherTeam(Team t) { return t == Team::allies ? Team::enemies : Team::allies; }
inline constexpr const char* TeamName(Team t) { return t == Team::allies ? "allies" : "enemies"; }

}  // namespace ba
