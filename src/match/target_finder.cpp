/*
 * Switches a unit between searching and attacking, driven by Update. While searching, a sphere
 * query fills possibleTargets and FindClosestTarget picks from it; an enemy within attackDistance
 * leads to EnableAttack, a farther one is handed to the owner and the search goes on. While
 * attacking, AttackTarget fires once fireTime has passed, and OnTargetDies leads back to
 * searching, called by the target's events or by AttackTarget itself. Init has to come first in
 * each life of the unit, because it sets charScript and reverses what OnDie turns off.
 */
#include "src/match/target_finder.h"

#include <span>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/animator.h"
#include "engine/render/particle_effect.h"
#include "engine/render/tracers.h"
#include "src/match/character.h"
#include "src/match/sounds.h"
#include "src/match/unit_lookup.h"

namespace ba {

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<TargetFinder> kTargetFinderType;

namespace {
eng::Quat Nlerp(eng::Quat a, eng::Quat b, float t) {
    t = eng::Clamp01(t);
    // Take the short way round.
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // b and -b are the same rotation, so a negative dot flips b's sign and the blend runs toward
    // the nearer copy.
    float s = dot < 0 ? -1.0f : 1.0f;
    eng::Quat q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                a.w + (s * b.w - a.w) * t};
    // A component-wise blend of two unit quaternions comes out shorter than 1 and must be
    // stretched back to be a rotation.
    return q.Normalized();
}
}  // namespace

void TargetFinder::Reflect(eng::TypeBuilder<TargetFinder>& t) {
    t.Name("ba.TargetFinder")
        .Base<CachedTransform>()
        .Static("kBufferSize", &TargetFinder::kBufferSize)
        .Field("radius", &TargetFinder::radius, eng::Marker::SceneData)
        .Field("checkInterval", &TargetFinder::checkInterval, eng::Marker::SceneData, eng::FieldRange::Above(0))
        .Field("canFindTargets", &TargetFinder::canFindTargets)
        .Field("canAttack", &TargetFinder::canAttack);
}

void TargetFinder::SetShootPS(eng::ParticleEffect* ps) { shootPS_ = ps; }

// fireTime is left alone here, since EnableAttack sets it before the first shot can fall due.
void TargetFinder::Init(Character* owner) {
    currentTarget = nullptr;
    canAttack = false;
    charScript = owner;
    SetEnabled(true);
    canFindTargets = true;
    if (meshRoot) meshRoot->gameObject().SetActive(true);
    checkTime = eng::Time::time() + checkInterval;
}

void TargetFinder::Update() {
    Character* target = currentTarget.get();
    if (canAttack && target) {
        eng::Vec3 d = (target->MyTransform().position() - MyTransform().position()).Normalized();
        if (meshRoot) {
            // Two units on the same spot give a zero direction, which no look rotation can be
            // built from.
            eng::Quat q = d.SqrLength() > 0 ? eng::Quat::LookRotation(d, {1, 1, 1}) : eng::Quat::Identity();
            // Keeping just y and w leaves the turn about the vertical axis, so the model stays
            // upright when the target stands higher or lower.
            eng::Quat yOnly = eng::Quat{0, q.y, 0, q.w}.Normalized();
            // Closes a share of the remaining turn each frame: 8/60, about 0.13, at 60 frames per
            // second. From 0.125 s per frame on, the share clamps to 1 and the model snaps round.
            meshRoot->SetRotation(Nlerp(meshRoot->rotation(), yOnly, eng::Time::deltaTime() * 8.0f));
        }
        if (eng::Time::time() >= fireTime) AttackTarget();
        // This return is what pauses the search, as canFindTargets stays true during an attack. If
        // the target object goes away, its Ref reads null and the search below resumes by itself.
        return;
    }
    if (meshRoot)
        meshRoot->SetLocalRotation(
            Nlerp(meshRoot->localRotation(), eng::Quat::Identity(), eng::Time::deltaTime() * 5.0f));
    if (canFindTargets && eng::Time::time() >= checkTime) {
        // The mask takes in every unit, so allies and this unit's own collider also use up slots
        // of the buffer; FindClosestTarget skips them.
        int found = eng::Physics::OverlapSphere(MyTransform().position(), radius,
                                                std::span<eng::Collider*>(possibleTargets), CharacterMask());
        FindClosestTarget(found);
        checkTime = eng::Time::time() + checkInterval;
    }
}

void TargetFinder::FindClosestTarget(int quantity) {
    Character* owner = charScript.get();
    if (!owner || !owner->Data()) return;
    Character* best = nullptr;
    float bestDistance = 9999.0f;
    const eng::Vec3 here = MyTransform().position();
    for (int i = 0; i < quantity && i < kBufferSize; ++i) {
        eng::Collider* c = possibleTargets[static_cast<std::size_t>(i)];
        eng::ColliderComponent* comp = eng::ColliderComponent::FromCollider(c);
        if (!comp || &comp->transform() == &MyTransform() || !comp->gameObject().activeInHierarchy()) continue;
        Character* unit = comp->gameObject().GetComponent<Character>();
        if (!unit || unit->CurrentTeam() == owner->CurrentTeam()) continue;
        float distance = eng::Vec3::Distance(here, unit->MyTransform().position());
        // The strict comparison keeps the first of two equally near enemies.
        if (!unit->IsDead() && distance < bestDistance) {
            best = unit;
            bestDistance = distance;
        }
    }
    if (!best) return;
    currentTarget = best;
    // With an attackDistance of 5, an enemy at 7 is passed to the owner and looked for again at
    // the next check, while one at exactly 5 is attacked.
    if (bestDistance > owner->Data()->attackDistance) owner->SetCurrentTarget(best);
    else EnableAttack();
}

void TargetFinder::EnableAttack() {
    Character* target = currentTarget.get();
    Character* owner = charScript.get();
    if (!target || !owner) return;
    // The target may have died between being chosen and this call; then the finder goes back to
    // searching.
    if (target->IsDead()) {
        canFindTargets = true;
        canAttack = false;
        currentTarget = nullptr;
        return;
    }
    canAttack = true;
    Subscribe(target);
    if (owner->anim) owner->anim->SetBool("IsAttacking", true);
    // The first shot waits 0.15 s longer than later ones: at time 10 with a FireRate of 0.5 it
    // falls due at 10.65. The extra also exceeds the 0.05 s tolerance by which UnitLook recognises
    // a shot, so starting an attack causes no recoil.
    fireTime = eng::Time::time() + owner->FireRate() + 0.15f;
    owner->SetCurrentTarget(target);
}

void TargetFinder::AttackTarget() {
    Character* target = currentTarget.get();
    Character* owner = charScript.get();
    if (!target || !owner || !owner->Data()) return;
    float distance = eng::Vec3::Distance(MyTransform().position(), target->MyTransform().position());
    if (target->IsDead() || distance > owner->Data()->attackDistance) {
        owner->KeepMovingTobase(target);
        // Used here as a plain reset: the target may be alive and merely out of range.
        OnTargetDies(target);
        return;
    }
    Sounds::Play(Sounds::Cue::Shot, 0.6f);
    // The shot flies as a tracer of the shooter's colour (gold when buffed).
    const eng::Vec3 up{0, owner->muzzleHeight, 0};
    const eng::Color shot =
        owner->onBuff ? eng::Color{1, 0.85f, 0.3f, 1} : eng::Color::Lerp(owner->TeamColor(), eng::Color::White(), 0.5f);
    eng::Tracers::Add(MyTransform().position() + up, target->MyTransform().position() + up, shot);
    // Damage lands at once; the tracer is only for show. If the hit kills and OnDead is raised
    // inside this call, currentTarget is already null afterwards, so the lines below rely on owner
    // alone.
    target->Damage(owner->ShootDamage());
    if (eng::ParticleEffect* ps = shootPS_.get()) {
        ps->gameObject().SetActive(true);
        ps->Play();
    }
    if (owner->anim) owner->anim->SetTrigger("Shoot");
    // Counted from now, so a long frame delays shots instead of bunching them. UnitLook reads a
    // shot from fireTime lying one FireRate ahead; another formula here would lose the recoil.
    fireTime = eng::Time::time() + owner->FireRate();
}

void TargetFinder::Subscribe(Character* target) {
    // One pair of handlers per target: adding them again at every EnableAttack
    // would grow the target's lists for as long as it lives, and a handler
    // left over from an earlier target would later clear the present one.
    if (subscribed_.get() == target) return;
    Unsubscribe();
    target->OnDead.Add(this, &TargetFinder::OnTargetDies);
    target->OnArrived.Add(this, &TargetFinder::OnTargetDies);
    subscribed_ = target;
}

void TargetFinder::Unsubscribe() {
    if (Character* t = subscribed_.get()) {
        t->OnDead.Remove(this, &TargetFinder::OnTargetDies);
        t->OnArrived.Remove(this, &TargetFinder::OnTargetDies);
    }
    subscribed_ = nullptr;
}

void TargetFinder::OnTargetDies(Character* deadCharacter) {
    // The reset below runs for whichever character is passed in, but the handlers are dropped just
    // for the one that holds them.
    if (deadCharacter && deadCharacter == subscribed_.get()) Unsubscribe();
    if (Character* owner = charScript.get(); owner && owner->anim) owner->anim->SetBool("IsAttacking", false);
    currentTarget = nullptr;
    canFindTargets = true;
    canAttack = false;
    checkTime = eng::Time::time() + checkInterval;
}

void TargetFinder::OnDie() {
    // Comes off the target's events first; otherwise the target's later death would call
    // OnTargetDies and turn searching back on for a dead unit.
    Unsubscribe();
    currentTarget = nullptr;
    canFindTargets = false;
    canAttack = false;
    SetEnabled(false);
}

void TargetFinder::OnEnableRespawn() {
    if (meshRoot) meshRoot->gameObject().SetActive(false);
}

// Unlike OnDie, this leaves the component enabled, so Update still eases the model back to its
// rest rotation.
void TargetFinder::Stop() {
    if (Character* owner = charScript.get(); owner && owner->anim) owner->anim->SetBool("IsAttacking", false);
    currentTarget = nullptr;
    canFindTargets = false;
    canAttack = false;
    fireTime = eng::Time::time() + 9999.0f;
}

}  // namespace ba
