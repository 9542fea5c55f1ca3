#pragma once
// The store as JSON, for reading and crafting save files by hand: one object
// with the members "bool", "byte", "short", "int", "long", "float",
// "string", "vector3", "array" and "dictionary", in that order, each an
// object from full key to value in the store's order. A 3D vector is
// [x, y, z]; an array {"type": kind tag, "values": [...]}; a dictionary
// {"type": kind tag, "keys": [...], "values": [...]}. Characters and decimals
// are JSON texts; reals that JSON cannot hold are "NaN", "Infinity" and
// "-Infinity".
//
// Reals are written in their shortest exact form and read straight from the
// text into their own width, so every value (the largest float, subnormals,
// -0.0) comes back bit for bit. Both directions take time linear in the size
// of the store.
#include <string>
#include <string_view>

#include "src/saver/data_save.h"

namespace ba {

// The store as indented JSON text, ending in a line break.
std::string StoreToJsonText(const DataSave& store);
// False with a message naming the member at fault when text is not JSON of
// the shape above (a missing member is an empty section; a key given twice
// in one object is an error).
bool StoreFromJsonText(std::string_view text, DataSave& store, std::string& error);

}  // namespace ba
