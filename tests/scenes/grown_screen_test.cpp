#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/text.h"
#include "platform/boot/game_session.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/screenshot.h"
#include "src/progression/ui_login_screen.h"
#include "tests/common/scratch_folders.h"

namespace ba::test {
namespace {

// The colours of a picture's rows near its top and bottom edges.
struct Edges {
    SDL_Color top, bottom;
};

Edges PictureEdges(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (!loaded) return {};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    auto at = [s](int x, int y) {
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    };
    Edges e{at(4, 2), at(4, s->h - 3)};
    SDL_FreeSurface(s);
    return e;
}

bool Same(SDL_Color a, SDL_Color b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// A screen that grows while the game runs (a phone's address bar hiding, a
// window dragged taller, a phone turned) is laid out again at once: the
// login's background reaches the new top edge as it reaches the bottom one,
// and nothing parked above the old top edge (the hidden developer overlay)
// hangs into the new one.
TEST(GrownScreen, TheLoginFillsTheScreenAfterItGrows) {
    sdl::Fonts fonts;
    sdl::TtfMeasurer measurer(fonts);
    struct Growth {
        int w0, h0, w1, h1;
    };
    for (const Growth g : {Growth{360, 640, 360, 700}, Growth{360, 640, 412, 915}, Growth{412, 915, 360, 640}}) {
        SCOPED_TRACE(std::to_string(g.w0) + "x" + std::to_string(g.h0) + " -> " + std::to_string(g.w1) + "x" +
                     std::to_string(g.h1));
        ba_test::ScratchFolder pictures("ba-grown-pictures");
        GameSession session({.seed = 5,
                             .scratchPrefix = "ba-grown",
                             .assetsDir = std::filesystem::path(BA_SOURCE_DIR) / "assets",
                             .width = g.w0,
                             .height = g.h0});
        eng::Engine& engine = session.engine();
        if (fonts.ok()) eng::Text::SetMeasurer(&measurer);
        UILoginScreen::FirstMatch = false;
        ASSERT_TRUE(session.Start({.headless = true})) << session.error();
        engine.RunFor(1.2f);
        session.input().SetWindow(g.w1, g.h1);
        engine.RunFor(0.2f);
        const auto picture = pictures.path / "grown.png";
        std::string error;
        ASSERT_TRUE(sdl::SaveFramePng(picture.string(), g.w1, g.h1, error)) << error;
        if (fonts.ok()) eng::Text::SetMeasurer(&measurer);
        const Edges e = PictureEdges(picture);
        EXPECT_TRUE(Same(e.top, e.bottom))
            << "top (" << int(e.top.r) << "," << int(e.top.g) << "," << int(e.top.b) << ") differs from bottom ("
            << int(e.bottom.r) << "," << int(e.bottom.g) << "," << int(e.bottom.b) << ")";
    }
}

}  // namespace
}  // namespace ba::test
