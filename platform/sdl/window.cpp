#include "platform/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_renderer.h"

namespace ba::sdl {

namespace {

// SDL falls back to windows nobody can see when there is no display; those
// count as a display only when asked for by name (SDL_VIDEODRIVER).
bool Invisible(const char* driver) {
    // SDL reports no driver while video is not initialised, which counts as invisible too. With
    // "dummy" running, SDL_VIDEODRIVER=dummy makes this false, while an unset variable makes it
    // true.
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
bool OpenVideo(std::string& reason) {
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
    if (!video.usable) reason = video.failure;
    return video.usable;
}

}  // namespace

bool DisplayAvailable(std::string& reason) { return OpenVideo(reason); }

namespace {

// Takes 90% of the usable height and derives a 9:16 width from it. A usable area of 1280x1024
// gives a height of 921 and a width of 518, both rounded down.
void PortraitSize(int* w, int* h) {
    SDL_Rect usable{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &usable);
    int height = std::max(480, static_cast<int>(static_cast<float>(usable.h) * 0.9f));
    int width = height * 9 / 16;
    if (width > usable.w) {
        // On a narrow display the width leads instead, leaving 40 units free: 500x1200 first gives
        // 607x1080, too wide, and ends as 460x817. The minimum of 270 wins over the fit on a tiny
        // display.
        width = std::max(270, usable.w - 40);
        height = width * 16 / 9;
    }
    *w = width;
    *h = height;
}

// Reads back what the renderer has drawn but not yet presented, since the back buffer's content is
// undefined after SDL_RenderPresent. The size is the renderer's output in pixels, which on a
// high-DPI display exceeds the window's size in screen units.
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

struct GameWindow::Impl {
    eng::Engine* engine = nullptr;
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlAudio audio;
    std::unique_ptr<SdlInputSource> input;
    std::unique_ptr<SdlRenderer> drawer;
    Uint64 started = 0;
    bool running = true;
    std::string statusLine;
    std::unique_ptr<Fonts> statusFonts;
    std::unique_ptr<TextCache> statusTexts;
};

namespace {

// The status line in the top left corner, white on a dark band, in pixels
// of what is drawn (the renderer scales them with the frame).
void DrawStatusLine(SDL_Renderer* renderer, TextCache& texts, const std::string& line, int width) {
    const int pixels = std::max(14, width / 30);
    const TextTexture t = texts.Get(line, pixels, false, false);
    const SDL_Rect band{0, 0, width, t.h + pixels / 2};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 170);
    SDL_RenderFillRect(renderer, &band);
    if (t.texture) {
        const SDL_Rect at{pixels / 2, pixels / 4, t.w, t.h};
        SDL_SetTextureColorMod(t.texture, 255, 255, 255);
        SDL_RenderCopy(renderer, t.texture, nullptr, &at);
    }
    texts.EndFrame();
}

}  // namespace

// The frame and the status line over it, at the size the frames are drawn at.
void GameWindow::DrawFrame(Impl& w) {
    int dw = w.options.drawWidth, dh = w.options.drawHeight;
    if (dw <= 0 || dh <= 0) SDL_GetRendererOutputSize(w.renderer, &dw, &dh);
    w.drawer->DrawWindowFrame(dw, dh);
    if (w.statusLine.empty()) return;
    if (!w.statusTexts) {
        w.statusFonts = std::make_unique<Fonts>();
        w.statusTexts = std::make_unique<TextCache>(w.renderer, *w.statusFonts);
    }
    DrawStatusLine(w.renderer, *w.statusTexts, w.statusLine, dw);
}

GameWindow::GameWindow() = default;
GameWindow::~GameWindow() { Close(); }

// Serves both as the engine's step length and as RunWindow's pacing, so one step per frame keeps
// game time level with real time. A rate of zero or below means 60.
double GameWindow::FrameSeconds() {
    int fps = eng::Application::targetFrameRate();
    if (fps <= 0) fps = 60;
    return 1.0 / fps;
}

bool GameWindow::Open(eng::Engine& engine, const WindowOptions& options) {
    Close();
    std::string why;
    if (!OpenVideo(why)) {
        eng::Log::Error("Cannot open a window: " + why);
        return false;
    }
    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0) PortraitSize(&w, &h);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        eng::Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The browser's animation frames pace the drawing (platform/web).
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
#else
    // Vertical sync paces the drawing at the display's rate where the driver has it.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
#endif
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        eng::Log::Error(std::string("Cannot draw in the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        return false;
    }
    SDL_StartTextInput();
    impl_ = new Impl;
    impl_->engine = &engine;
    impl_->options = options;
    impl_->window = window;
    impl_->renderer = renderer;
    // No sound device is no error: the game plays silent.
    std::string audioProblem;
    if (impl_->audio.Open(audioProblem)) eng::Audio::SetBackend(&impl_->audio);
    else eng::Log::Warning("No sound (" + audioProblem + "): the game plays silently");
    impl_->input = std::make_unique<SdlInputSource>(window);
    eng::Input::Attach(engine, impl_->input.get());
    impl_->drawer = std::make_unique<SdlRenderer>(renderer);
    if (options.drawWidth > 0 && options.drawHeight > 0)
        SDL_RenderSetLogicalSize(renderer, options.drawWidth, options.drawHeight);
    impl_->started = SDL_GetPerformanceCounter();
    return true;
}

eng::InputSource& GameWindow::input() { return *impl_->input; }

void GameWindow::BeforeStep() {
    if (impl_ && impl_->drawer) impl_->drawer->NoteStep();
}

void GameWindow::Unbind() {
    if (!impl_) return;
    // The drawer's caches hold the engine's textures and meshes.
    impl_->drawer.reset();
    eng::Input::Detach();
    impl_->engine = nullptr;
}

void GameWindow::Rebind(eng::Engine& engine) {
    if (!impl_) return;
    impl_->drawer.reset();
    impl_->engine = &engine;
    eng::Input::Attach(engine, impl_->input.get());
    impl_->drawer = std::make_unique<SdlRenderer>(impl_->renderer);
}

void GameWindow::SetStatusLine(std::string line) {
    if (impl_) impl_->statusLine = std::move(line);
}

bool GameWindow::Frame(int steps) {
    if (!PumpEvents()) return false;
    Step(steps);
    Draw(1.0f);
    return impl_->running && !eng::Application::quitRequested();
}

bool GameWindow::PumpEvents() {
    if (!impl_ || !impl_->running) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        impl_->input->Handle(e);
        if (e.type == SDL_QUIT) impl_->running = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            eng::Application::NotifyFocus(true);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            eng::Application::NotifyFocus(false);
        if (e.type == SDL_APP_WILLENTERBACKGROUND) eng::Application::NotifyPause(true);
        if (e.type == SDL_APP_DIDENTERFOREGROUND) eng::Application::NotifyPause(false);
    }
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - impl_->started) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    if (impl_->options.quitAfterSeconds > 0 && elapsed >= impl_->options.quitAfterSeconds) impl_->running = false;
    return impl_->running && !eng::Application::quitRequested();
}

void GameWindow::Step(int steps) {
    if (!impl_ || !impl_->engine) return;
    // The input source reports the game area of the window as the screen.
    for (int i = 0; i < steps && !eng::Application::quitRequested(); ++i) {
        impl_->drawer->NoteStep();
        impl_->engine->Step(static_cast<float>(FrameSeconds()));
    }
}

void GameWindow::Draw(float blend) {
    if (!impl_ || !impl_->drawer) return;
    impl_->drawer->SetBlend(blend);
    DrawFrame(*impl_);
    SDL_RenderPresent(impl_->renderer);
}

bool GameWindow::Close() {
    if (!impl_) return true;
    bool saved = true;
    if (!impl_->options.finalScreenshot.empty() && impl_->drawer) {
        DrawFrame(*impl_);
        saved = SaveWindow(impl_->renderer, impl_->options.finalScreenshot);
    }
    eng::Input::Detach();
    impl_->statusTexts.reset();
    impl_->statusFonts.reset();
    impl_->drawer.reset();
    impl_->input.reset();
    if (eng::Audio::backend() == &impl_->audio) eng::Audio::SetBackend(nullptr);
    if (eng::Application::quitRequested() == false) eng::Application::Quit();
    SDL_StopTextInput();
    SDL_DestroyRenderer(impl_->renderer);
    SDL_DestroyWindow(impl_->window);
    delete impl_;
    impl_ = nullptr;
    return saved;
}

int RunWindow(eng::Engine& engine, const WindowOptions& options, const std::function<bool()>& startGame) {
    GameWindow window;
    if (!window.Open(engine, options)) return 1;
    if (startGame && !startGame()) {
        window.Close();
        return 1;
    }
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // Frames are drawn at the display's rate (the renderer waits for its
    // vertical sync where it can; a display that does not say is taken as
    // 60 Hz and held with a delay); the game steps at its own fixed rate,
    // and what is drawn between two steps is blended from them.
    SDL_DisplayMode mode{};
    const int hz = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const double drawSeconds = 1.0 / hz;
    Uint64 last = SDL_GetPerformanceCounter();
    double owed = GameWindow::FrameSeconds();  // the first frame steps at once
    while (window.PumpEvents()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        owed += static_cast<double>(now - last) / freq;
        last = now;
        const double step = GameWindow::FrameSeconds();
        int steps = 0;
        // A frame that ran late is not caught up beyond a few steps.
        while (owed >= step && steps < 4) {
            owed -= step;
            ++steps;
        }
        if (owed > step) owed = step;
        window.Step(steps);
        window.Draw(static_cast<float>(owed / step));
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
        if (spent < drawSeconds * 0.9) SDL_Delay(static_cast<Uint32>((drawSeconds - spent) * 1000.0));
    }
    return window.Close() ? 0 : 1;
}

}  // namespace ba::sdl
