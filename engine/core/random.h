#pragma once
// The one seedable random generator of the engine. Every draw of the game
// goes through it, so a seed makes a run repeatable. Each engine has its own
// (seeded with 1 when made); these calls use the current engine's.
#include <cstdint>

namespace eng::Random {

void Seed(std::uint64_t seed);
std::uint64_t CurrentSeed();
// A seed from the operating system's entropy (never the same twice in
// practice), for a session a player starts: pass it to Seed.
std::uint64_t EntropySeed();
// Integer in [min, max); returns min when max <= min.
int Range(int min, int max);
// Real in [min, max] (both ends included); with max < min, a real in
// [max, min] all the same (min + (max - min) * Value()).
float Range(float min, float max);
// Real in [0, 1].
float Value();

}  // namespace eng::Random
