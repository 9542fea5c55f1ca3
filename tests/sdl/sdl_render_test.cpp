/*
 * Draws whole frames through SdlRenderer into surfaces in memory and judges them by the colour of
 * chosen pixels. Scene tests find their pixels by projecting world points through the camera; UI
 * tests count from the middle of a 1080 x 1920 canvas. In both, y grows upwards. The projection
 * uses the size held in ScreenMetrics, so that must equal the picture's size whenever a world
 * point is looked up. Each picture comes from DrawFrame with a fresh renderer and belongs to the
 * test that asked for it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include <SDL2/SDL_image.h>

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/screen_metrics.h"
#include "engine/render/particle_effect.h"
#include "engine/render/tracers.h"
#include "engine/render/virtual_camera.h"
#include "engine/render/world_bar.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_renderer.h"
#include "tests/sdl/sdl_test_scene.h"

namespace sdltest {

// Draws one frame of the current scene; the caller owns the surface and must free it.
SDL_Surface* DrawFrame(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    {
        // The drawer has a block of its own so that it is gone before the SDL_Renderer it draws
        // through is destroyed.
        ba::sdl::SdlRenderer drawer(r, s);
        eng::RenderFrame(drawer, width, height);
    }
    // SDL may still hold drawing commands in a batch; presenting carries them out, so the surface
    // has its pixels when it is read.
    SDL_RenderPresent(r);
    // Destroying a software renderer leaves its target surface alive, so returning it is fine.
    SDL_DestroyRenderer(r);
    return s;
}

}  // namespace sdltest

namespace {

using sdltest::PixelAt;

// Members are built in the order they are declared, so the engine exists before TopCamera makes
// the camera, and it is destroyed after them. The scene is a green floor with a red block at the
// far left and a blue ball at the near right.
class SdlSceneTest : public ::testing::Test {
protected:
    static constexpr int W = 270, H = 480;
    eng::Engine engine;
    eng::Camera* cam = sdltest::TopCamera();
    void SetUp() override {
        sdltest::Shape("floor", eng::MeshKind::Plane, {0, 0, 0}, {4, 1, 6}, {0, 0.5f, 0, 1});
        red = sdltest::Shape("block", eng::MeshKind::Cube, {-6, 1, 4}, {3, 2, 3}, {1, 0, 0, 1});
        blue = sdltest::Shape("unit", eng::MeshKind::Sphere, {6, 1, -4}, {2, 2, 2}, {0, 0, 1, 1});
        // Makes WorldToScreenPoint answer in pixels of a W x H picture, which At relies on.
        eng::ScreenMetrics::Set({W, H});
    }
    void TearDown() override {
        // Only the last picture is freed here; a test that draws again into `shot` must free the
        // earlier one first.
        if (shot) SDL_FreeSurface(shot);
    }
    // The pixel of `shot` where the camera sees a world point now. It fits the picture only while
    // the camera and the screen size are as they were at the drawing. What lies nearer to the
    // camera on that line is what is read.
    SDL_Color At(eng::Vec3 world) {
        eng::Vec3 s = cam->WorldToScreenPoint(world);
        return PixelAt(shot, static_cast<int>(s.x), static_cast<int>(s.y));
    }
    eng::MeshRenderer* red = nullptr;
    eng::MeshRenderer* blue = nullptr;
    SDL_Surface* shot = nullptr;
};

TEST_F(SdlSceneTest, DrawsFloorAndShapesWhereTheCameraSeesThem) {
    shot = sdltest::DrawFrame(W, H);
    // The block is 2 high and centred at y 1, so y 2 is on its top face. The ball is probed at its
    // centre, which shows the side turned to the camera.
    SDL_Color floor = At({0, 0, 0}), block = At({-6, 2, 4}), unit = At({6, 1, -4});
    EXPECT_GT(floor.g, 60);
    EXPECT_LT(floor.r, 30);
    EXPECT_GT(block.r, 120);
    EXPECT_LT(block.g, 40);
    EXPECT_GT(unit.b, 120);
    EXPECT_LT(unit.r, 40);
    SDL_Color corner = PixelAt(shot, 0, H - 1);  // the sky above the far edge of the floor
    EXPECT_EQ(corner.g, 0);
}

TEST_F(SdlSceneTest, DrawingAtAnotherSizeLeavesTheGamesScreenSizeAlone) {
    eng::ScreenMetrics::Set({1080, 1920});
    shot = sdltest::DrawFrame(W, H);
    EXPECT_EQ(eng::Camera::screenWidth(), 1080);
    EXPECT_EQ(eng::Camera::screenHeight(), 1920);
    // At projects with the game's screen size, so that has to match the small picture again before
    // the probe.
    eng::ScreenMetrics::Set({W, H});
    EXPECT_GT(At({0, 0, 0}).g, 60) << "the picture itself was drawn at its own size";
}

TEST_F(SdlSceneTest, HiddenRenderersAndDestroyedMaterialsAreHandled) {
    red->gameObject().SetActive(false);
    eng::Material* m = blue->sharedMaterial();
    eng::Object::Destroy(m);  // draws in the fallback white
    shot = sdltest::DrawFrame(W, H);
    SDL_Color block = At({-6, 2, 4}), unit = At({6, 1, -4});
    EXPECT_LT(block.r, 30) << "an inactive block is not drawn";
    // The ball was blue with next to no red or green, so both being high can only come from the
    // fallback.
    EXPECT_GT(unit.r, 120);
    EXPECT_GT(unit.g, 120);
}

// The override sits on the renderer and names no flash colour, so the default one shows. The
// block's own red has no green in it, which makes green the telling channel.
TEST_F(SdlSceneTest, FlashAndBlockOverridesChangeTheLook) {
    eng::MaterialPropertyBlock b;
    b.SetFloat("_FlashAmount", 1);
    red->SetPropertyBlock(b);
    shot = sdltest::DrawFrame(W, H);
    SDL_Color block = At({-6, 2, 4});
    EXPECT_GT(block.g, 200) << "full flash is white";
}

TEST_F(SdlSceneTest, NearObjectsCoverFarOnesAndNearPlaneIsClipped) {
    // A tall block straight in front of the camera hides the floor behind it;
    // the floor passes under the camera and must still draw without artefacts.
    sdltest::Shape("wall", eng::MeshKind::Cube, {0, 3, -6}, {4, 6, 1}, {1, 1, 0, 1});
    shot = sdltest::DrawFrame(W, H);
    // The wall is 1 deep around z -6, so z -6.5 is its face towards the camera. The floor behind
    // has almost no red; a high red means the wall won.
    SDL_Color wall = At({0, 3, -6.5f});
    EXPECT_GT(wall.r, 120);
    EXPECT_GT(wall.g, 120);
    EXPECT_LT(wall.b, 40);
}

TEST_F(SdlSceneTest, ParticlesAndShakeShowUp) {
    auto* fx = eng::GameObject::Create("bombPS")->AddComponent<eng::ParticleEffect>();
    fx->transform().SetPosition({0, 1, 0});
    // Without speed the particles stay at the emitter, where the probe looks. Magenta is used
    // because the floor has neither red nor blue.
    fx->startSpeed = 0;
    fx->startSize = 3;
    fx->startColor = {1, 0, 1, 1};
    fx->Play();
    // Play alone is not enough for the picture: the effect needs a step to run before the frame is
    // drawn.
    engine.Step();
    shot = sdltest::DrawFrame(W, H);
    SDL_Color p = At({0, 1, 0});
    EXPECT_GT(p.r, 150);
    EXPECT_GT(p.b, 150);
    SDL_FreeSurface(shot);

    // Clears the particles so that they do not count as a difference between the next two
    // pictures.
    fx->Clear();
    auto* vgo = eng::GameObject::Create("vcam");
    // The virtual camera takes the pose the camera already has, so that only the noise can move
    // the view.
    vgo->transform().SetPosition(cam->transform().position());
    vgo->transform().SetRotation(cam->transform().rotation());
    auto* vcam = vgo->AddComponent<eng::VirtualCamera>();
    auto* noise = vgo->AddComponent<eng::CameraNoise>();
    noise->amplitudeGain = 0;
    engine.Step();
    // The picture to compare with, taken at amplitude 0. It is a local surface, freed below and
    // not by TearDown.
    SDL_Surface* still = sdltest::DrawFrame(W, H);
    noise->amplitudeGain = 3;
    for (int i = 0; i < 5; ++i) engine.Step();
    shot = sdltest::DrawFrame(W, H);
    int differing = 0;
    // Every eighth pixel both ways gives 60 x 34 = 2040 samples, of which more than 20 must
    // differ.
    for (int y = 0; y < H; y += 8)
        for (int x = 0; x < W; x += 8) {
            SDL_Color a = PixelAt(still, x, y), b = PixelAt(shot, x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    SDL_FreeSurface(still);
    EXPECT_GT(differing, 20) << "the shake moves the picture";
    (void)vcam;
}

TEST_F(SdlSceneTest, RingEffectsDrawAShockwaveOnTheGround) {
    auto* fx = eng::GameObject::Create("BombPS")->AddComponent<eng::ParticleEffect>();
    fx->look = "ring";
    fx->burstCount = 40;
    fx->maxParticles = 80;
    // Particles this small hardly show, so the colour found below comes from the wave and not from
    // them.
    fx->startSize = 0.01f;
    fx->startSpeed = 10;
    fx->startLifetime = 2;
    fx->startColor = fx->endColor = {1, 0, 1, 1};
    fx->Play();
    for (int i = 0; i < 3; ++i) engine.Step();
    float reach = 0;
    for (const eng::Particle& p : fx->particles())
        reach += std::sqrt(p.position.x * p.position.x + p.position.z * p.position.z);
    // The wave's outer edge is 1.2 times the particles' mean distance, and 0.9 of that is the
    // middle of its band. With a mean of 1 the edge is at 1.2, the band runs from 0.96 to 1.2 and
    // the probe is at 1.08. The division needs live particles, which the lifetime of 2 s ensures
    // over three steps.
    reach = reach / static_cast<float>(fx->particleCount()) * 1.2f * 0.9f;  // inside the band [0.8, 1] of the wave
    shot = sdltest::DrawFrame(W, H);
    SDL_Color onWave = At({reach, 0, 0}), beyond = At({reach * 2.5f, 0, 0});
    EXPECT_GT(onWave.r, 120);
    EXPECT_GT(onWave.b, 120);
    EXPECT_LT(beyond.b, 60) << "past the wave is open floor";
}

TEST_F(SdlSceneTest, AHealthBarFloatsOverAHurtUnitOnly) {
    auto* bar = blue->gameObject().AddComponent<eng::WorldBar>();
    bar->offset = {0, 2.5f, 0};
    bar->width = 4;
    bar->height = 0.6f;
    bar->fraction = 0.5f;
    bar->shown = true;
    shot = sdltest::DrawFrame(W, H);
    const eng::Vec3 centre = blue->transform().position() + bar->offset;
    // The bar is 4 wide, from -2 to 2 around its centre, so -1 and 1 are the middles of the filled
    // and the empty half.
    SDL_Color filled = At(centre + eng::Vec3{-1.0f, 0, 0}), empty = At(centre + eng::Vec3{1.0f, 0, 0});
    EXPECT_GT(filled.r + filled.g, 300) << "the filled half is bright (yellow at half health)";
    // The sum includes green, so the floor showing through would fail this as well.
    EXPECT_LT(empty.r + empty.g + empty.b, 60) << "the empty half shows the dark back";
    SDL_FreeSurface(shot);
    // The same spot is probed again without the bar, so the brightness seen before must have come
    // from it.
    bar->shown = false;  // a unit at full health shows none
    shot = sdltest::DrawFrame(W, H);
    SDL_Color none = At(centre + eng::Vec3{-1.0f, 0, 0});
    EXPECT_LT(none.r + none.g, 300);
}

TEST_F(SdlSceneTest, AShotFliesAsATracerAndFlashesWhereItLands) {
    // Tracers are kept behind static calls and not in the fixture, so any left from before are
    // dropped first.
    eng::Tracers::Clear();
    engine.Step(0.1f);
    // The shot covers 12 units in 0.2 s. After 0.1 s its head is at x 0, which puts the probes at
    // -3 and 3 on the streak and ahead of it.
    eng::Tracers::Add({-6, 1, 0}, {6, 1, 0}, {1, 0, 1, 1}, 0.2f);
    engine.Step(0.1f);  // half way: the head at x 0, the tail at the shooter
    shot = sdltest::DrawFrame(W, H);
    SDL_Color streak = At({-3, 1, 0}), ahead = At({3, 1, 0});
    EXPECT_GT(streak.r, 120);
    EXPECT_GT(streak.b, 120);
    EXPECT_LT(ahead.b, 60) << "nothing ahead of the head yet";
    SDL_FreeSurface(shot);
    // 0.18 s of the 0.2 s have now passed, and the spot the shot flies to is already lit.
    engine.Step(0.08f);  // landing
    shot = sdltest::DrawFrame(W, H);
    SDL_Color hit = At({6, 1, 0});
    EXPECT_GT(hit.r, 150);
    EXPECT_GT(hit.b, 150);
    SDL_FreeSurface(shot);
    // At 0.38 s in all, the flight is long over; both the flash and the streak must have faded.
    engine.Step(0.2f);  // gone
    shot = sdltest::DrawFrame(W, H);
    EXPECT_LT(At({6, 1, 0}).b, 60);
    EXPECT_LT(At({-3, 1, 0}).b, 60);
}

TEST_F(SdlSceneTest, ANukeBlastSweepsARingOutToItsReachAndFlashesTheGround) {
    auto* fx = eng::GameObject::Create("BombPS")->AddComponent<eng::ParticleEffect>();
    fx->look = "blast";
    // With no burst particles, what is seen is the blast's own drawing.
    fx->burstCount = 0;
    fx->duration = 0.5f;
    // The reach is speed times duration: 8 * 0.5 = 4.
    fx->startSpeed = 8;  // reach 4 m
    fx->Play();
    engine.Step(0.02f);
    shot = sdltest::DrawFrame(W, H);
    SDL_Color flash = At({0, 0, 0});
    EXPECT_GT(flash.r + flash.g + flash.b, 500) << "a white-hot flash at the start (the floor alone is 127)";
    SDL_FreeSurface(shot);
    // 0.02 + 0.33 = 0.35 s of 0.5 s. The ring is by then at more than 80 % of its reach, so it
    // starts fast and slows down; a probe worked out from an even speed, at 2.8 m, would miss it.
    engine.Step(0.33f);  // 70 % of the sweep: the ring at 3.3 to 3.6 m
    shot = sdltest::DrawFrame(W, H);
    SDL_Color ring = At({3.45f, 0, 0}), inside = At({1.0f, 0, 0});
    EXPECT_GT(ring.r, 200);
    EXPECT_GT(ring.g, 120);
    EXPECT_LT(inside.r, 120) << "the flash has faded inside the ring";
}

TEST_F(SdlSceneTest, ScreenshotWritesAPngAndRejectsBadInput) {
    // The process id keeps test processes running at the same time from writing to one file.
    auto path = std::filesystem::temp_directory_path() / ("ba_sdl_shot-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(ba::sdl::SaveFramePng(path.string(), W, H, error)) << error;
    SDL_Surface* png = IMG_Load(path.string().c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, W);
    EXPECT_EQ(png->h, H);
    SDL_FreeSurface(png);
    std::filesystem::remove(path);
    // A width of 0 is refused, and the error text must name the size as the cause.
    EXPECT_FALSE(ba::sdl::SaveFramePng(path.string(), 0, 10, error));
    EXPECT_NE(error.find("size"), std::string::npos);
    EXPECT_FALSE(ba::sdl::SaveFramePng("/nonexistent-dir/x.png", W, H, error));
    // RenderScreenshot has no error text to give back; it reports the same failed write by
    // returning 1.
    EXPECT_EQ(ba::sdl::RenderScreenshot("/nonexistent-dir/x.png", W, H), 1);
}

// The canvas is drawn at the size it is laid out for, so one UI unit is one pixel and probes can
// use the layout's own numbers.
class SdlUiTest : public ::testing::Test {
protected:
    static constexpr int W = 1080, H = 1920;  // the UI's default screen
    eng::Engine engine;
    eng::Canvas* canvas = nullptr;
    void SetUp() override {
        auto* go = eng::GameObject::Create("Canvas");
        canvas = go->AddComponent<eng::Canvas>();
        engine.Step();
    }
    // Makes an element under the canvas and returns its component. `pos` is the offset of its
    // middle from the canvas's middle, with y up, so the element is centred on pixel (W / 2 +
    // pos.x, H / 2 + pos.y).
    template <class T>
    T* Add(const char* name, eng::Vec2 pos, eng::Vec2 size) {
        auto* go = eng::GameObject::Create(name);
        go->transform().SetParent(&canvas->transform(), false);
        auto& rt = eng::RectTransform::Of(*go);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return go->AddComponent<T>();
    }
};

TEST_F(SdlUiTest, DrawsHorizontalAndFullFills) {
    auto* bar = Add<eng::Image>("bar", {0, 0}, {400, 100});
    bar->SetColor({1, 0, 0, 1});
    bar->SetType(eng::Image::Type::Filled);
    bar->SetFillMethod(eng::Image::FillMethod::Horizontal);
    bar->SetFillOrigin(0);
    bar->SetFillAmount(0.5f);
    SDL_Surface* s = sdltest::DrawFrame(W, H);
    // The bar spans 200 to either side of the middle; at half fill from the left it ends at the
    // middle, and the probes sit halfway along each half.
    SDL_Color left = PixelAt(s, W / 2 - 100, H / 2), right = PixelAt(s, W / 2 + 100, H / 2);
    SDL_FreeSurface(s);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(right.r, 30) << "the unfilled half is not drawn";

    bar->SetFillMethod(eng::Image::FillMethod::Radial360);
    // A full radial fill covers the whole rectangle. The probe lies in the half that was empty
    // before.
    bar->SetFillAmount(1);
    s = sdltest::DrawFrame(W, H);
    SDL_Color full = PixelAt(s, W / 2 + 150, H / 2 + 30);
    SDL_FreeSurface(s);
    EXPECT_GT(full.r, 200);
}

TEST_F(SdlUiTest, DrawsSpritesAndRichTextLabels) {
    eng::Texture* tex = eng::Texture::Create("test_checker", 16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) tex->SetPixel(x, y, x < 8 ? eng::Color{0, 0, 1, 1} : eng::Color{0, 1, 0, 1});
    auto* img = Add<eng::Image>("icon", {0, 300}, {200, 100});
    // The sprite is the whole texture, so on a 200 wide image the blue and green halves are 100
    // wide each and are probed at their middles.
    img->SetSprite(eng::Sprite::Create("test_checker", tex));
    auto* label = Add<eng::Text>("label", {0, -300}, {800, 200});
    label->SetFontSize(80);
    label->SetAlignment(eng::TextAnchor::MiddleCenter);
    // "bold" has no colour tag and is drawn in the label's default white, which is what
    // whitePixels counts.
    label->SetText("<color=#ff0000>RED</color> <b>bold</b>");
    SDL_Surface* s = sdltest::DrawFrame(W, H);
    SDL_Color leftHalf = PixelAt(s, W / 2 - 50, H / 2 + 300), rightHalf = PixelAt(s, W / 2 + 50, H / 2 + 300);
    EXPECT_GT(leftHalf.b, 200);
    EXPECT_GT(rightHalf.g, 200);
    int redPixels = 0, whitePixels = 0;
    // Covers the label's rectangle, 800 x 200 around 300 below the middle. Only one pixel in four
    // is looked at, so the counts are about a quarter of the real ink.
    for (int y = H / 2 - 400; y < H / 2 - 200; y += 2)
        for (int x = 140; x < W - 140; x += 2) {
            SDL_Color c = PixelAt(s, x, y);
            redPixels += c.r > 200 && c.g < 60;
            whitePixels += c.r > 200 && c.g > 200 && c.b > 200;
        }
    SDL_FreeSurface(s);
    // Asked only now, so that the sprite is checked even where there is no font. The drawer gets
    // no SDL renderer because it is only asked about its font.
    if (!ba::sdl::SdlRenderer(nullptr).hasFont()) GTEST_SKIP() << "no font on this machine";
    EXPECT_GT(redPixels, 50);
    EXPECT_GT(whitePixels, 50);
}

// A marked word gets its highlight behind it, over the space to a marked
// neighbour, and nowhere else.
TEST_F(SdlUiTest, MarkedWordsAreHighlightedBehindTheirText) {
    if (!ba::sdl::SdlRenderer(nullptr).hasFont()) GTEST_SKIP() << "no font on this machine";
    auto* label = Add<eng::Text>("label", {0, 0}, {1000, 200});
    label->SetFontSize(60);
    label->SetAlignment(eng::TextAnchor::MiddleLeft);
    label->SetText("plain <mark=#00ff00>one two</mark> plain");
    SDL_Surface* s = sdltest::DrawFrame(W, H);
    // Start values turned round: if no green is found, first stays above last and the ASSERT_LT
    // below fails.
    int first = W, last = -1;
    for (int x = 0; x < W; ++x) {
        const SDL_Color c = PixelAt(s, x, H / 2 + 25);  // low in the line, below most letters' middles
        // Low red and blue keep the white letters out, so only the highlight counts.
        if (c.g > 200 && c.r < 90 && c.b < 90) {
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    int gapGreen = 0;  // the space between the two marked words is highlighted too
    // The two marked words have three letters each, so the space between them is near the middle
    // of the green span; 10 pixels to either side allow for uneven letters.
    const int mid = (first + last) / 2;
    for (int x = mid - 10; x <= mid + 10; ++x) gapGreen += PixelAt(s, x, H / 2 + 25).g > 200;
    SDL_FreeSurface(s);
    ASSERT_LT(first, last) << "no highlight drawn";
    // The label starts at W / 2 - 500, and the first plain word takes up more than the 100 pixels
    // allowed for here.
    EXPECT_GT(first, W / 2 - 500 + 100) << "the plain word before it is not highlighted";
    EXPECT_LT(last, W / 2 + 500 - 100) << "the plain word after it is not highlighted";
    EXPECT_GT(gapGreen, 0);
}

TEST_F(SdlUiTest, BorderedSpritesStretchWithTheirCornersKept) {
    // A 16 x 16 sprite: a 4-pixel red frame around a green middle.
    eng::Texture* tex = eng::Texture::Create("test_frame", 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            tex->SetPixel(x, y,
                          (x < 4 || y < 4 || x >= 12 || y >= 12) ? eng::Color{1, 0, 0, 1} : eng::Color{0, 1, 0, 1});
    auto* plate = Add<eng::Image>("plate", {0, 0}, {600, 200});
    // The rectangle takes in the whole texture, and the border marks 4 pixels on each side.
    // Corners keep their size, the sides stretch along their length only, and the 8 x 8 middle
    // fills the rest.
    plate->SetSprite(eng::Sprite::Create("test_frame", tex, {0, 0, 16, 16}, {4, 4, 4, 4}));
    SDL_Surface* s = sdltest::DrawFrame(W, H);
    // The frame stays 4 units wide: 10 units in from the left edge is already the middle.
    SDL_Color edge = PixelAt(s, W / 2 - 298, H / 2), inside = PixelAt(s, W / 2 - 290, H / 2);
    SDL_FreeSurface(s);
    EXPECT_GT(edge.r, 200);
    EXPECT_GT(inside.g, 200) << "a stretched frame would be 150 units wide here";
    EXPECT_LT(inside.r, 60);
}

TEST_F(SdlUiTest, RadialFillsCoverTheirSectorOnly) {
    auto* dial = Add<eng::Image>("dial", {0, 0}, {400, 400});
    dial->SetColor({0, 1, 0, 1});
    dial->SetType(eng::Image::Type::Filled);
    dial->SetFillMethod(eng::Image::FillMethod::Radial360);
    dial->SetFillOrigin(2);  // from the top
    dial->SetFillClockwise(true);
    // A quarter of 360 degrees is 90, which clockwise from the top is the upper right quarter.
    dial->SetFillAmount(0.25f);  // twelve to three o'clock
    SDL_Surface* s = sdltest::DrawFrame(W, H);
    const int cx = W / 2, cy = H / 2;
    struct Probe {
        int dx, dy;
        bool filled;
    } probes[] = {
        {100, 100, true},   {150, 20, true},    {20, 150, true},  // upper right quarter
        {-100, 100, false}, {100, -100, false}, {-100, -100, false},
    };
    // The probes (150, 20) and (20, 150) lie about 8 degrees inside the two edges of the sector,
    // so a fill that starts or stops too far in is noticed.
    for (const Probe& p : probes) EXPECT_EQ(PixelAt(s, cx + p.dx, cy + p.dy).g > 200, p.filled) << p.dx << "," << p.dy;
    SDL_FreeSurface(s);
    dial->SetFillClockwise(false);  // twelve to nine o'clock
    s = sdltest::DrawFrame(W, H);
    EXPECT_GT(PixelAt(s, cx - 100, cy + 100).g, 200);
    EXPECT_LT(PixelAt(s, cx + 100, cy + 100).g, 60);
    SDL_FreeSurface(s);
}

TEST_F(SdlUiTest, GroupAlphaFadesWhatIsBelowIt) {
    auto* panel = Add<eng::Image>("panel", {0, 0}, {400, 400});
    panel->SetColor({1, 1, 1, 1});
    auto* group = panel->gameObject().AddComponent<eng::CanvasGroup>();
    // Half of 255 is about 128, and the dark background adds a little, hence the bounds of 110 and
    // 160.
    group->SetAlpha(0.5f);
    SDL_Surface* s = sdltest::DrawFrame(W, H);
    SDL_Color c = PixelAt(s, W / 2, H / 2);
    SDL_FreeSurface(s);
    EXPECT_GT(c.r, 110);
    EXPECT_LT(c.r, 160) << "half of white over the dark background";
    // At alpha 0 the panel adds nothing and the background alone is left.
    group->SetAlpha(0);
    s = sdltest::DrawFrame(W, H);
    EXPECT_LT(PixelAt(s, W / 2, H / 2).r, 40);
    SDL_FreeSurface(s);
}

TEST_F(SdlUiTest, LongLabelsWrapInsideTheirRectangle) {
    if (!ba::sdl::SdlRenderer(nullptr).hasFont()) GTEST_SKIP() << "no font on this machine";
    auto* label = Add<eng::Text>("label", {0, 0}, {300, 600});
    label->SetFontSize(60);
    label->SetColor({1, 1, 1, 1});
    label->SetText("one two three four five six");
    SDL_Surface* s = sdltest::DrawFrame(W, H);
    int rows = 0, outside = 0;
    bool inRow = false;
    // Goes down the label from its top, one pixel row at a time. A line of text is counted where a
    // row with ink follows one without.
    for (int y = H / 2 + 300; y > H / 2 - 300; --y) {
        bool ink = false;
        for (int x = 0; x < W; x += 2) {
            SDL_Color c = PixelAt(s, x, y);
            if (c.r > 180) {
                ink = true;
                // The label reaches 150 to either side of the middle; 10 more are allowed for
                // letter edges.
                outside += x < W / 2 - 160 || x > W / 2 + 160;
            }
        }
        rows += ink && !inRow;
        inRow = ink;
    }
    SDL_FreeSurface(s);
    EXPECT_GE(rows, 3) << "six words at this size need several lines in 300 units";
    EXPECT_EQ(outside, 0) << "no word runs past the rectangle";
}

}  // namespace
