/*
 * Turns the JSON assets of the unit types into the list that the spawner indexes. LoadAll takes
 * the files one by one and passes each stat through Read, which leaves the default for an absent
 * key and refuses a value of the wrong kind. A file counts whole or not at all: one bad value
 * drops its unit type, and the types after it move up one index.
 */
#include "src/match/character_data.h"

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace ba {

namespace {

// Far beyond any mesh list, and far from overflowing modelIndex + team.
constexpr std::int64_t kMaxIndex = 1'000'000;

// True means usable, not present: a missing key passes with out untouched, and out is written only
// after every check has passed.
template <class V>
bool Read(const nlohmann::json& j, const char* key, V& out, const std::string& file) {
    auto it = j.find(key);
    if (it == j.end()) return true;  // the default stays
    if (!it->is_number()) {
        eng::Log::Error("CharacterData " + file + ": \"" + key + "\" is not a number");
        return false;
    }
    // The JSON library keeps whole numbers apart from fractions, so 2 passes while 2.5 and even
    // 2.0 are refused. -1 passes here and is turned down later by LoadAll's own range check.
    if constexpr (std::is_integral_v<V>) {
        // A fraction or a value beyond the integer's range would not convert soundly.
        const bool fits = it->is_number_unsigned()
                              ? it->template get<std::uint64_t>() <= static_cast<std::uint64_t>(kMaxIndex)
                              : it->is_number_integer() && it->template get<std::int64_t>() >= -kMaxIndex &&
                                    it->template get<std::int64_t>() <= kMaxIndex;
        if (!fits) {
            eng::Log::Error("CharacterData " + file + ": \"" + key + "\" must be an integer of at most " +
                            std::to_string(kMaxIndex) + " in size");
            return false;
        }
    }
    out = it->get<V>();
    return true;
}

}  // namespace

std::vector<CharacterData> CharacterData::LoadAll() {
    std::vector<CharacterData> all;
    for (const std::string& path : eng::Resources::List("CharacterData")) {
        auto loaded = eng::Resources::LoadJson(path);
        if (!loaded) continue;  // already logged with file, line and column
        const nlohmann::json& j = loaded.value;
        if (!j.is_object()) {
            eng::Log::Error("CharacterData " + path + ": expected an object");
            continue;
        }
        CharacterData d;
        d.name = path.substr(path.find_last_of('/') + 1);
        // The chain stops at the first bad key, so a file with several logs only one error.
        bool ok = Read(j, "modelIndex", d.modelIndex, path) && Read(j, "maxHealth", d.maxHealth, path) &&
                  Read(j, "fireRate", d.fireRate, path) && Read(j, "damage", d.damage, path) &&
                  Read(j, "attackDistance", d.attackDistance, path) && Read(j, "damageToBase", d.damageToBase, path);
        if (!ok) continue;
        if (d.maxHealth <= 0 || d.fireRate <= 0 || d.modelIndex < 0) {
            eng::Log::Error("CharacterData " + path + ": maxHealth and fireRate must be positive, modelIndex >= 0");
            continue;
        }
        all.push_back(std::move(d));
    }
    // An empty list is still returned; SpawnCharacter tests for it and turns spawning off.
    if (all.empty()) eng::Log::Error("CharacterData: no unit type found under \"CharacterData\"");
    return all;
}

}  // namespace ba
