#include "platform/sdl/pref_folder.h"

#include <SDL.h>

#include "engine/core/data_folder.h"
#include "engine/core/log.h"

namespace ba::sdl {

void UsePrefPathAsDataFolder() {
    // SDL_GetPrefPath needs no SDL_Init and creates the folder.
    char* path = SDL_GetPrefPath("Morlo", "BuffArena");
    if (!path) {
        eng::Log::Warning(std::string("No per-user data folder: ") + SDL_GetError());
        return;
    }
    eng::DataFolder::SetPlatformDefault(path);
    SDL_free(path);
}

}  // namespace ba::sdl
