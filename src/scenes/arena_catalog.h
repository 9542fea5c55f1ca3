#pragma once
// Arenas by name, for the command line and the benchmarks: "standard" is the
// shipped arena (the resource "arena"); every file in the resource folder
// "arenas" is another, named after the file ("units-500" for
// arenas/units-500.json: the stress arenas that scripts/stress-arenas makes).
#include <string>
#include <vector>

namespace ba {

inline constexpr const char* kStandardArena = "standard";

// "standard" first, then the others in name order.
std::vector<std::string> ArenaNames();

// Whether name is one of ArenaNames(); false with a problem that lists the
// known names when not.
bool CheckArenaName(const std::string& name, std::string& problem);

// Makes the named arena the one that the next arena scene builds. An unknown
// name changes nothing and answers false, with CheckArenaName's problem in
// error.
bool SelectArena(const std::string& name, std::string& error);

}  // namespace ba
