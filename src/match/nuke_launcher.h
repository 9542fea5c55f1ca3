#pragma once
// Drops one team's nuke on the enemy: finds the densest group of enemy units
// in play (or a random one) and blows up every enemy within the blast radius.
#include <array>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "src/match/team.h"

namespace eng {
class Collider;
class ParticleEffect;
}  // namespace eng

namespace ba {

class Character;
class CharacterSpawner;

class NukeLauncher : public eng::Component {
public:
    static constexpr int kBufferSize = 25;

    // Scene-configured.
    Team team = Team::allies;
    eng::Ref<CharacterSpawner> oppCharSpawner;
    float nukeAreaSize = 4.0f;
    float nukeCheckDistance = 3.0f;
    eng::Ref<eng::ParticleEffect> bombPS;
    bool slowTime = false;

    std::vector<eng::Ref<Character>> oppChars;
    std::vector<Character*> aliveCharacters;
    std::array<eng::Collider*, kBufferSize> possibleTargets{};

    int fired = 0;          // counters for summaries
    eng::Vec3 lastBlast{};  // where the last blast was centred
    int lastDestroyed = 0;  // enemy units the last firing killed

    void DeployNuke();
    void GetAliveCharacters();
    void ApplyNukeEffects();
    void DeployAtRandomTarget();
    void DeployAtTargetsInBounds(const eng::Bounds& targetGroup);
    // The densest group among aliveCharacters; false when no group has a size.
    bool FindGroup(eng::Bounds& group) const;

    static void Reflect(eng::TypeBuilder<NukeLauncher>& t);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Blast(eng::Vec3 center);
    bool firstEnabled_ = false;
    bool subscribed_ = false;
};

}  // namespace ba
