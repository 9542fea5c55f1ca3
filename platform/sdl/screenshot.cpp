#include "platform/sdl/screenshot.h"

#include <SDL.h>
#include <SDL2/SDL_image.h>

#include <iostream>

#include "engine/core/log.h"
#include "platform/sdl/sdl_renderer.h"

namespace ba::sdl {

bool SaveFramePng(const std::string& path, int width, int height, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        eng::Log::Error(why);
        return false;
    };
    if (width < 16 || height < 16 || width > 8192 || height > 8192)
        return fail("Screenshot size must be between 16 and 8192 pixels, got " + std::to_string(width) + "x" +
                    std::to_string(height));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return fail(std::string("Cannot make a surface: ") + SDL_GetError());
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SDL_FreeSurface(surface);
        return fail(std::string("Cannot make a software renderer: ") + SDL_GetError());
    }
    bool ok = true;
    {
        SdlRenderer renderer(r, surface);
        renderer.DrawWindowFrame(width, height);
        SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    if (IMG_SavePNG(surface, path.c_str()) != 0) ok = fail("Cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

int RenderScreenshot(const std::string& path, int width, int height) {
    std::string error;
    if (!SaveFramePng(path, width, height, &error)) {
        std::cerr << "buffarena: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace ba::sdl
