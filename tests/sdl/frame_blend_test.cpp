// Frames drawn between two fixed steps: each shape is drawn part of the way
// from where it was before the last step to where it is now.
#include <gtest/gtest.h>

#include "engine/core/screen_metrics.h"
#include "platform/sdl/sdl_renderer.h"
#include "tests/sdl/sdl_test_scene.h"

namespace {

using sdltest::PixelAt;

class FrameBlendTest : public ::testing::Test {
protected:
    static constexpr int W = 270, H = 480;
    eng::Engine engine;
    eng::Camera* cam = sdltest::TopCamera();
    eng::MeshRenderer* unit = nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);

    void SetUp() override {
        sdltest::Shape("floor", eng::MeshKind::Plane, {0, 0, 0}, {4, 1, 6}, {0, 0.5f, 0, 1});
        unit = sdltest::Shape("unit", eng::MeshKind::Sphere, {0, 0.4f, 0}, {0.8f, 0.8f, 0.8f}, {0, 0, 1, 1});
        eng::ScreenMetrics::Set({W, H});
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // The unit seen at world x (on its path along x).
    bool BlueAt(float x) {
        const eng::Vec3 s = cam->WorldToScreenPoint({x, 0.4f, 0});
        const SDL_Color c = PixelAt(surface, static_cast<int>(s.x), static_cast<int>(s.y));
        return c.b > 120 && c.g < 90;
    }
};

TEST_F(FrameBlendTest, ShapesAreDrawnBetweenTheirLastTwoStepsAndJumpsAreNot) {
    ba::sdl::SdlRenderer drawer(renderer, surface);
    struct Case {
        float to;      // where the step moved the unit, from x = 0
        float blend;   // how far between the steps the frame is
        float seenAt;  // where it must be drawn
        float notAt;   // where it must not
    } cases[] = {
        {1.6f, 1.0f, 1.6f, 0.0f},  // the step's own frame: where it is
        {1.6f, 0.0f, 0.0f, 1.6f},  // right after the step: where it was
        {1.6f, 0.5f, 0.8f, 1.6f},  // half way
        {6.0f, 0.5f, 6.0f, 3.0f},  // a jump (a respawn) is drawn where it landed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("to " + std::to_string(c.to) + ", blend " + std::to_string(c.blend));
        unit->transform().SetPosition({0, 0.4f, 0});
        drawer.NoteStep();  // as the window does before each engine step
        unit->transform().SetPosition({c.to, 0.4f, 0});
        drawer.SetBlend(c.blend);
        eng::RenderFrame(drawer, W, H);
        SDL_RenderPresent(renderer);
        EXPECT_TRUE(BlueAt(c.seenAt));
        EXPECT_FALSE(BlueAt(c.notAt));
        EXPECT_EQ(unit->transform().position().x, c.to) << "drawing moves nothing of the game";
    }
}

}  // namespace
