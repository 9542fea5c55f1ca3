#pragma once
// One unit type's stats, a data asset under the resource folder "CharacterData".
#include <string>
#include <vector>

namespace ba {

struct CharacterData {
    std::string name;          // the asset's name (its file name without extension)
    int modelIndex = 0;        // first index of this type's meshes; the mesh shown is modelIndex + team
    float maxHealth = 100.0f;  // health at spawn; also the unit of the buff's health bonus
    float fireRate = 1.0f;     // seconds between two shots
    float damage = 10.0f;      // damage of one shot
    float attackDistance = 4.0f;
    float damageToBase = 1.0f;  // kept in the asset; every arrival costs a base exactly 1

    // Every asset under the resource folder "CharacterData", ordered by file
    // name (the basic type first). Bad files are logged and skipped.
    static std::vector<CharacterData> LoadAll();
};

}  // namespace ba
