#include "platform/sdl/pref_folder.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace ba::sdl {

namespace {

// An environment variable that is set to a non-empty value.
const char* Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

}  // namespace

std::string PrefPath() {
#if defined(__linux__) || defined(__FreeBSD__)
    // SDL's own rule, without its creating the folder (an inspection makes
    // nothing) and with an empty XDG_DATA_HOME read as unset, as the XDG
    // rules say (SDL took it for the root folder).
    std::string base;
    if (const char* xdg = Set("XDG_DATA_HOME"); xdg && xdg[0] == '/') base = xdg;
    else if (const char* home = Set("HOME"); home && home[0] == '/') base = std::string(home) + "/.local/share";
    if (base.empty()) return {};
    return base + "/Morlo/BuffArena/";
#else
    char* path = SDL_GetPrefPath("Morlo", "BuffArena");
    if (!path) return {};
    std::string out = path;
    SDL_free(path);
    return out;
#endif
}

void UsePrefPathAsDataFolder() {
    // A folder named in the environment (or by --data-dir) wins.
    if (Set("BUFFARENA_DATA_DIR")) return;
    const std::string path = PrefPath();
    if (path.empty()) {
        eng::Log::Warning("No per-user data folder: neither XDG_DATA_HOME nor HOME names one");
        return;
    }
    // Not made here: the first writer makes it when it takes the folder's lock.
    ::setenv("BUFFARENA_DATA_DIR", path.c_str(), 0);
}

}  // namespace ba::sdl
