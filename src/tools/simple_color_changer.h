#pragma once
// Overrides colour, emission, metallic, smoothness and main texture of a
// set of renderers through one property block, by index: entry i of each
// array goes to renderer i. The block is not emptied between renderers, so a
// renderer whose entries are missing from a shorter array gets the values
// last set for an earlier one.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

class SimpleColorChanger : public eng::Component {
public:
    // Runs when the component starts (after the scene has set its arrays);
    // call again after editing them.
    void ChangeMaterialProperties();

    std::vector<eng::Ref<eng::MeshRenderer>> rend;
    std::vector<eng::Color> color;             // "_Color"
    std::vector<eng::Color> emission;          // "_Emission"
    std::vector<float> metallic;               // "_Metallic"
    std::vector<float> smoothness;             // "_Smoothness"
    std::vector<const eng::Texture*> texture;  // "_MainTex"
    bool hasPropertyBlock() const { return propertyBlock_ != nullptr; }
    const eng::MaterialPropertyBlock* propertyBlock() const { return propertyBlock_.get(); }

    static void Reflect(eng::TypeBuilder<SimpleColorChanger>& t) { t.Name("SimpleColorChanger"); }

protected:
    void Start() override { ChangeMaterialProperties(); }

private:
    std::unique_ptr<eng::MaterialPropertyBlock> propertyBlock_;
};
