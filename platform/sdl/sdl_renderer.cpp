/*
 * Draws a frame by passing the scene, overlay and UI to their own drawers, which share one SDL
 * renderer. DrawWindowFrame sets up the viewport and has eng::RenderFrame call back into the
 * overrides here. BeginFrame must come first, since it stores the size that DrawScene and DrawUi
 * use.
 */
#include "platform/sdl/sdl_renderer.h"

#include "engine/render/artwork_painter.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/scene_drawer.h"
#include "platform/sdl/texture_cache.h"
#include "platform/sdl/ui_drawer.h"
#include "platform/sdl/world_overlay_drawer.h"

namespace ba::sdl {

namespace {
// Clamps, then rounds to nearest: 0.5 gives 128 and 1.5 gives 255.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(eng::Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

// Later members take references to earlier ones, so their declaration order matters: fonts,
// textures and texts are built before ui_ and destroyed after it.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer),
      fonts_(std::make_unique<Fonts>()),
      textures_(std::make_unique<TextureCache>(renderer)),
      texts_(std::make_unique<TextCache>(renderer, *fonts_)),
      scene_(std::make_unique<SceneDrawer>()),
      ui_(std::make_unique<UiDrawer>(*textures_, *texts_, *fonts_, target)),
      overlay_(std::make_unique<WorldOverlayDrawer>()),
      measurer_(std::make_unique<TtfMeasurer>(*fonts_)) {
    if (fonts_->ok()) eng::Text::SetMeasurer(measurer_.get());
    eng::ArtworkPainter::RunIfDue();
}

// The measurer is removed only if it is still this renderer's own, so one installed later by
// another stays in place.
SdlRenderer::~SdlRenderer() {
    // The measurer went into the current engine's UI when this was made.
    if (eng::Engine::HasCurrent() && &eng::Text::measurer() == measurer_.get()) eng::Text::SetMeasurer(nullptr);
}

void SdlRenderer::DrawWindowFrame(int windowWidth, int windowHeight) {
    const eng::ScreenArea area = eng::Screen::GameArea(windowWidth, windowHeight);
    const bool whole = area.width == windowWidth && area.height == windowHeight;
    if (!whole) {
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // SDL's viewport counts from the top; the game area from the bottom.
        const SDL_Rect view{area.x, windowHeight - area.y - area.height, area.width, area.height};
        // The UI drawer needs the origin as well, because pixels it blends straight into the
        // target surface bypass SDL's viewport.
        SDL_RenderSetViewport(renderer_, &view);
        ui_->SetTargetOrigin(view.x, view.y);
    }
    eng::RenderFrame(*this, area.width, area.height);
    // A frame that fills the window sets no viewport itself, so one left behind here would squeeze
    // it.
    if (!whole) {
        SDL_RenderSetViewport(renderer_, nullptr);
        ui_->SetTargetOrigin(0, 0);
    }
}

void SdlRenderer::NoteStep() { scene_->RememberPoses(); }
void SdlRenderer::SetBlend(float blend) { scene_->SetBlend(blend); }

void SdlRenderer::BeginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    eng::ArtworkPainter::RunIfDue();  // the game's sprites, painted before they are uploaded
    if (eng::Engine::HasCurrent()) textures_->UploadNew();
    eng::Color bg{0.08f, 0.09f, 0.12f, 1};
    // Without a main camera the dark default above is used.
    if (const eng::Camera* cam = eng::Camera::main()) bg = cam->backgroundColor;
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    // A fill, not a clear: a clear would paint over the bars beside a viewport.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // A null rectangle fills the current viewport, and blending is off so that the colour replaces
    // what was there.
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawScene(const eng::Camera* camera) {
    if (!camera) return;
    scene_->Draw(renderer_, *camera, width_, height_);
    // Drawn after the scene and so on top of it; without an engine its clock reads 0.
    overlay_->Draw(renderer_, ViewOf(*camera, width_, height_),
                   eng::Engine::HasCurrent() ? eng::Time::timeExact() : 0.0);
}

void SdlRenderer::DrawUi() { ui_->Draw(renderer_, width_, height_); }

void SdlRenderer::EndFrame() { texts_->EndFrame(); }

int SdlRenderer::sceneTriangles() const { return scene_->lastTriangleCount(); }
int SdlRenderer::sceneShapes() const { return scene_->lastShapeCount(); }
int SdlRenderer::uiItems() const { return ui_->lastItemCount(); }
bool SdlRenderer::hasFont() const { return fonts_->ok(); }

}  // namespace ba::sdl
