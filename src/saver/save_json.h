#pragma once
// The store as JSON, for reading and crafting save files by hand: one object
// with the members "bool", "byte", "short", "int", "long", "float",
// "string", "vector3", "array" and "dictionary", in that order, each an
// object from full key to value in the store's order. A 3D vector is
// [x, y, z]; an array {"type": kind tag, "values": [...]}; a dictionary
// {"type": kind tag, "keys": [...], "values": [...]}. Characters and decimals
// are JSON texts; reals that JSON cannot hold are "NaN", "Infinity" and
// "-Infinity".
#include <string>

#include <nlohmann/json.hpp>

#include "src/saver/data_save.h"

namespace ba {

nlohmann::ordered_json StoreToJson(const DataSave& store);
// False with a message naming the member at fault when json does not have
// the shape above (a missing member is an empty section).
bool StoreFromJson(const nlohmann::ordered_json& json, DataSave& store, std::string& error);

}  // namespace ba
