#include "platform/sdl/pref_folder.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace ba::sdl {

void UsePrefPathAsDataFolder() {
    // A folder named in the environment (or by --data-dir) wins.
    if (const char* set = std::getenv("BUFFARENA_DATA_DIR"); set && *set) return;
    // SDL_GetPrefPath needs no SDL_Init and creates the folder.
    char* path = SDL_GetPrefPath("Morlo", "BuffArena");
    if (!path) {
        eng::Log::Warning(std::string("No per-user data folder: ") + SDL_GetError());
        return;
    }
    ::setenv("BUFFARENA_DATA_DIR", path, 0);
    SDL_free(path);
}

}  // namespace ba::sdl
