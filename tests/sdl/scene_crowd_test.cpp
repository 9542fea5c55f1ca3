// The scene drawer with crowds: nothing is dropped however many shapes the
// scene holds, shapes out of view are skipped whole, far round shapes take
// their coarse mesh and are still drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/screen_metrics.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "platform/sdl/sdl_renderer.h"
#include "tests/sdl/sdl_test_scene.h"

namespace {

using sdltest::PixelAt;

// A software renderer on a surface, kept over several frames.
struct Canvas {
    int w, h;
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    ba::sdl::SdlRenderer renderer;
    Canvas(int width, int height)
        : w(width),
          h(height),
          surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          sdl(SDL_CreateSoftwareRenderer(surface)),
          renderer(sdl, surface) {}
    ~Canvas() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    void Draw() {
        eng::RenderFrame(renderer, w, h);
        SDL_RenderFlush(sdl);
    }
    SDL_Color At(const eng::Camera& cam, eng::Vec3 world) const {
        const eng::Vec3 s = cam.WorldToScreenPoint(world);
        return PixelAt(surface, static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

// A unit's body: a capsule as the arena builds it, in one flat colour (a
// full flash), so that its pixels name it.
eng::MeshRenderer* Unit(eng::Vec3 feet, SDL_Color id, eng::MeshKind kind = eng::MeshKind::Capsule) {
    auto* r = sdltest::Shape("unit", kind, feet + eng::Vec3{0, 0.5f, 0}, {0.6f, 0.5f, 0.6f}, {1, 1, 1, 1});
    eng::MaterialPropertyBlock b;
    b.SetFloat("_FlashAmount", 1);
    b.SetColor("_FlashColor", {id.r / 255.0f, id.g / 255.0f, id.b / 255.0f, 1});
    r->SetPropertyBlock(b);
    return r;
}

bool Same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

struct LogCount {
    int lines = 0;
    eng::Log::HandlerId id;
    explicit LogCount(const std::string& what)
        : id(eng::Log::Subscribe([this, what](const std::string& m, const std::string&, eng::LogType) {
              lines += m.find(what) != std::string::npos;
          })) {}
    ~LogCount() { eng::Log::Unsubscribe(id); }
};

// The largest stress arena's floor and camera, with a unit on every 3.75 x
// 5.5 m of it: 1,000 units, each of its own colour.
TEST(SceneCrowd, EveryOneOfAThousandUnitsIsDrawn) {
    eng::Engine engine;
    eng::Resources::SetRoot(std::filesystem::path(BA_SOURCE_DIR) / "assets");
    auto arena = eng::Resources::LoadJson("arenas/units-1000");
    ASSERT_TRUE(arena) << arena.error;
    const auto& cam = arena.value["camera"];
    const auto& floor = arena.value["floor"];
    const float fx = floor["x"], fz = floor["z"], fw = floor["width"], fh = floor["height"];

    eng::Camera* camera = sdltest::TopCamera();
    camera->transform().SetPosition({cam["position"][0], cam["position"][1], cam["position"][2]});
    camera->transform().SetRotation(eng::Quat::Euler(cam["euler"][0], cam["euler"][1], cam["euler"][2]));
    camera->fieldOfView = cam["fieldOfView"];
    sdltest::Shape("floor", eng::MeshKind::Plane, {fx + fw / 2, 0, fz + fh / 2}, {fw / 10, 1, fh / 10},
                   {0, 0.5f, 0, 1});
    struct Placed {
        eng::Vec3 centre;
        SDL_Color id;
    };
    std::vector<Placed> units;
    for (int row = 0; row < 40; ++row)
        for (int col = 0; col < 25; ++col) {
            const int i = static_cast<int>(units.size());
            const SDL_Color id{static_cast<Uint8>(40 + (i % 25) * 8), static_cast<Uint8>(40 + (i / 25) * 5), 250, 255};
            const eng::Vec3 feet{fx + 3.0f + 3.75f * static_cast<float>(col), 0,
                                 fz + 3.0f + 5.5f * static_cast<float>(row)};
            Unit(feet, id, i % 2 ? eng::MeshKind::Capsule : eng::MeshKind::Cube);
            units.push_back({feet + eng::Vec3{0, 0.5f, 0}, id});
        }

    const int w = 1080, h = 1920;
    eng::ScreenMetrics::Set({w, h});
    Canvas canvas(w, h);
    LogCount growth("Scene drawer: room for");
    canvas.Draw();
    int drawn = 0;
    for (const Placed& u : units) drawn += Same(canvas.At(*camera, u.centre), u.id);
    EXPECT_EQ(drawn, 1000);
    EXPECT_EQ(growth.lines, 1) << "a thousand shapes may need more than the first room: it grew once, and said so";

    canvas.Draw();
    EXPECT_EQ(growth.lines, 1) << "a scene that does not grow needs no more room";
}

class SceneCulling : public ::testing::Test {
protected:
    static constexpr int W = 270, H = 480;
    eng::Engine engine;
    eng::Camera* cam = sdltest::TopCamera();  // at (0, 30, -18) looking down at 60 degrees
    Canvas canvas{W, H};
    void SetUp() override { eng::ScreenMetrics::Set({W, H}); }
};

TEST_F(SceneCulling, ShapesOutOfViewAreSkippedWholeAndShapesAcrossTheEdgeAreDrawn) {
    Unit({0, 0, 0}, {250, 0, 0, 255});    // in the middle of the view
    Unit({0, 0, -40}, {0, 250, 0, 255});  // behind the camera
    Unit({300, 0, 0}, {0, 0, 250, 255});  // far off to the side
    auto* wide = sdltest::Shape("wall", eng::MeshKind::Cube, {-30, 1, 0}, {44, 2, 2}, {1, 1, 0, 1});
    canvas.Draw();
    EXPECT_EQ(canvas.renderer.sceneShapes(), 2) << "the unit in view and the wall reaching into it";
    EXPECT_TRUE(Same(canvas.At(*cam, {0, 0.5f, 0}), {250, 0, 0, 255}));
    const SDL_Color wall = canvas.At(*cam, {-9, 2, 0});  // its centre is out of view, its end is not
    EXPECT_GT(wall.r, 120);
    EXPECT_GT(wall.g, 120);
    EXPECT_LT(wall.b, 60);
    (void)wide;
}

TEST_F(SceneCulling, FarRoundShapesTakeFewerTrianglesAndStillShow) {
    eng::MeshRenderer* ball = Unit({0, 0, 0}, {250, 0, 250, 255}, eng::MeshKind::Sphere);
    ball->transform().SetLocalScale({4, 4, 4});
    canvas.Draw();
    const int nearTriangles = canvas.renderer.sceneTriangles();
    EXPECT_TRUE(Same(canvas.At(*cam, {0, 0.5f, 0}), {250, 0, 250, 255}));

    ball->transform().SetLocalScale({1, 1, 1});
    ball->transform().SetPosition({0, 0.5f, 25});
    canvas.Draw();
    EXPECT_LT(canvas.renderer.sceneTriangles(), nearTriangles / 2) << "a few pixels across: the coarse mesh";
    EXPECT_TRUE(Same(canvas.At(*cam, {0, 0.5f, 25}), {250, 0, 250, 255}));
}

}  // namespace
