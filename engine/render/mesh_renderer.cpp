/*
 * Keeps each mesh renderer listed in the current engine's registry for its whole life and answers
 * which property value applies when it is drawn. Lookups try the renderer's own overrides first,
 * then the shared material, then a fallback.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/render_registry.h"

namespace eng {

namespace {
// Indexed by MeshKind, so the order must match the enum; the bound of 7 in ParseMeshKind must grow
// with it.
constexpr const char* kNames[] = {"cube", "sphere", "capsule", "cylinder", "quad", "plane", "named"};
}  // namespace

const char* MeshKindName(MeshKind k) { return kNames[static_cast<int>(k)]; }

bool ParseMeshKind(std::string_view s, MeshKind* out) {
    for (int i = 0; i < 7; ++i)
        if (s == kNames[i]) {
            *out = static_cast<MeshKind>(i);
            return true;
        }
    return false;
}

MeshRenderer::MeshRenderer() { RenderRegistry::Add(RenderRegistry::Get().meshes, this); }
MeshRenderer::~MeshRenderer() { RenderRegistry::Remove(RenderRegistry::Get().meshes, this); }

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    // Clearing first makes this a replacement: an override missing from the new block does not
    // linger.
    overrides_.Clear();
    overrides_.properties().MergeFrom(block.properties());
}

void MeshRenderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    out.Clear();
    out.properties().MergeFrom(overrides_.properties());
}

Color MeshRenderer::ResolveColor(int id, Color fallback) const {
    Color c = fallback;
    if (overrides_.properties().TryGetColor(id, &c)) return c;
    // Also reached when the override exists under this id but holds another kind, since
    // TryGetColor then reports false.
    if (const Material* m = sharedMaterial(); m && m->properties().TryGetColor(id, &c)) return c;
    return fallback;
}

float MeshRenderer::ResolveFloat(int id, float fallback) const {
    float v = fallback;
    if (overrides_.properties().TryGetFloat(id, &v)) return v;
    if (const Material* m = sharedMaterial(); m && m->properties().TryGetFloat(id, &v)) return v;
    return fallback;
}

const Texture* MeshRenderer::ResolveTexture(int id) const {
    const Texture* t = nullptr;
    if (overrides_.properties().TryGetTexture(id, &t)) return t;
    if (const Material* m = sharedMaterial(); m && m->properties().TryGetTexture(id, &t)) return t;
    return nullptr;
}

}  // namespace eng
