/*
 * Folds unit state into a running FNV-1a hash and names the winner from the losing side. The order
 * of spawners and of their arrays is part of the digest, so runs compared must keep it.
 */
#include "platform/replay/match_digest.h"

#include <cstring>

#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"

namespace ba {

namespace {

// FNV-1a over the bytes of v.
template <class T>
void Mix(std::uint64_t& h, const T& v) {
    unsigned char bytes[sizeof(T)];
    // Raw bytes are hashed, so floats must match bit for bit: 0.0f and -0.0f mix differently.
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ull;
}

}  // namespace

void MixUnits(std::uint64_t& h, const LevelManager& lm) {
    for (const auto& spawner : lm.spawners) {
        if (!spawner) continue;
        for (const auto& ref : spawner->GetCharacterArray()) {
            const Character* u = ref.get();
            if (!u) continue;
            const bool active = u->gameObject().activeSelf();
            Mix(h, active);
            // A pooled unit not in play adds only its false flag, so its leftover health and
            // position cannot change the digest.
            if (!active) continue;
            Mix(h, u->IsDead());
            Mix(h, u->currentHealth);
            const eng::Vec3 p = u->transform().position();
            Mix(h, p.x);
            Mix(h, p.z);
        }
    }
}

std::string WinnerName(const LevelManager& lm) {
    return lm.losingTeam == 1 ? "allies" : (lm.losingTeam == 0 ? "enemies" : "none");
}

}  // namespace ba
