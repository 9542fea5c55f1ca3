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

// Empty for a known name; else a message that lists the known names.
std::string ArenaNameProblem(const std::string& name);

// Makes the named arena the one that the next arena scene builds. An unknown
// name changes nothing and answers false, with ArenaNameProblem's message in
// error.
bool SelectArena(const std::string& name, std::string& error);

}  // namespace ba
