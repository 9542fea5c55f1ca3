#pragma once
// What a replay checks of a match: a digest of every pooled unit of both
// sides, mixed in after each frame, and the match's winner.
#include <cstdint>
#include <string>

namespace ba {

class LevelManager;

inline constexpr std::uint64_t kDigestBasis = 0xcbf29ce484222325ull;  // FNV-1a's offset basis

void MixUnits(std::uint64_t& digest, const LevelManager& lm);
// "allies", "enemies" or "none" (called off).
std::string WinnerName(const LevelManager& lm);

}  // namespace ba
