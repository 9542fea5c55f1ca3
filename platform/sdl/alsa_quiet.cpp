#include "platform/sdl/alsa_quiet.h"

#include <SDL.h>

namespace ba::sdl {
namespace {

// alsa-lib's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetHandler = int (*)(AlsaErrorHandler);

void Silent(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaErrors() {
    static bool done = false;
    if (done) return;
    done = true;
    // Kept loaded for the whole run: SDL's driver opens the same library,
    // and the handler must outlive it.
    void* alsa = SDL_LoadObject("libasound.so.2");
    if (!alsa) {
        SDL_ClearError();
        return;
    }
    if (auto set = reinterpret_cast<SetHandler>(SDL_LoadFunction(alsa, "snd_lib_error_set_handler"))) set(&Silent);
    SDL_ClearError();
}

}  // namespace ba::sdl
