/*
 * Plays a cheer as a chain of tweens on one image. StartAnimation turns and grows it, the end of
 * the growth calls EndAnimation, and the end of the shrinking calls ResetAnim, which restores the
 * hidden pose for the next start. Without an image each of these steps returns at once.
 */
#include "src/progression/cheer_text.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/image.h"

namespace ba {

void CheerText::Reflect(eng::TypeBuilder<CheerText>& t) {
    t.Name("ba.CheerText")
        .Field("initialRot", &CheerText::initialRot, eng::Marker::SceneData)
        .Field("animScale", &CheerText::animScale, eng::Marker::SceneData)
        .Field("animLength", &CheerText::animLength, eng::Marker::SceneData)
        .Field("animDelay", &CheerText::animDelay, eng::Marker::SceneData)
        .Method("StartAnimation", &CheerText::StartAnimation);
}

void CheerText::Awake() { ResetAnim(); }

void CheerText::ResetAnim() {
    if (!image) return;
    eng::Transform& t = image->transform();
    t.SetLocalScale(eng::Vec3::Zero());
    t.SetLocalRotation(eng::Quat::AngleAxis(initialRot, eng::Vec3::Forward()));
}

void CheerText::StartAnimation() {
    if (!image) return;
    // With no sprites there is no valid index to draw, so the image keeps the one it has.
    if (!sprites.empty())
        image->SetSprite(sprites[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(sprites.size())))]);
    eng::Transform* t = &image->transform();
    // The callback tests this reference first, so a component gone before the tween ends is not
    // called.
    eng::Ref<CheerText> self(this);
    eng::Tweens::Rotate(t, eng::Vec3::Zero(), animLength);
    eng::Tweens::Scale(t, {animScale, animScale, 0}, animLength).SetEase(eng::Ease::OutBack).SetOnComplete([self] {
        if (self) self->EndAnimation();
    });
    if (particle) particle->Play();
}

void CheerText::EndAnimation() {
    if (!image) return;
    eng::Ref<CheerText> self(this);
    // With the default timings the cheer takes 0.4 + 0.5 + 0.4 = 1.3 seconds in total.
    eng::Tweens::Scale(&image->transform(), eng::Vec3::Zero(), animLength)
        .SetEase(eng::Ease::InBack)
        .SetDelay(animDelay)
        .SetOnComplete([self] {
            if (self) self->ResetAnim();
        });
}

}  // namespace ba
