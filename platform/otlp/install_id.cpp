/*
 * Makes a random id when none is stored, stores it, and returns the stored one from then on.
 */
#include "platform/otlp/install_id.h"

#include <random>

#include "engine/io/player_prefs.h"

namespace ba::collector {

std::string NewInstallId() {
    std::random_device entropy;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 8; ++i) {
        // Only the low 16 bits of a word are used, lowest nibble first: 0x1234abcd adds "dcba",
        // and eight words give 32 digits.
        const unsigned word = entropy();
        for (int nibble = 0; nibble < 4; ++nibble) id += kHex[(word >> (4 * nibble)) & 0xf];
    }
    return id;
}

std::string StoredInstallId() {
    std::string id = eng::PlayerPrefs::GetString(kInstallIdKey);
    if (id.empty()) {
        id = NewInstallId();
        eng::PlayerPrefs::SetString(kInstallIdKey, id);
    }
    return id;
}

}  // namespace ba::collector
