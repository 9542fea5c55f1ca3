/*
 * Hands out the current engine's component lists as spans and fixes the call order of a frame. The
 * spans view the registry's own vectors, where a removal moves the last entry into the gap, so
 * destroy nothing listed while walking one.
 */
#include "engine/render/renderer.h"

#include "engine/render/camera.h"
#include "engine/render/render_registry.h"

namespace eng {

namespace RenderWorld {
std::span<MeshRenderer* const> MeshRenderers() { return RenderRegistry::Get().meshes; }
std::span<ParticleEffect* const> ParticleEffects() { return RenderRegistry::Get().particles; }
std::span<Camera* const> Cameras() { return RenderRegistry::Get().cameras; }
std::span<WorldBar* const> WorldBars() { return RenderRegistry::Get().bars; }
void SetUnseen(bool unseen) { RenderRegistry::Get().unseen = unseen; }
bool Unseen() { return RenderRegistry::Get().unseen; }
}  // namespace RenderWorld

void RenderFrame(Renderer& renderer, int width, int height) {
    renderer.BeginFrame(width, height);
    renderer.DrawScene(Camera::main());
    renderer.DrawUi();
    renderer.EndFrame();
}

}  // namespace eng
