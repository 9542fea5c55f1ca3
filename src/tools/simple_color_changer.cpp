/*
 * Pushes material overrides to a list of renderers through one block, created on the first call
 * and reused by later ones.
 */
#include "src/tools/simple_color_changer.h"

void SimpleColorChanger::ChangeMaterialProperties() {
    if (!propertyBlock_) propertyBlock_ = std::make_unique<eng::MaterialPropertyBlock>();
    for (std::size_t i = 0; i < rend.size(); ++i) {
        if (i < color.size()) propertyBlock_->SetColor("_Color", color[i]);
        if (i < emission.size()) propertyBlock_->SetColor("_Emission", emission[i]);
        if (i < metallic.size()) propertyBlock_->SetFloat("_Metallic", metallic[i]);
        if (i < smoothness.size()) propertyBlock_->SetFloat("_Smoothness", smoothness[i]);
        if (i < texture.size()) propertyBlock_->SetTexture("_MainTex", texture[i]);
        // An absent renderer is skipped only after its entries entered the block, so they still
        // carry over.
        if (eng::MeshRenderer* r = rend[i].get()) r->SetPropertyBlock(*propertyBlock_);
    }
}
