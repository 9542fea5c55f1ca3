#include "engine/core/random.h"

#include <chrono>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/engine_state.h"

namespace eng {
namespace {
// xoshiro128** seeded through splitmix64: small, fast, and the same on every platform.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint32_t Rotl(std::uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }
std::uint32_t Next() {
    std::uint32_t* s = Engine::Current().state().random.s;
    std::uint32_t r = Rotl(s[1] * 5, 7) * 9, t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return r;
}
}  // namespace

void SeedRandom(RandomState& state, std::uint64_t seed) {
    state.seed = seed;
    std::uint64_t x = seed;
    for (int i = 0; i < 4; i += 2) {
        std::uint64_t v = SplitMix(x);
        state.s[i] = static_cast<std::uint32_t>(v);
        state.s[i + 1] = static_cast<std::uint32_t>(v >> 32);
    }
}

namespace Random {

void Seed(std::uint64_t seed) { SeedRandom(Engine::Current().state().random, seed); }

std::uint64_t CurrentSeed() { return Engine::Current().state().random.seed; }

std::uint64_t EntropySeed() {
    std::random_device device;
    std::uint64_t x = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    // A random_device without real entropy repeats its sequence: the clock tells runs apart then.
    x ^= static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return SplitMix(x);
}

int Range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift maps a 32-bit draw onto the span without modulo bias worth noting.
    std::uint64_t r = (static_cast<std::uint64_t>(Next()) * span) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(r));
}

float Value() { return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1); }

float Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace Random
}  // namespace eng
