/*
 * Runs one pooled unit through its lives. Init places it disabled at zero scale, and when the grow
 * tween ends Grown enables the agent and finder and sends it toward the enemy base.
 * SetCurrentTarget diverts it to an enemy and listens to that enemy's events, so a death or
 * arrival leads back to the base walk. Update steers the agent and halts it to attack. A life ends
 * in Die, followed by a timed EnableRespawn, or in OnArrivedToTarget, which deactivates the
 * object. Buff and Nerf change stats, material and scale in between.
 */
#include "src/match/character.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/animator.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/world_bar.h"
#include "src/match/sounds.h"
#include "src/match/target_finder.h"

namespace ba {

namespace {
// Scale y of a transform (the buff's stretch tween writes only that axis).
void SetScaleY(eng::Transform& t, float y) {
    eng::Vec3 s = t.localScale();
    s.y = y;
    t.SetLocalScale(s);
}
}  // namespace

Character::Character() {
    // Listeners: the spawner, a buff area, and at most one chaser and one
    // finder per enemy unit; keep that storage made up front.
    OnDead.Reserve(48);
    OnArrived.Reserve(48);
}

Character::~Character() = default;

// EnableRespawn is registered because Die starts it by its name through Invoke; renaming one
// without the other breaks the return to the pool.
void Character::Reflect(eng::TypeBuilder<Character>& t) {
    t.Name("ba.Character")
        .Base<CachedTransform>()
        .Field("fresnelValue", &Character::fresnelValue, eng::Marker::SceneData)
        .Field("hitColor", &Character::hitColor, eng::Marker::SceneData)
        .Field("currentHealth", &Character::currentHealth)
        .Field("hasTarget", &Character::hasTarget)
        .Field("onBuff", &Character::onBuff)
        .Method("EnableRespawn", &Character::EnableRespawn);
}

// Looked up on first use and kept. While the lookup finds nothing it is repeated at the next call,
// so callers must handle null.
eng::NavMeshAgent* Character::Agent() {
    if (!_Agent) _Agent = GetComponent<eng::NavMeshAgent>();
    return _Agent.get();
}

TargetFinder* Character::Finder() {
    if (!_Finder) _Finder = GetComponent<TargetFinder>();
    return _Finder.get();
}

void Character::Init(eng::Vec3 spawnPos, eng::Quat rotation, eng::Transform* _enemyBase, Team team,
                     const CharacterData* charData) {
    if (onGameOver) return;
    if (!charData) {
        eng::Log::Error("Character.Init: no unit type given");
        return;
    }
    onBase_ = canRespawn_ = isDead_ = false;
    diedAt_ = -1;
    // The death mark is cleared on the mesh that received it, not on the current one, because a
    // new unit type or team may select another mesh further down.
    if (eng::MeshRenderer* dead = markedDead_.get()) {
        deathBlock_.Clear();
        dead->SetPropertyBlock(deathBlock_);
    }
    markedDead_ = nullptr;
    // Stays disabled while it grows in; Grown enables it again.
    SetEnabled(false);
    // The pool may take a dead unit as soon as its shrink starts. Left running, that tween would
    // fight the grow tween below and then tell the finder that the unit can respawn.
    if (shrinkTween != 0) eng::Tweens::Cancel(shrinkTween);
    shrinkTween = 0;

    eng::Transform& tr = MyTransform();
    // The spawner parents lost units to itself, so the unit is detached before its position and
    // scale are set.
    tr.SetParent(nullptr);
    tr.SetPosition(spawnPos);
    tr.SetRotation(rotation);
    tr.SetLocalScale(eng::Vec3::Zero());
    if (auto* agent = Agent(); agent && agent->enabled()) agent->Warp(spawnPos);

    data_ = charData;
    enemyBase = _enemyBase;
    currentTeam_ = team;
    shootDamage_ = charData->damage;
    fireRate_ = charData->fireRate;
    currentHealth = charData->maxHealth;

    // A former life may have shown another type or team, so every mesh is hidden before one is
    // chosen.
    for (auto& m : teamMesh)
        if (m) m->gameObject().SetActive(false);
    // The team value is added to the type's first index: modelIndex 2 with a team value of 1 shows
    // teamMesh[3].
    const int index = ToInt(team) + charData->modelIndex;
    if (index >= 0 && index < static_cast<int>(teamMesh.size()) && teamMesh[static_cast<std::size_t>(index)]) {
        mesh = teamMesh[static_cast<std::size_t>(index)];
        mesh->gameObject().SetActive(true);
    } else {
        eng::Log::Error("Character.Init: no mesh at index " + std::to_string(index));
        mesh = nullptr;
    }

    if (anim) anim->Play("idle");
    if (buffRing) buffRing->SetActive(false);
    ShowHealth();
    Sounds::Play(Sounds::Cue::Spawn, 0.35f);
    PlaySpawnPS();
    eng::Tweens::Scale(&tr, eng::Vec3::One(), 0.25f).SetEase(eng::Ease::InSine).SetOnComplete([this] { Grown(); });
    MakeMaterials();
}

// The copies are made once, from the mesh and team colour of the first spawn that gets here, and
// are reused by later lives until OnDestroy.
void Character::MakeMaterials() {
    if (!mesh) return;
    if (!nerfedMat_) nerfedMat_ = mesh->sharedMaterial();
    if (!nerfedMat_) return;
    if (!buffedMat_) {
        buffedMat_ = eng::Material::Instantiate(*nerfedMat_);
        buffedMat_->SetFloat("_Fresnel", fresnelValue);
        // The rim glows in the team's own colour, lightened: a buffed unit
        // must stay recognisably blue or red (a white rim paled it).
        buffedMat_->SetColor("_FresnelColor", eng::Color::Lerp(TeamColor(), eng::Color::White(), 0.3f));
    }
    if (!hitMat_) {
        hitMat_ = eng::Material::Instantiate(*nerfedMat_);
        hitMat_->SetColor("_FresnelColor", hitColor);
        hitMat_->SetFloat("_Fresnel", 1.0f);
        // A hit reads as a flash of the whole unit, not a faint rim.
        hitMat_->SetColor("_FlashColor", hitColor);
        hitMat_->SetFloat("_FlashAmount", 0.65f);
    }
}

void Character::ShowMaterial(eng::Material* m) {
    if (mesh && m) mesh->SetSharedMaterial(m);
}

eng::Color Character::TeamColor() const {
    const auto i = static_cast<std::size_t>(ToInt(currentTeam_));
    return i < teamColors.size() ? teamColors[i] : eng::Color::White();
}

// The buff bonus raises both health and the maximum, so the bar stays meaningful. With maxHealth
// 100 and a multiplier of 1, a unit at 60 goes to 160 of 200 and shows 0.8; after the buff it is
// back at 60 of 100 and shows 0.6.
float Character::HealthFraction() const {
    if (!data_ || data_->maxHealth <= 0) return 0;
    const float most = data_->maxHealth * (1.0f + (onBuff ? currentHealthMult : 0.0f));
    return eng::Clamp01(currentHealth / most);
}

void Character::ShowHealth() {
    eng::WorldBar* bar = healthBar.get();
    if (!bar) return;
    bar->fraction = HealthFraction();
    // Over a hurt unit only: a full bar over every unit would hide the arena.
    bar->shown = !isDead_ && bar->fraction < 0.999f;
}

void Character::Grown() {
    // The match can end during the 0.25 s of growing; without this check the unit would get its
    // agent back after Stop had disabled it.
    if (onGameOver) return;
    eng::NavMeshAgent* agent = Agent();
    if (agent) {
        // The agent is enabled before it is asked whether it is on the mesh, since Die,
        // OnArrivedToTarget and Stop leave it disabled.
        agent->SetEnabled(true);
        if (agent->isOnNavMesh()) agent->isStopped = false;
    }
    SetEnabled(true);
    if (TargetFinder* f = Finder()) {
        f->Init(this);
        f->SetShootPS(simpleShootPS.get());
    }
    KeepMovingTobase(nullptr);
}

void Character::Subscribe(Character* target) {
    // One pair of handlers per chased unit (see TargetFinder::Subscribe).
    if (chased_.get() == target) return;
    Unsubscribe();
    target->OnDead.Add(this, &Character::KeepMovingTobase);
    target->OnArrived.Add(this, &Character::KeepMovingTobase);
    chased_ = target;
}

void Character::Unsubscribe() {
    if (Character* t = chased_.get()) {
        t->OnDead.Remove(this, &Character::KeepMovingTobase);
        t->OnArrived.Remove(this, &Character::KeepMovingTobase);
    }
    chased_ = nullptr;
}

void Character::KeepMovingTobase(Character* deadCharacter) {
    // The same method serves as event handler and as direct call. The handlers are removed only if
    // the unit passed in is the chased one; Grown passes null and leaves them alone.
    if (deadCharacter && deadCharacter == chased_.get()) Unsubscribe();
    eng::NavMeshAgent* agent = Agent();
    if (agent) agent->stoppingDistance = 0;
    // Keeps the unit in its own lane instead of converging on the base's centre: at x 3 with the
    // base at x 1 the offset is 2, so the destination is again x 3, at the base's depth.
    if (enemyBase) offset = {MyTransform().position().x - enemyBase->position().x, 0, 0};
    currentTarget = enemyBase;
    hasTarget = true;
    if (agent && agent->isOnNavMesh()) agent->isStopped = false;
}

// A null or dead target is ignored and the present course is kept. Otherwise the lane offset is
// dropped, so that the agent heads for the enemy itself and halts at attack range.
void Character::SetCurrentTarget(Character* newTarget) {
    if (!newTarget || newTarget->IsDead()) return;
    currentTargetScript = newTarget;
    currentTarget = &newTarget->MyTransform();
    Subscribe(newTarget);
    offset = {};
    eng::NavMeshAgent* agent = Agent();
    if (agent) agent->stoppingDistance = data_ ? data_->attackDistance : 0.0f;
    hasTarget = true;
    if (agent && agent->isOnNavMesh()) agent->isStopped = false;
}

void Character::Update() {
    eng::NavMeshAgent* agent = Agent();
    if (!agent || !data_) return;
    const eng::Vec3 next = agent->nextPosition();
    // Movement is judged by the agent's step since the last frame, so the animation follows real
    // motion and not the mere presence of a target.
    if (anim) anim->SetBool("IsMoving", eng::Vec3::Distance(next, lastPos) > 0.001f);
    lastPos = next;

    // Polls the target besides listening to its events, which also catches one that has already
    // reached a base.
    if (Character* t = currentTargetScript.get(); t && (t->IsDead() || t->OnBase())) KeepMovingTobase(t);

    // A unit halted to attack leaves here each frame; SetCurrentTarget or KeepMovingTobase must
    // clear isStopped before it walks again.
    if (!hasTarget || isDead_ || !agent->enabled() || agent->isStopped || !currentTarget) return;
    if (Character* t = currentTargetScript.get()) {
        if (t->IsDead()) KeepMovingTobase(t);
        if (eng::Vec3::Distance(MyTransform().position(), currentTarget->position()) < data_->attackDistance) {
            if (TargetFinder* f = Finder()) f->EnableAttack();
            agent->isStopped = true;
        }
    }
    if (!currentTarget) return;
    const eng::Vec3 dest = currentTarget->position() + offset;
    // Asking the crowd again for the same point only restarts its path search.
    if (agent->isOnNavMesh() && ((dest - lastDestination_).SqrLength() > 0.0025f || !agent->hasPath())) {
        // Stored only when the agent accepts the point, so a refused request is tried again next
        // frame. The threshold is a squared distance of 0.05: a shift of 0.04 gives 0.0016 and is
        // skipped, 0.06 gives 0.0036 and is sent.
        if (agent->SetDestination(dest)) lastDestination_ = dest;
    }
}

void Character::Damage(float damage) {
    // Die must run once per life; later hits on the body end here.
    if (isDead_) return;
    Sounds::Play(Sounds::Cue::Hit, 0.5f);
    ShowMaterial(hitMat_);
    eng::Ref<Character> self = this;
    eng::Tweens::DelayedCall(this, 0.15f, [self] {
        // The material is chosen when the flash ends, since a buff may have begun or ended during
        // those 0.15 s.
        if (self) self->ShowMaterial(self->onBuff ? self->buffedMat_ : self->nerfedMat_);
    });
    currentHealth -= damage;
    if (currentHealth <= 0) Die();
    ShowHealth();
}

// Ends the life in a fixed order: the chase and finder first, then the agent, then the state, and
// the listeners last, so that they see a unit already dead and without its buff.
void Character::Die() {
    Sounds::Play(Sounds::Cue::Death, 0.8f);
    Unsubscribe();
    if (TargetFinder* f = Finder()) f->OnDie();
    if (anim) anim->SetTrigger("Dead");
    if (eng::NavMeshAgent* agent = Agent()) {
        if (agent->isOnNavMesh()) agent->isStopped = true;
        agent->SetEnabled(false);
    }
    hasTarget = false;
    // Must be zero before Nerf below, which would otherwise take off the bonus and could leave a
    // dead unit with 1 health.
    currentHealth = 0;
    isDead_ = true;
    diedAt_ = eng::Time::time();
    if (eng::MeshRenderer* shown = mesh.get()) {
        shown->GetPropertyBlock(deathBlock_);
        deathBlock_.SetFloat(kDiedAtProperty, diedAt_);
        shown->SetPropertyBlock(deathBlock_);
        markedDead_ = shown;
    }
    if (deathPS) {
        deathPS->gameObject().SetActive(true);
        deathPS->Play();
    }
    Nerf();
    Invoke("EnableRespawn", 2.0f);
    OnDead.Raise(this);
}

float Character::SecondsDead() const { return isDead_ && diedAt_ >= 0 ? eng::Time::time() - diedAt_ : -1.0f; }

// canRespawn_ is set as the shrink starts, not when it ends, so the pool may reuse the unit during
// those 0.25 s. The id is kept so that Init can cancel the tween.
void Character::EnableRespawn() {
    TargetFinder* f = Finder();
    eng::Ref<TargetFinder> finder = f;
    shrinkTween = eng::Tweens::Scale(&MyTransform(), eng::Vec3::Zero(), 0.25f)
                      .SetEase(eng::Ease::OutSine)
                      .SetOnComplete([finder] {
                          if (finder) finder->OnEnableRespawn();
                      })
                      .id();
    canRespawn_ = true;
}

// Setting onGameOver also makes later calls of Init and Grown return at once.
void Character::Stop() {
    onGameOver = true;
    currentTarget = nullptr;
    hasTarget = false;
    if (eng::NavMeshAgent* agent = Agent()) agent->SetEnabled(false);
}

// Damage and fire interval are computed from the type's data, so they do not stack over repeated
// calls, but the health bonus is added each time. Each Buff therefore needs its own Nerf. A fire
// multiplier of 0.7 turns 1 s between shots into 0.7 s.
void Character::Buff(float buffMult, float fireRateMult, float healthMult) {
    if (!data_) return;
    onBuff = true;
    currentHealthMult = healthMult;
    currentHealth += data_->maxHealth * healthMult;
    shootDamage_ = data_->damage * buffMult;
    fireRate_ = data_->fireRate * fireRateMult;
    if (TargetFinder* f = Finder()) f->SetShootPS(buffedShootPS.get());
    ShowMaterial(buffedMat_);
    if (buffRing) buffRing->SetActive(true);
    ShowHealth();
    const auto teamIndex = static_cast<std::size_t>(ToInt(currentTeam_));
    if (teamIndex < buffPS.size() && buffPS[teamIndex]) {
        buffPS[teamIndex]->gameObject().SetActive(true);
        buffPS[teamIndex]->Play();
    }
    eng::Transform* tr = &MyTransform();
    eng::Ref<eng::Transform> ref = tr;
    // The height is stretched first and the full scale follows after 0.1 s, so the unit springs up
    // before it widens.
    eng::Tweens::Value(this, tr->localScale().y, 1.75f, 0.1f).SetEase(eng::Ease::OutSine).SetOnUpdate([ref](float y) {
        if (ref) SetScaleY(*ref, y);
    });
    eng::Tweens::Scale(tr, {1.75f, 1.75f, 1.75f}, 0.1f).SetDelay(0.1f).SetEase(eng::Ease::OutSine);
}

void Character::Nerf() {
    onBuff = false;
    if (currentHealth > 0 && data_) {
        // Takes back the whole bonus but never kills: with maxHealth 100 and a multiplier of 1,
        // 160 becomes 60, while 80 would give -20 and becomes 1.
        const float h = currentHealth - data_->maxHealth * currentHealthMult;
        currentHealth = h <= 0 ? 1.0f : h;
    }
    if (data_) {
        shootDamage_ = data_->damage;
        fireRate_ = data_->fireRate;
    }
    if (TargetFinder* f = Finder()) f->SetShootPS(simpleShootPS.get());
    ShowMaterial(nerfedMat_);
    if (buffRing) buffRing->SetActive(false);
    ShowHealth();
    const auto teamIndex = static_cast<std::size_t>(ToInt(currentTeam_));
    if (teamIndex < buffPS.size() && buffPS[teamIndex]) buffPS[teamIndex]->Stop();
    eng::Transform* tr = &MyTransform();
    eng::Ref<eng::Transform> ref = tr;
    eng::Tweens::Value(this, tr->localScale().y, 1.0f, 0.1f)
        .SetDelay(0.1f)
        .SetEase(eng::Ease::InSine)
        .SetOnUpdate([ref](float y) {
            if (ref) SetScaleY(*ref, y);
        });
    eng::Tweens::Scale(tr, eng::Vec3::One(), 0.1f).SetEase(eng::Ease::InSine);
}

void Character::OnArrivedToTarget() {
    if (isDead_) return;
    if (eng::NavMeshAgent* agent = Agent()) agent->SetEnabled(false);
    hasTarget = false;
    PlaySpawnPS();
    eng::Ref<eng::GameObject> go = &gameObject();
    eng::Tweens::Scale(&MyTransform(), eng::Vec3::Zero(), 0.2f).SetEase(eng::Ease::InSine).SetOnComplete([go] {
        // An inactive object is what the spawner's pool takes as free, so an arrived unit needs no
        // respawn delay.
        if (go) go->SetActive(false);
    });
    OnArrived.Raise(this);
    // Set after the event, so a listener that asks OnBase() during OnArrived still gets false.
    onBase_ = true;
}

void Character::PlaySpawnPS() {
    if (!spawnPS) return;
    spawnPS->gameObject().SetActive(true);
    spawnPS->Play();
}

void Character::OnDestroy() {
    if (buffedMat_) eng::Object::Destroy(buffedMat_);
    if (hitMat_) eng::Object::Destroy(hitMat_);
    buffedMat_ = hitMat_ = nullptr;
}

}  // namespace ba
