#include "src/match/character_data.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace ba {

namespace {

template <class V>
bool Read(const nlohmann::json& j, const char* key, V& out, const std::string& file) {
    auto it = j.find(key);
    if (it == j.end()) return true;  // the default stays
    if (!it->is_number()) {
        eng::Log::Error("CharacterData " + file + ": \"" + key + "\" is not a number");
        return false;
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
    if (all.empty()) eng::Log::Error("CharacterData: no unit type found under \"CharacterData\"");
    return all;
}

}  // namespace ba
