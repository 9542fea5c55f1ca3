/*
 * Renders one frame without a window into a memory surface and saves it as a PNG. RenderScreenshot
 * calls SaveFramePng, which gets the surface from DrawFrame and passes it to WriteSurfacePng. The
 * image is encoded completely in memory before the file is written, so a failed encoding leaves
 * the target path untouched. Errors travel up as text in the error argument.
 */
#include "platform/sdl/screenshot.h"

#include <SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <iostream>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file_write.h"
#include "platform/sdl/sdl_renderer.h"

namespace ba::sdl {
namespace {

// An SDL stream that collects what is written to it in a byte vector.
SDL_RWops* MemoryWriter(std::vector<std::uint8_t>& bytes) {
    // The stream keeps only a pointer to bytes, so the vector must outlive it. It can only append:
    // seeking reports failure and reading yields nothing.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* ops) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ops, const void* data, size_t size, size_t n) -> size_t {
        auto* out = static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1);
        const auto* p = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), p, p + size * n);
        // SDL 2 expects the number of objects written, not bytes.
        return n;
    };
    // Frees the stream alone; the collected bytes stay with the caller.
    rw->close = [](SDL_RWops* ops) -> int {
        SDL_FreeRW(ops);
        return 0;
    };
    return rw;
}

}  // namespace

bool WriteSurfacePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    std::vector<std::uint8_t> png;
    SDL_RWops* rw = MemoryWriter(png);
    // The final 1 makes SDL_image close the stream, so rw must not be used afterwards.
    if (!rw || IMG_SavePNG_RW(surface, rw, 1) != 0) {
        error = std::string("cannot encode a PNG: ") + IMG_GetError();
        return false;
    }
    return eng::WriteFileAtomically(path, png, error, eng::kSharedFile);
}

// The caller owns the returned surface and must free it. On failure the result is null, with error
// set and already logged.
SDL_Surface* DrawFrame(int width, int height, std::string& error) {
    auto fail = [&](const std::string& why) -> SDL_Surface* {
        error = why;
        eng::Log::Error(why);
        return nullptr;
    };
    // Both limits are allowed. At four bytes per pixel the largest frame takes 8192 * 8192 * 4
    // bytes, 256 MiB.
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
    {
        // The inner scope destroys the wrapper before the SDL renderer it was given. Presenting
        // first flushes queued drawing into the surface, which outlives the renderer.
        SdlRenderer renderer(r, surface);
        renderer.DrawWindowFrame(width, height);
        SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    return surface;
}

bool SaveFramePng(const std::string& path, int width, int height, std::string& error) {
    SDL_Surface* surface = DrawFrame(width, height, error);
    if (!surface) return false;
    bool ok = true;
    std::string why;
    // A separate string keeps the cause, so the path can be put in front of it. DrawFrame logs its
    // own failures, so only this one is logged here.
    if (!WriteSurfacePng(surface, path, why)) {
        ok = false;
        error = "Cannot write " + path + ": " + why;
        eng::Log::Error("Cannot write " + path + ": " + why);
    }
    SDL_FreeSurface(surface);
    return ok;
}

// Returns 0 on success and 1 on failure.
int RenderScreenshot(const std::string& path, int width, int height) {
    std::string error;
    if (!SaveFramePng(path, width, height, error)) {
        std::cerr << "buffarena: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace ba::sdl
