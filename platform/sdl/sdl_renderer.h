#pragma once
// The engine's Renderer on an SDL_Renderer (a window's, or a software one on
// a surface for screenshots): clears to the camera's background, draws the
// scene through the camera, then the UI model.
#include <memory>

#include "engine/render/renderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace ba::sdl {

class Fonts;
class TextCache;
class TextureCache;
class SceneDrawer;
class UiDrawer;
class WorldOverlayDrawer;
class TtfMeasurer;

class SdlRenderer final : public eng::Renderer {
public:
    // renderer is not owned and must outlive this object. Installs the font's
    // text measurer for UI layout while it lives. target: the surface of a
    // software renderer (ARGB8888), when there is one; large see-through
    // panels are then blended straight into it, which SDL does slowly.
    explicit SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    ~SdlRenderer() override;

    // One frame of a window or picture of windowWidth x windowHeight pixels:
    // the game area of it (eng::Screen::GameArea) drawn through the camera
    // and the UI, the bars beside it (a pillarbox on a wide window) black.
    void DrawWindowFrame(int windowWidth, int windowHeight);

    // Between fixed steps (GameWindow::Draw): NoteStep before each engine
    // step, SetBlend before drawing; see SceneDrawer::RememberPoses.
    void NoteStep();
    void SetBlend(float blend);

    void BeginFrame(int width, int height) override;
    void DrawScene(const eng::Camera* camera) override;
    void DrawUi() override;
    void EndFrame() override;

    int sceneTriangles() const;
    int sceneShapes() const;  // mesh renderers drawn in the last frame
    int uiItems() const;
    bool hasFont() const;

private:
    SDL_Renderer* renderer_;
    int width_ = 0, height_ = 0;
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<SceneDrawer> scene_;
    std::unique_ptr<UiDrawer> ui_;
    std::unique_ptr<WorldOverlayDrawer> overlay_;
    std::unique_ptr<TtfMeasurer> measurer_;
};

}  // namespace ba::sdl
