/*
 * Turns arena names into resource paths. The known names are the standard one plus a fresh listing
 * of the resource folder, so a new file counts at the next call. Selecting checks the name against
 * that list, then stores the path through SetArenaResource for the next scene build.
 */
#include "src/scenes/arena_catalog.h"

#include <algorithm>
#include <string_view>

#include "engine/core/resources.h"
#include "src/scenes/arena_scene.h"

namespace ba {

namespace {

constexpr const char* kFolder = "arenas";

// Numbers inside names compare by value: units-50 before units-200.
bool NaturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && digit(a[ei])) ++ei;
            while (ej < b.size() && digit(b[ej])) ++ej;
            const std::string_view na(a.data() + i, ei - i), nb(b.data() + j, ej - j);
            // With units-50 and units-200 the common text is stepped over, then runs of 2 and 3
            // digits meet and the shorter is less. Runs of equal length compare as text, which
            // matches their value.
            if (na.size() != nb.size()) return na.size() < nb.size();  // no leading zeros in names
            if (na != nb) return na < nb;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

}  // namespace

std::vector<std::string> ArenaNames() {
    std::vector<std::string> names{kStandardArena};
    for (const std::string& path : eng::Resources::List(kFolder)) names.push_back(path.substr(path.rfind('/') + 1));
    // Sorting starts after the first entry, so the standard arena keeps its place at the front.
    std::sort(names.begin() + 1, names.end(), NaturalLess);
    return names;
}

bool CheckArenaName(const std::string& name, std::string& problem) {
    const std::vector<std::string> names = ArenaNames();
    if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    problem = "unknown arena \"" + name + "\"; known arenas:";
    for (const std::string& n : names) problem += " " + n;
    return false;
}

bool SelectArena(const std::string& name, std::string& error) {
    if (name == kStandardArena) {
        SetArenaResource("arena");
        return true;
    }
    if (!CheckArenaName(name, error)) return false;
    SetArenaResource(std::string(kFolder) + "/" + name);
    return true;
}

}  // namespace ba
