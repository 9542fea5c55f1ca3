/*
 * Runs the real window loop and the SDL input source against a live display, skipping each test
 * where there is none. The first test draws a small scene through RunWindow and judges it
 * afterwards by the screenshot the run leaves on disk. The second writes clipboard text through an
 * input source made without a window, then through one made with a window.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include <SDL2/SDL_image.h>

#include <filesystem>

#include "engine/input/input.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/window.h"
#include "tests/sdl/sdl_test_scene.h"

namespace {

// Needs a display (a desktop, or Xvfb in CI); skipped without one.
TEST(Window, OpensDrawsTheSceneAndClosesOnTime) {
    std::string why;
    if (!ba::sdl::DisplayAvailable(why)) GTEST_SKIP() << "no display: " << why;
    eng::Engine engine;
    sdltest::TopCamera();
    sdltest::Shape("floor", eng::MeshKind::Plane, {0, 0, 0}, {4, 1, 6}, {0, 0.6f, 0, 1});
    auto path = std::filesystem::temp_directory_path() / ("ba_window_test-" + std::to_string(::getpid()) + ".png");
    // Process ids get reused, so a file left by an earlier run could otherwise be loaded below as
    // if this run had written it.
    std::filesystem::remove(path);
    ba::sdl::WindowOptions options;
    options.width = 180;
    options.height = 320;
    options.quitAfterSeconds = 0.5f;
    options.finalScreenshot = path.string();
    EXPECT_EQ(ba::sdl::RunWindow(engine, options), 0);
    EXPECT_EQ(eng::Input::source(), nullptr) << "the input model is detached after the run";
    EXPECT_GT(eng::Time::frameCount(), 3);
    SDL_Surface* shot = IMG_Load(path.string().c_str());
    ASSERT_NE(shot, nullptr);
    // PixelAt reads pixels as 32-bit values and divides the pitch by four, so the image is
    // converted first, whatever format IMG_Load chose for the PNG.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Color mid = sdltest::PixelAt(rgba, rgba->w / 2, rgba->h / 2);
    EXPECT_GT(mid.g, 60) << "the floor fills the middle of the window";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
    std::filesystem::remove(path);
}

// The console's Copy reaches the system's clipboard once SDL's video runs,
// and a source's own memory before that.
TEST(WindowClipboard, CopiedTextReachesTheSystemClipboard) {
    std::string why;
    if (!ba::sdl::DisplayAvailable(why)) GTEST_SKIP() << "no display: " << why;
    ba::sdl::SdlInputSource before;
    before.SetClipboardText("kept in memory");
    EXPECT_EQ(before.ClipboardText(), "kept in memory");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("clipboard", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    ba::sdl::SdlInputSource source(window);
    source.SetClipboardText("message: SUM: 1+2=3 (\u00d73)\n");
    char* system = SDL_GetClipboardText();
    EXPECT_STREQ(system, "message: SUM: 1+2=3 (\u00d73)\n");
    // SDL_GetClipboardText returns an allocated copy that the caller has to release with SDL_free.
    SDL_free(system);
    EXPECT_EQ(source.ClipboardText(), "message: SUM: 1+2=3 (\u00d73)\n");
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
