#include "src/match/unit_look.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"
#include "src/match/character.h"
#include "src/match/target_finder.h"

namespace ba {

namespace {
constexpr float kStepsPerMetre = 1.1f;  // strides of the walk bob
constexpr float kBobHeight = 0.12f;     // metres at a full stride
constexpr float kSwayDegrees = 5.0f;
constexpr float kRecoilSeconds = 0.14f;  // the kick of one shot dies away in this
constexpr float kRecoilDegrees = 9.0f;
constexpr float kFallDegrees = 84.0f;  // nearly flat: the body lies on its back
constexpr float kSinkMetres = 0.25f;   // how far a fallen body settles into the floor

float EaseOutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
}  // namespace

void UnitLook::Reflect(eng::TypeBuilder<UnitLook>& t) {
    t.Name("ba.UnitLook").Static("kDeathFallSeconds", &UnitLook::kDeathFallSeconds);
}

UnitLook::Pose UnitLook::PoseFor(float deadSeconds, float walkPhase, float speed, float recoil) {
    if (deadSeconds >= 0) {
        const float t = EaseOutQuad(eng::Clamp01(deadSeconds / kDeathFallSeconds));
        return {{0, -kSinkMetres * t, 0}, eng::Quat::Euler(-kFallDegrees * t, 0, 0)};
    }
    const float stride = eng::Clamp01(speed / 3.0f);
    const float bob = kBobHeight * stride * std::fabs(std::sin(walkPhase));
    const float sway = kSwayDegrees * stride * std::sin(walkPhase);
    return {{0, bob, 0}, eng::Quat::Euler(-kRecoilDegrees * recoil, 0, sway)};
}

void UnitLook::FitParts(bool heavy) {
    const float w = bodyWidth, h = bodyHeight;
    if (eng::MeshRenderer* r = head.get()) {
        const float d = heavy ? 0.5f * w : 0.56f * w;
        r->transform().SetLocalScale({d, d, d});
        // On the shoulders: the body's top, less a little so the head sits on it.
        r->transform().SetLocalPosition(
            {0, (heavy ? 0.62f : 1.0f) * h + (heavy ? 0.42f : 0.2f) * d, heavy ? -0.1f * w : 0.0f});
    }
    if (eng::MeshRenderer* r = weapon.get()) {
        // The basic unit holds a rifle at its side; the heavy one a cannon in front.
        const eng::Vec3 size =
            heavy ? eng::Vec3{0.3f * w, 0.3f * w, 0.95f * w} : eng::Vec3{0.16f * w, 0.16f * w, 0.8f * w};
        weaponRest_ = heavy ? eng::Vec3{0, 0.4f * h, 0.55f * w} : eng::Vec3{0.42f * w, 0.45f * h, 0.4f * w};
        r->transform().SetLocalScale(size);
        r->transform().SetLocalPosition(weaponRest_);
    }
}

void UnitLook::ShowDead(bool dead) {
    Character* u = unit.get();
    eng::MeshRenderer* body = u ? u->mesh.get() : nullptr;
    if (dead && deadLook) {
        if (body) body->SetSharedMaterial(deadLook);
        if (eng::MeshRenderer* h = head.get()) h->SetSharedMaterial(deadLook);
    } else if (!dead && u) {
        // Back in play: the unit's own look (it shows no other after a respawn),
        // on every body, since it may come back as another type than it died as.
        for (const auto& b : u->teamMesh)
            if (b && b->sharedMaterial() == deadLook) b->SetSharedMaterial(u->onBuff ? u->buffedMat() : u->nerfedMat());
    }
    shownDead_ = dead;
}

void UnitLook::LateUpdate() {
    if (eng::RenderWorld::Unseen()) return;  // poses, dark bodies and sparks are for the eye only
    Character* u = unit.get();
    eng::Transform* p = pose.get();
    if (!u || !p) return;
    const float dt = eng::Time::deltaTime();

    // The head and weapon follow whichever body the unit shows.
    int variant = -1;
    for (std::size_t i = 0; i < u->teamMesh.size(); ++i)
        if (u->teamMesh[i] == u->mesh) variant = static_cast<int>(i);
    if (variant != shownVariant_) {
        FitParts(variant >= 2);
        shownVariant_ = variant;
    }

    const bool dead = u->IsDead() && !u->OnBase();
    const float deadSeconds = dead ? std::max(0.0f, u->SecondsDead()) : -1.0f;
    // A body shown while dead is dark (the hit flash's restore would bring the
    // living look back; this runs after it every frame).
    if (dead || shownDead_) ShowDead(dead);
    if (!dead && u->mesh && head && head->sharedMaterial() != u->mesh->sharedMaterial())
        head->SetSharedMaterial(u->mesh->sharedMaterial());

    // Walking: strides from the ground covered since the last frame.
    const eng::Vec3 here = u->MyTransform().position();
    eng::Vec3 moved = here - lastPosition_;
    moved.y = 0;
    lastPosition_ = here;
    const float speed = dt > 0 ? std::min(moved.Length() / dt, 20.0f) : 0.0f;
    walkPhase_ = std::fmod(walkPhase_ + moved.Length() * kStepsPerMetre * eng::kPi, 2.0f * eng::kPi);

    // A shot: the finder's next shot moved one fire interval ahead.
    if (TargetFinder* f = u->Finder()) {
        if (f->fireTime != lastFireTime_ && !dead && std::fabs(f->fireTime - eng::Time::time() - u->FireRate()) < 0.05f)
            recoil_ = 1.0f;
        lastFireTime_ = f->fireTime;
    }
    recoil_ = std::max(0.0f, recoil_ - (dt > 0 ? dt / kRecoilSeconds : 0.0f));

    // Sparks at each hit that did not come with the unit's (re)spawn.
    if (u->currentHealth < lastHealth_ - 1e-3f && hitSparks) {
        hitSparks->gameObject().SetActive(true);
        hitSparks->Play();
    }
    lastHealth_ = u->currentHealth;

    // Written only when it changed: a body lying still or a unit standing
    // costs its transforms nothing.
    const Pose shown = PoseFor(deadSeconds, walkPhase_, dead ? 0.0f : speed, recoil_);
    if (shown.position != p->localPosition()) p->SetLocalPosition(shown.position);
    if (shown.rotation != p->localRotation()) p->SetLocalRotation(shown.rotation);
    if (eng::MeshRenderer* r = weapon.get()) {
        const eng::Vec3 at = weaponRest_ - eng::Vec3{0, 0, 0.22f * bodyWidth * recoil_};
        if (at != r->transform().localPosition()) r->transform().SetLocalPosition(at);
    }
}

}  // namespace ba
