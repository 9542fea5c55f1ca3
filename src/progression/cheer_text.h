#pragma once
// A pop-in cheer: a random sprite that spins and grows in with a particle
// burst, stays animDelay seconds and shrinks away. A scene control or event
// starts it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/render/texture.h"

namespace eng {
class Image;
class ParticleEffect;
}  // namespace eng

namespace ba {

class CheerText : public eng::Component {
public:
    eng::Ref<eng::ParticleEffect> particle;
    eng::Ref<eng::Image> image;
    std::vector<const eng::Sprite*> sprites;
    float initialRot = 45.0f;  // degrees, rotation while hidden
    float animScale = 1.0f;
    float animLength = 0.4f;  // seconds of each tween
    float animDelay = 0.5f;   // seconds shown

    void StartAnimation();
    void EndAnimation();
    void ResetAnim();

    static void Reflect(eng::TypeBuilder<CheerText>& t);

protected:
    void Awake() override;
};

}  // namespace ba
