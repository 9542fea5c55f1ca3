#include "engine/render/renderer.h"

#include "engine/render/camera.h"
#include "engine/render/render_registry.h"

namespace eng {

// Leaked on purpose: components may be freed during static destruction.
std::vector<MeshRenderer*>& RenderRegistry::meshes() {
    static auto* v = new std::vector<MeshRenderer*>();
    return *v;
}
std::vector<ParticleEffect*>& RenderRegistry::particles() {
    static auto* v = new std::vector<ParticleEffect*>();
    return *v;
}
std::vector<Camera*>& RenderRegistry::cameras() {
    static auto* v = new std::vector<Camera*>();
    return *v;
}
std::vector<WorldBar*>& RenderRegistry::bars() {
    static auto* v = new std::vector<WorldBar*>();
    return *v;
}
RenderRegistry::TracerRing& RenderRegistry::tracers() {
    static TracerRing ring;
    return ring;
}

namespace RenderWorld {
std::span<MeshRenderer* const> MeshRenderers() { return RenderRegistry::meshes(); }
std::span<ParticleEffect* const> ParticleEffects() { return RenderRegistry::particles(); }
std::span<Camera* const> Cameras() { return RenderRegistry::cameras(); }
std::span<WorldBar* const> WorldBars() { return RenderRegistry::bars(); }
}  // namespace RenderWorld

void RenderFrame(Renderer& renderer, int width, int height) {
    renderer.BeginFrame(width, height);
    renderer.DrawScene(Camera::main());
    renderer.DrawUi();
    renderer.EndFrame();
}

}  // namespace eng
