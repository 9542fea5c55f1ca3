/*
 * Polls a box at the base for enemy units and turns each arrival into one hit. OnEnable prepares
 * health and the first damage stage, Update runs the query every updateInterval, and
 * HandleArrivals applies the hits and raises LevelManager::OnBaseHit. currentIndex ties the stages
 * together: it is both the mesh on show and the entry of basePercentages that the next step waits
 * for. In this code baseHealth only decides the stage; nothing here acts on it reaching zero.
 */
#include "src/match/team_base.h"

#include <span>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "src/match/character.h"
#include "src/match/level_manager.h"
#include "src/match/sounds.h"
#include "src/match/unit_lookup.h"

namespace ba {

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<TeamBase> kTeamBaseType;

// Four percentages give four steps and so five stages, which is why baseMeshes needs at least five
// entries.
void TeamBase::Reflect(eng::TypeBuilder<TeamBase>& t) {
    t.Name("ba.TeamBase")
        .Base<CachedTransform>()
        .Static("kBufferSize", &TeamBase::kBufferSize)
        .Field("updateInterval", &TeamBase::updateInterval, eng::Marker::SceneData, eng::FieldRange::Above(0))
        .Field("maxBaseHealth", &TeamBase::maxBaseHealth, eng::Marker::SceneData)
        .Field("boxBounds", &TeamBase::boxBounds, eng::Marker::SceneData)
        .Field("basePercentages", &TeamBase::basePercentages, eng::Marker::SceneData, eng::FieldRange::Entries(4))
        .Field("currentIndex", &TeamBase::currentIndex)
        .Field("baseHealth", &TeamBase::baseHealth);
}

void TeamBase::OnEnable() {
    // The setup runs once, so disabling and enabling the base again keeps its damage and stage.
    if (firstEnabled_) return;
    firstEnabled_ = true;
    checkForCharacters = true;
    checkTime = eng::Time::time() + updateInterval;
    for (auto& m : baseMeshes)
        if (m) m->gameObject().SetActive(false);
    if (currentIndex >= 0 && currentIndex < static_cast<int>(baseMeshes.size()) &&
        baseMeshes[static_cast<std::size_t>(currentIndex)])
        baseMeshes[static_cast<std::size_t>(currentIndex)]->gameObject().SetActive(true);
    baseHealth = maxBaseHealth;
}

void TeamBase::Update() {
    if (!checkForCharacters || eng::Time::time() < checkTime) return;
    // The box's centre is added in world axes, so it moves with the base but does not turn with
    // it.
    const eng::Vec3 center = MyTransform().position() + boxBounds.center;
    int found = eng::Physics::OverlapBox(center, boxBounds.extents, std::span<eng::Collider*>(possibleTargets),
                                         CharacterMask());
    HandleArrivals(found);
    checkTime = eng::Time::time() + updateInterval;
}

void TeamBase::ShowMaterial(int stage, int material) {
    // An index outside either list is ignored, so a base set up without a flash material simply
    // does not flash.
    if (stage < 0 || stage >= static_cast<int>(baseMeshes.size())) return;
    if (material < 0 || material >= static_cast<int>(baseMaterials.size())) return;
    if (auto* m = baseMeshes[static_cast<std::size_t>(stage)].get())
        m->SetSharedMaterial(baseMaterials[static_cast<std::size_t>(material)]);
}

void TeamBase::HandleArrivals(int quantity) {
    for (int i = 0; i < quantity && i < kBufferSize; ++i) {
        Character* unit = CharacterOf(possibleTargets[static_cast<std::size_t>(i)]);
        // Units of the base's own side pass freely. The OnBase test keeps an arrived unit that
        // still stands in the box from counting again at the next check.
        if (!unit || unit->IsDead() || unit->OnBase() || unit->CanRespawn() || unit->CurrentTeam() == baseTeam)
            continue;
        // Read before OnArrivedToTarget, so the report below does not depend on what arriving does
        // to the unit.
        const Team unitTeam = unit->CurrentTeam();
        unit->OnArrivedToTarget();
        Sounds::Play(Sounds::Cue::BaseHit);
        baseHealth -= 1.0f;
        ++arrivals;

        ShowMaterial(currentIndex, 1);
        eng::Ref<TeamBase> self = this;
        // The Ref covers a base destroyed within the 0.15 s. currentIndex is read when the call
        // runs, so after a stage change the new mesh gets the normal material; the old one keeps
        // its flash but stays hidden.
        eng::Tweens::DelayedCall(this, 0.15f, [self] {
            if (self) self->ShowMaterial(self->currentIndex, 0);
        });
        if (LevelManager* lm = LevelManager::INS.get()) lm->DeployNukeEffect();

        // The percentages are fractions of maxBaseHealth: with 20 health and an entry of 0.75, the
        // fifth hit brings 15 and moves the stage on. One arrival moves it by one stage at most,
        // even if health is already below the next threshold too.
        if (currentIndex <= 3 && currentIndex < static_cast<int>(basePercentages.size()) &&
            baseHealth <= basePercentages[static_cast<std::size_t>(currentIndex)] * maxBaseHealth) {
            for (auto& ps : debrisPS) {
                if (!ps) continue;
                ps->gameObject().SetActive(true);
                ps->Play();
            }
            const auto count = static_cast<int>(baseMeshes.size());
            if (currentIndex < count && baseMeshes[static_cast<std::size_t>(currentIndex)])
                baseMeshes[static_cast<std::size_t>(currentIndex)]->gameObject().SetActive(false);
            // Has to sit between hiding the old mesh and showing the new one, as both use
            // currentIndex.
            ++currentIndex;
            if (currentIndex < count && baseMeshes[static_cast<std::size_t>(currentIndex)])
                baseMeshes[static_cast<std::size_t>(currentIndex)]->gameObject().SetActive(true);
        }
        // Every arrival costs the side it attacks one point.
        const Team sideHit = unitTeam == Team::enemies ? Team::allies : Team::enemies;
        // Raised last, once per unit, so listeners find baseHealth and the stage already updated.
        if (LevelManager* lm = LevelManager::INS.get()) lm->OnBaseHit.Raise(ToInt(sideHit), 1);
    }
}

}  // namespace ba
