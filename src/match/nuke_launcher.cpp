/*
 * Fires one team's nuke in a fixed order: effects, a fresh list of enemy units in play, a choice
 * of centre, the damage, then the report to the match controller. The allied launcher fires when
 * the controller raises OnNuke; a launcher of the other team does not subscribe and needs a direct
 * call to DeployNuke.
 */
#include "src/match/nuke_launcher.h"

#include <span>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_effect.h"
#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/match/slow_motion.h"
#include "src/match/sounds.h"
#include "src/match/unit_lookup.h"

namespace ba {

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<NukeLauncher> kNukeLauncherType;

void NukeLauncher::Reflect(eng::TypeBuilder<NukeLauncher>& t) {
    t.Name("ba.NukeLauncher")
        .Static("kBufferSize", &NukeLauncher::kBufferSize)
        .Field("nukeAreaSize", &NukeLauncher::nukeAreaSize, eng::Marker::SceneData)
        .Field("nukeCheckDistance", &NukeLauncher::nukeCheckDistance, eng::Marker::SceneData)
        .Field("slowTime", &NukeLauncher::slowTime, eng::Marker::SceneData)
        .Method("DeployNuke", &NukeLauncher::DeployNuke);
}

void NukeLauncher::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    aliveCharacters.clear();
    // This copies the pool's list once, so units added to the spawner's pool later are not
    // targeted.
    if (oppCharSpawner) oppChars = oppCharSpawner->GetCharacterArray();
    aliveCharacters.reserve(oppChars.size());
    if (team == Team::allies) {
        if (LevelManager* lm = LevelManager::INS.get()) {
            lm->OnNuke.Add(this, &NukeLauncher::DeployNuke);
            subscribed_ = true;
        }
    }
}

void NukeLauncher::OnDestroy() {
    // A launcher that never subscribed has nothing to remove, and the controller may already be
    // gone.
    if (!subscribed_) return;
    if (LevelManager* lm = LevelManager::INS.get()) lm->OnNuke.Remove(this, &NukeLauncher::DeployNuke);
}

void NukeLauncher::DeployNuke() {
    ++fired;
    // Reset here because Blast does not run when no enemy is in play.
    lastDestroyed = 0;
    ApplyNukeEffects();
    GetAliveCharacters();
    eng::Bounds group;
    if (FindGroup(group)) DeployAtTargetsInBounds(group);
    else DeployAtRandomTarget();
    // After the damage: the HUD counts what went.
    if (LevelManager* lm = LevelManager::INS.get()) lm->OnNukeBlast.Raise(ToInt(team), lastBlast, lastDestroyed);
}

void NukeLauncher::ApplyNukeEffects() {
    Sounds::Play(Sounds::Cue::NukeBlast);
    if (bombPS) {
        bombPS->gameObject().SetActive(true);
        bombPS->Play();
    }
    if (LevelManager* lm = LevelManager::INS.get()) lm->DeployNukeEffect();
    if (slowTime) PlaySlowMotion();
}

void NukeLauncher::GetAliveCharacters() {
    aliveCharacters.clear();
    for (const auto& ref : oppChars) {
        Character* unit = ref.get();
        // This filter only decides where the nuke is aimed; Blast makes its own checks on what it
        // hits.
        if (unit && unit->gameObject().activeInHierarchy() && !unit->IsDead() && !unit->OnBase() && !unit->CanRespawn())
            aliveCharacters.push_back(unit);
    }
}

bool NukeLauncher::FindGroup(eng::Bounds& best) const {
    float bestLength = 0.0f;
    bool found = false;
    for (Character* a : aliveCharacters) {
        eng::Bounds g{a->MyTransform().position(), {}};
        for (Character* b : aliveCharacters) {
            const eng::Vec3 p = b->MyTransform().position();
            // The distance is taken from the box's current centre, which shifts as units join.
            // With a reach of 3 and units at x = 0, 2 and 4 in that order, the first two centre
            // the box on 1, so the third is exactly 3 away and joins.
            if (eng::Vec3::Distance(g.center, p) <= nukeCheckDistance) g.Encapsulate(p);
        }
        const float length = g.size().Length();
        // Groups are ranked by the length of the box's diagonal, not by unit count. A lone unit
        // has length 0 and never passes this strict test, so scattered units give false and
        // DeployNuke picks a random target.
        if (length > bestLength) {
            bestLength = length;
            best = g;
            found = true;
        }
    }
    return found;
}

void NukeLauncher::Blast(eng::Vec3 center) {
    lastBlast = center;
    const int found =
        eng::Physics::OverlapSphere(center, nukeAreaSize, std::span<eng::Collider*>(possibleTargets), CharacterMask());
    for (int i = 0; i < found; ++i) {
        Character* unit = CharacterOf(possibleTargets[static_cast<std::size_t>(i)]);
        // The dead check also keeps a unit found through several colliders from being counted
        // twice.
        if (!unit || unit->IsDead() || unit->CurrentTeam() == team) continue;
        unit->Damage(9999.0f);
        // Counted only if the damage really killed the unit.
        if (unit->IsDead()) ++lastDestroyed;
    }
}

void NukeLauncher::DeployAtTargetsInBounds(const eng::Bounds& targetGroup) {
    if (bombPS) bombPS->transform().SetPosition(targetGroup.center);
    Blast(targetGroup.center);
}

void NukeLauncher::DeployAtRandomTarget() {
    // With no enemy in play the effects have already run, but nothing is damaged and lastDestroyed
    // stays 0.
    if (aliveCharacters.empty()) return;
    const int i = eng::Random::Range(0, static_cast<int>(aliveCharacters.size()));
    const eng::Vec3 p = aliveCharacters[static_cast<std::size_t>(i)]->MyTransform().position();
    if (bombPS) bombPS->transform().SetPosition(p);
    Blast(p);
}

}  // namespace ba
