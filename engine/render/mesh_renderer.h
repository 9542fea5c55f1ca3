#pragma once
// A drawable mesh on a scene object: a built-in shape or a named mesh that
// the platform knows how to draw, one material and per-renderer overrides.
// Drawn while the component is enabled and its object active.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/material.h"

namespace eng {

enum class MeshKind { Cube, Sphere, Capsule, Cylinder, Quad, Plane, Named };

const char* MeshKindName(MeshKind k);  // "cube", "sphere", ..., "named"
// Parses those names; false for anything else.
bool ParseMeshKind(std::string_view s, MeshKind* out);

class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    // Shape in local space: Cube, Sphere (diameter 1), Capsule and Cylinder
    // (height 2, diameter 1, along y), Quad (1 x 1 in x/y), Plane (10 x 10 in
    // x/z). The transform's scale sizes them.
    MeshKind mesh = MeshKind::Cube;
    // For MeshKind::Named; the platform maps names to shapes. The SDL front
    // end knows "disc", "ring", "cone" and "pyramid" (unit size, on x/z).
    std::string meshName;

    // The material is not owned; a destroyed material reads as none.
    Material* sharedMaterial() const { return material_.get(); }
    void SetSharedMaterial(Material* m) { material_ = m; }

    // Overrides: the block's values are copied (later changes to the block
    // need another SetPropertyBlock). An empty block removes every override.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    bool HasPropertyBlock() const { return !overrides_.isEmpty(); }

    // What a renderer draws: the override if present, else the material's
    // value, else the fallback.
    Color ResolveColor(int propertyId, Color fallback) const;
    float ResolveFloat(int propertyId, float fallback) const;
    const Texture* ResolveTexture(int propertyId) const;

    // Active, enabled and not destroyed.
    bool isVisible() const { return IsActiveAndEnabled(); }

private:
    Ref<Material> material_;
    MaterialPropertyBlock overrides_;
    int registryIndex_ = -1;
    friend struct RenderRegistry;
};

}  // namespace eng
