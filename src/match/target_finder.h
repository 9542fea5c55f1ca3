#pragma once
// The combat half of a unit: every checkInterval it looks for the nearest
// living enemy inside a sphere, sends the unit after it, and once in range
// turns the model toward it and fires instant hits at the unit's fire rate.
#include <array>

#include "engine/core/reflection.h"
#include "src/tools/cached_transform.h"

namespace eng {
class Collider;
class ParticleEffect;
class Transform;
}  // namespace eng

namespace ba {

class Character;

class TargetFinder : public CachedTransform {
public:
    static constexpr int kBufferSize = 20;

    // Set on the unit's template.
    float radius = 8.0f;
    float checkInterval = 0.5f;
    eng::Ref<eng::Transform> meshRoot;

    bool canFindTargets = false;
    bool canAttack = false;
    float checkTime = 0;
    float fireTime = 0;
    std::array<eng::Collider*, kBufferSize> possibleTargets{};
    eng::Ref<Character> charScript;
    eng::Ref<Character> currentTarget;

    eng::ParticleEffect* ShootPS() const { return shootPS_.get(); }
    void SetShootPS(eng::ParticleEffect* ps);

    void Init(Character* owner);
    void EnableAttack();
    void OnDie();
    void OnEnableRespawn();
    void Stop();
    void FindClosestTarget(int quantity);
    void AttackTarget();
    void OnTargetDies(Character* deadCharacter);

    static void Reflect(eng::TypeBuilder<TargetFinder>& t);

protected:
    void Update() override;

private:
    void Subscribe(Character* target);
    void Unsubscribe();
    eng::Ref<eng::ParticleEffect> shootPS_;
    eng::Ref<Character> subscribed_;  // the unit whose OnDead/OnArrived hold our handler
};

}  // namespace ba
