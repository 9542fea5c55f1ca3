/*
 * Finds units with a physics overlap, buffs living ones of its own team and keeps them in
 * buffedCharacters while they stay. Update moves the player's area each frame, and once per
 * checkInterval it first drops units that left, then adds newcomers. Leaving, death and arrival
 * share one exit, OnCharacterDead, which unsubscribes, takes the buff back and removes the list
 * entry, so handlers and list entries go together. The nuke reuses the same collider buffer for a
 * single damage pass against other teams.
 */
#include "src/match/buff_area.h"

#include <algorithm>
#include <span>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_effect.h"
#include "src/match/character.h"
#include "src/match/input_manager.h"
#include "src/match/level_manager.h"
#include "src/match/slow_motion.h"
#include "src/match/unit_lookup.h"

namespace ba {

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<BuffArea> kBuffAreaType;

void BuffArea::Reflect(eng::TypeBuilder<BuffArea>& t) {
    t.Name("ba.BuffArea").Base<CachedTransform>()
        .Static("kBufferSize", &BuffArea::kBufferSize)
        .Field("buffMultiplier", &BuffArea::buffMultiplier, eng::Marker::SceneData)
        .Field("buffHealthMultiplier", &BuffArea::buffHealthMultiplier, eng::Marker::SceneData)
        .Field("fireRateMultiplier", &BuffArea::fireRateMultiplier, eng::Marker::SceneData)
        .Field("areaSize", &BuffArea::areaSize, eng::Marker::SceneData, eng::FieldRange::Above(0))
        .Field("checkInterval", &BuffArea::checkInterval, eng::Marker::SceneData, eng::FieldRange::Above(0))
        .Field("moveSpeed", &BuffArea::moveSpeed, eng::Marker::SceneData)
        .Field("canBuff", &BuffArea::canBuff)
        .Method("DeployNuke", &BuffArea::DeployNuke);
}

void BuffArea::OnEnable() {
    // Reactivating the object must not add the handlers a second time or empty the list of units
    // still buffed.
    if (firstEnabled_) return;
    firstEnabled_ = true;
    buffedCharacters.clear();
    buffedCharacters.reserve(kBufferSize * 2);
    canBuff = true;
    checkTime = eng::Time::time() + checkInterval;
    // An AI area takes no input or game-over handlers, so SetIsAI must be called before the first
    // enable.
    if (isAI_) return;
    if (InputManager* input = InputManager::INS.get()) {
        input->OnDrag.Add(this, &BuffArea::OnDrag);
        input->OnRelease.Add(this, &BuffArea::OnRelease);
    }
    if (LevelManager* lm = LevelManager::INS.get()) lm->OnGameOver.Add(this, &BuffArea::OnGameOverHandler);
    subscribed_ = true;
    screenDiv = static_cast<float>(eng::Screen::width()) / static_cast<float>(std::max(1, eng::Screen::height()));
}

void BuffArea::OnDestroy() {
    if (!subscribed_) return;
    if (InputManager* input = InputManager::INS.get()) {
        input->OnDrag.Remove(this, &BuffArea::OnDrag);
        input->OnRelease.Remove(this, &BuffArea::OnRelease);
    }
    if (LevelManager* lm = LevelManager::INS.get()) lm->OnGameOver.Remove(this, &BuffArea::OnGameOverHandler);
}

void BuffArea::OnGameOverHandler(int) { canBuff = false; }

// Height is dropped so that the area stays level. The delta stays in force on every frame until
// the next drag or release replaces it.
void BuffArea::OnDrag(eng::Vec3 delta) { dragDelta = {delta.x, 0, delta.z}; }
void BuffArea::OnRelease() { dragDelta = {}; }

void BuffArea::Update() {
    if (!canBuff) return;
    Move();
    if (eng::Time::time() < checkTime) return;
    int found = eng::Physics::OverlapSphere(MyTransform().position(), areaSize, std::span<eng::Collider*>(charsToBuff),
                                            CharacterMask());
    CheckIfCharacterIsOut(found);
    for (int i = 0; i < found; ++i) {
        Character* unit = CharacterOf(charsToBuff[static_cast<std::size_t>(i)]);
        if (!unit || unit->IsDead() || unit->CurrentTeam() != buffTeam) continue;
        // Buff adds health on each call, so a unit already listed must be skipped; its handlers
        // would also be added twice.
        if (std::find(buffedCharacters.begin(), buffedCharacters.end(), unit) != buffedCharacters.end()) continue;
        unit->Buff(buffMultiplier, fireRateMultiplier, buffHealthMultiplier);
        unit->OnDead.Add(this, &BuffArea::OnCharacterDead);
        unit->OnArrived.Add(this, &BuffArea::OnCharacterDead);
        // Tested before push_back, so the effect switches for the first unit only.
        if (buffedCharacters.empty()) ToggleAreaEffect(true);
        buffedCharacters.push_back(unit);
    }
    checkTime = eng::Time::time() + checkInterval;
}

void BuffArea::Move() {
    if (isAI_) return;
    LevelManager* lm = LevelManager::INS.get();
    if (!lm) return;
    // Overwrites the configured moveSpeed on every frame: a level setting of 2 on a 1080 by 1920
    // screen gives 2 * 0.5625 = 1.125.
    moveSpeed = lm->buffAreaSpee * screenDiv;
    eng::Transform& tr = MyTransform();
    const eng::Vec3 next = tr.position() + dragDelta * (moveSpeed * eng::Time::deltaTime());
    // A step that would leave the arena is refused whole, so a diagonal drag at the edge stops the
    // area and does not slide it along.
    if (lm->arenaBounds.Contains(next)) tr.SetPosition(next);
}

void BuffArea::AIMove(eng::Vec3 pos) {
    if (!canBuff) return;
    // Covers a share of the remaining gap, so the area slows as it nears pos, and the clamp keeps
    // it from overshooting. Speed 2 and a 0.02 second frame close 4 percent of the gap.
    const float t = eng::Clamp01(eng::Time::deltaTime() * moveSpeed);
    eng::Transform& tr = MyTransform();
    const eng::Vec3 p = tr.position();
    tr.SetPosition({p.x + (pos.x - p.x) * t, p.y, p.z + (pos.z - p.z) * t});
}

void BuffArea::CheckIfCharacterIsOut(int quantity) {
    std::size_t i = 0;
    while (i < buffedCharacters.size()) {
        Character* unit = buffedCharacters[i];
        bool inside = false;
        for (int k = 0; k < quantity && !inside; ++k) {
            eng::ColliderComponent* comp = eng::ColliderComponent::FromCollider(charsToBuff[static_cast<std::size_t>(k)]);
            // The match is by transform, so only a collider on the unit's own object counts as
            // inside, not one on a child.
            inside = comp && &comp->transform() == &unit->MyTransform();
        }
        if (inside) ++i;
        else OnCharacterDead(unit);  // removes it; the walk stays on this index
    }
}

// Handles death, arrival and plain leaving alike, so the unit may well be alive here. The search
// before erase tolerates a unit that is not listed.
void BuffArea::OnCharacterDead(Character* chr) {
    if (!chr) return;
    chr->OnDead.Remove(this, &BuffArea::OnCharacterDead);
    chr->OnArrived.Remove(this, &BuffArea::OnCharacterDead);
    chr->Nerf();
    auto it = std::find(buffedCharacters.begin(), buffedCharacters.end(), chr);
    if (it != buffedCharacters.end()) buffedCharacters.erase(it);
    if (buffedCharacters.empty()) ToggleAreaEffect(false);
}

void BuffArea::ToggleAreaEffect(bool toggle) {
    if (areaEffects.size() > 0 && areaEffects[0]) areaEffects[0]->SetActive(!toggle);
    if (areaEffects.size() > 1 && areaEffects[1]) areaEffects[1]->SetActive(toggle);
}

void BuffArea::DeployNuke() {
    canBuff = false;
    if (bombPS) {
        bombPS->gameObject().SetActive(true);
        bombPS->Play();
    }
    ApplyNukeDamage();
}

void BuffArea::ApplyNukeDamage() {
    if (LevelManager* lm = LevelManager::INS.get()) lm->DeployNukeEffect();
    if (!isAI_) PlaySlowMotion();
    int found = eng::Physics::OverlapSphere(MyTransform().position(), areaSize, std::span<eng::Collider*>(charsToBuff),
                                            CharacterMask());
    for (int i = 0; i < found; ++i) {
        Character* unit = CharacterOf(charsToBuff[static_cast<std::size_t>(i)]);
        // The kill goes through ordinary damage, so a unit with more than 9999 health would
        // survive it.
        if (unit && !unit->IsDead() && unit->CurrentTeam() != buffTeam) unit->Damage(9999.0f);
    }
    canBuff = true;
}

}  // namespace ba
