#pragma once
// The drawing side of the engine: a Renderer is what a platform implements,
// and the render registry lets it walk every live camera, mesh renderer and
// particle effect without allocating.
//
// The registry holds every constructed component of those types in the
// current engine, active or not; a drawer skips the ones that are not active
// and enabled. The spans are valid until the next creation or destruction of
// such a component.
#include <span>

namespace eng {

class Camera;
class MeshRenderer;
class ParticleEffect;
class WorldBar;

namespace RenderWorld {
std::span<MeshRenderer* const> MeshRenderers();
std::span<ParticleEffect* const> ParticleEffects();
std::span<Camera* const> Cameras();
std::span<WorldBar* const> WorldBars();  // also every constructed one; draw the isVisible() ones

// An engine that no platform will ever draw (a headless match) may be marked
// unseen: what only shows is then left out (particles are not simulated,
// animators hold their state, the game's looks skip their frames), while
// everything the simulation reads goes on as before. Off by default.
void SetUnseen(bool unseen);
bool Unseen();
}  // namespace RenderWorld

// One frame: BeginFrame, DrawScene through the camera (may be nullptr: only
// the background), DrawUi, EndFrame. Width and height are the target's pixels.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void BeginFrame(int width, int height) = 0;
    virtual void DrawScene(const Camera* camera) = 0;
    virtual void DrawUi() = 0;
    virtual void EndFrame() = 0;
};

// Draws one frame through Camera::main().
void RenderFrame(Renderer& renderer, int width, int height);

}  // namespace eng
