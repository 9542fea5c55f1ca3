#include "platform/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/audio/audio.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_renderer.h"

namespace ba::sdl {

namespace {

// SDL falls back to windows nobody can see when there is no display; those
// count as a display only when asked for by name (SDL_VIDEODRIVER).
bool Invisible(const char* driver) {
    if (!driver) return true;
    std::string d = driver;
    if (d != "offscreen" && d != "dummy" && d != "evdev") return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !(asked && d == asked);
}

// Video starts once and stays up until the process ends: shutting it down
// unloads the desktop libraries SDL opened, and starting again costs more
// than keeping it. SDL's video belongs to the process, not to an engine: the
// answer is found once (thread-safe) and never changes.
bool OpenVideo(std::string* reason) {
    struct Video {
        bool usable = false;
        std::string failure;
    };
    static const Video video = [] {
        Video v;
        // With nothing to connect to, trying the video backends only prints
        // their complaints (Wayland's "XDG_RUNTIME_DIR is invalid").
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const char* x11 = SDL_getenv("DISPLAY");
        const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        if (!(asked && *asked) && !(x11 && *x11) && !(wayland && *wayland)) {
            v.failure = "no display (set DISPLAY or WAYLAND_DISPLAY)";
        } else if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            v.failure = SDL_GetError();
        } else if (Invisible(SDL_GetCurrentVideoDriver())) {
            v.failure = "no display (set DISPLAY or WAYLAND_DISPLAY)";
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        } else {
            v.usable = true;
        }
        return v;
    }();
    if (!video.usable && reason) *reason = video.failure;
    return video.usable;
}

}  // namespace

bool DisplayAvailable(std::string* reason) { return OpenVideo(reason); }

namespace {

void PortraitSize(int* w, int* h) {
    SDL_Rect usable{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &usable);
    int height = std::max(480, static_cast<int>(static_cast<float>(usable.h) * 0.9f));
    int width = height * 9 / 16;
    if (width > usable.w) {
        width = std::max(270, usable.w - 40);
        height = width * 16 / 9;
    }
    *w = width;
    *h = height;
}

bool SaveWindow(SDL_Renderer* r, const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    std::string why;
    bool ok = false;
    if (!s) why = SDL_GetError();
    else if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) why = SDL_GetError();
    else ok = WriteSurfacePng(s, path, why);
    if (s) SDL_FreeSurface(s);
    if (!ok) eng::Log::Error("Cannot save the window to " + path + ": " + why);
    return ok;
}

}  // namespace

int RunWindow(eng::Engine& engine, const WindowOptions& options) {
    std::string why;
    if (!OpenVideo(&why)) {
        eng::Log::Error("Cannot open a window: " + why);
        return 1;
    }
    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0) PortraitSize(&w, &h);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        eng::Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        eng::Log::Error(std::string("Cannot draw in the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        return 1;
    }
    SDL_StartTextInput();
    int code = 0;
    // No sound device is no error: the game plays silent.
    SdlAudio audio;
    std::string audioProblem;
    if (audio.Open(&audioProblem)) eng::Audio::SetBackend(&audio);
    else eng::Log::Message("No sound: " + audioProblem);
    {
        SdlInputSource input(window);
        eng::Input::Attach(engine, &input);
        SdlRenderer drawer(renderer);
        const Uint64 freq = SDL_GetPerformanceFrequency();
        const Uint64 started = SDL_GetPerformanceCounter();
        Uint64 next = started;
        bool running = true;
        while (running && !eng::Application::quitRequested()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                input.Handle(e);
                if (e.type == SDL_QUIT) running = false;
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) eng::Application::NotifyFocus(true);
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) eng::Application::NotifyFocus(false);
                if (e.type == SDL_APP_WILLENTERBACKGROUND) eng::Application::NotifyPause(true);
                if (e.type == SDL_APP_DIDENTERFOREGROUND) eng::Application::NotifyPause(false);
            }
            if (!running) break;
            int fps = eng::Application::targetFrameRate();
            if (fps <= 0) fps = 60;
            int dw = 0, dh = 0;
            SDL_GetRendererOutputSize(renderer, &dw, &dh);
            // The game's camera works in the game area's pixels, as its input does.
            const eng::ScreenArea area = eng::Screen::GameArea(dw, dh);
            eng::Camera::SetScreenSize(area.width, area.height);
            engine.Step(1.0f / static_cast<float>(fps));
            drawer.DrawWindowFrame(dw, dh);
            SDL_RenderPresent(renderer);
            if (options.quitAfterSeconds > 0 &&
                static_cast<double>(SDL_GetPerformanceCounter() - started) / static_cast<double>(freq) >= options.quitAfterSeconds)
                running = false;
            // Hold the requested rate; if a frame ran late, do not try to catch up.
            next += freq / static_cast<Uint64>(fps);
            Uint64 now = SDL_GetPerformanceCounter();
            if (now < next) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / freq));
            else next = now;
        }
        if (!options.finalScreenshot.empty()) {
            int dw = 0, dh = 0;
            SDL_GetRendererOutputSize(renderer, &dw, &dh);
            drawer.DrawWindowFrame(dw, dh);
            if (!SaveWindow(renderer, options.finalScreenshot)) code = 1;
        }
        eng::Input::Detach();
    }
    if (eng::Audio::backend() == &audio) eng::Audio::SetBackend(nullptr);
    if (eng::Application::quitRequested() == false) eng::Application::Quit();
    SDL_StopTextInput();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return code;
}

}  // namespace ba::sdl
