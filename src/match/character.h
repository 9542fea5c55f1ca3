#pragma once
// One fighting unit: a pooled scene object re-initialised on each spawn. It
// grows in, walks on the navigation mesh toward the enemy base, chases the
// enemy its TargetFinder picks, takes hits, dies and shrinks until the pool
// reuses it, or vanishes into the enemy base.
//
// What the player sees of it: its team's colour at all times (a buff adds a
// glow of that colour and a ring on the ground, it never pales the unit), a
// health bar over it once hurt, a white flash at each hit, a burst of its
// colour when it dies; its shots fly as tracers (TargetFinder).
//
// A dead unit says so to the drawer at once: its shown mesh carries the
// property "_DiedAt" (the game clock at its death) until it spawns again, so
// that it can fall or fade from that moment on while it waits its 2 s before
// it shrinks away for the pool.
#include <cstdint>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/core/tween.h"
#include "engine/render/material.h"
#include "src/match/character_data.h"
#include "src/match/team.h"
#include "src/tools/cached_transform.h"

namespace eng {
class Animator;
class GameObject;
class Material;
class MeshRenderer;
class NavMeshAgent;
class ParticleEffect;
class Transform;
class WorldBar;
}  // namespace eng

namespace ba {

class TargetFinder;

// The mesh property that holds the game clock at a unit's death.
inline constexpr const char* kDiedAtProperty = "_DiedAt";

class Character : public CachedTransform {
public:
    // Set on the unit's template.
    std::vector<eng::Ref<eng::MeshRenderer>> teamMesh;  // every mesh a unit can show; modelIndex + team is shown
    std::vector<eng::Ref<eng::Transform>> teamBases;    // not read by the logic
    eng::Ref<eng::Animator> anim;
    std::vector<eng::Color> teamColors;  // not read by the logic
    eng::Ref<eng::ParticleEffect> spawnPS;
    eng::Ref<eng::ParticleEffect> simpleShootPS;
    eng::Ref<eng::ParticleEffect> buffedShootPS;
    std::vector<eng::Ref<eng::ParticleEffect>> buffPS;  // by Team
    float fresnelValue = 0.6f;
    eng::Color hitColor{1, 1, 1, 1};
    eng::Ref<eng::WorldBar> healthBar;      // shown once the unit is hurt
    eng::Ref<eng::ParticleEffect> deathPS;  // a burst of the team's colour at death
    eng::Ref<eng::GameObject> buffRing;     // on the ground while buffed
    float muzzleHeight = 0.9f;              // where shots leave and land, above the unit's feet

    // Runtime state (public for the spawner, the areas and tests).
    bool hasTarget = false;
    bool onBuff = false;
    bool onGameOver = false;
    bool countedBack = true;  // the spawner has counted this life back (death or arrival)
    eng::TweenId shrinkTween = 0;
    float currentHealth = 0;
    float currentHealthMult = 0;
    eng::Ref<eng::Transform> enemyBase;
    eng::Vec3 offset{};
    eng::Vec3 lastPos{};
    eng::Ref<Character> currentTargetScript;
    eng::Ref<eng::Transform> currentTarget;
    eng::Ref<eng::MeshRenderer> mesh;

    eng::Event<Character*> OnDead;
    eng::Event<Character*> OnArrived;

    Character();
    ~Character() override;

    // (Re)spawns the unit at spawnPos; ignored once the match is over.
    void Init(eng::Vec3 spawnPos, eng::Quat rotation, eng::Transform* _enemyBase, Team team,
              const CharacterData* charData);
    void SetCurrentTarget(Character* newTarget);
    // Gives up any chase and walks on to the enemy base (deadCharacter may be null).
    void KeepMovingTobase(Character* deadCharacter);
    void Damage(float damage);
    void Stop();
    void Buff(float buffMult, float fireRateMult, float healthMult);
    void Nerf();
    void OnArrivedToTarget();
    void PlaySpawnPS();
    void EnableRespawn();  // invoked by name 2 s after death
    // The team's colour (teamColors by team; white when not configured).
    eng::Color TeamColor() const;
    // Health over the most the unit can hold now (more while buffed).
    float HealthFraction() const;
    // Game seconds since the unit died; -1 while it lives.
    float SecondsDead() const;

    eng::NavMeshAgent* Agent();
    TargetFinder* Finder();
    eng::Animator* Anim() { return anim.get(); }

    Team CurrentTeam() const { return currentTeam_; }
    void SetCurrentTeam(Team t) { currentTeam_ = t; }
    const CharacterData* Data() const { return data_; }
    void SetData(const CharacterData* d) { data_ = d; }
    float ShootDamage() const { return shootDamage_; }
    void SetShootDamage(float v) { shootDamage_ = v; }
    float FireRate() const { return fireRate_; }
    void SetFireRate(float v) { fireRate_ = v; }
    bool CanRespawn() const { return canRespawn_; }
    void SetCanRespawn(bool v) { canRespawn_ = v; }
    bool IsDead() const { return isDead_; }
    void SetIsDead(bool v) { isDead_ = v; }
    bool OnBase() const { return onBase_; }
    void SetOnBase(bool v) { onBase_ = v; }

    eng::Material* buffedMat() const { return buffedMat_; }
    eng::Material* nerfedMat() const { return nerfedMat_; }
    eng::Material* hitMat() const { return hitMat_; }

    static void Reflect(eng::TypeBuilder<Character>& t);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Grown();
    void Die();
    void Subscribe(Character* target);
    void Unsubscribe();
    void MakeMaterials();
    void ShowMaterial(eng::Material* m);
    void ShowHealth();

    eng::Ref<eng::NavMeshAgent> _Agent;
    eng::Ref<TargetFinder> _Finder;
    eng::Ref<Character> chased_;  // the unit whose OnDead/OnArrived hold our KeepMovingTobase
    Team currentTeam_ = Team::allies;
    const CharacterData* data_ = nullptr;
    float shootDamage_ = 0;
    float fireRate_ = 1;
    bool canRespawn_ = false;
    bool isDead_ = false;
    bool onBase_ = false;
    eng::Material* nerfedMat_ = nullptr;  // shared, not owned
    eng::Material* buffedMat_ = nullptr;  // owned copies, made at the first Init
    eng::Material* hitMat_ = nullptr;
    eng::Vec3 lastDestination_{1e30f, 1e30f, 1e30f};  // last point asked of the agent
    float diedAt_ = -1;                               // game clock at death, -1 alive
    eng::MaterialPropertyBlock deathBlock_;           // kept: a death allocates nothing once warm
    eng::Ref<eng::MeshRenderer> markedDead_;          // the mesh that carries deathBlock_
};

}  // namespace ba
