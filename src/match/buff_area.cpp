/*
 * Moves a team's area over the floor and keeps that team's living characters inside it buffed.
 * Update moves every frame but looks for characters only once per checkInterval, first dropping
 * those who left, then buffing newcomers. buffedCharacters lists who is buffed now; each entry
 * goes with one Buff call and this area's handlers on the unit, and OnCharacterDead undoes all
 * three. A player's area is steered by input events, through dragDelta or by floor points
 * depending on the control mode, while AIMove steers towards a given position.
 */
#include "src/match/buff_area.h"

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
#include "src/profile/game_settings.h"

namespace ba {

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<BuffArea> kBuffAreaType;

void BuffArea::Reflect(eng::TypeBuilder<BuffArea>& t) {
    t.Name("ba.BuffArea")
        .Base<CachedTransform>()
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
    // Set up once only. Handlers stay in place while the object is disabled and go in OnDestroy,
    // so enabling it again must not add them twice.
    if (firstEnabled_) return;
    firstEnabled_ = true;
    buffedCharacters.clear();
    buffedCharacters.reserve(kBufferSize * 2);
    canBuff = true;
    checkTime = eng::Time::time() + checkInterval;
    // An AI area takes no input, so it needs neither the handlers nor screenDiv, which Move uses
    // for the player's area.
    if (isAI_) return;
    Subscribe(true);
    subscribed_ = true;
    const int height = eng::Screen::height();
    // Width over height, 0.5625 for 1080 by 1920; a height of 0 counts as 1 to avoid dividing by
    // zero.
    screenDiv = static_cast<float>(eng::Screen::width()) / static_cast<float>(height > 1 ? height : 1);
}

void BuffArea::OnDestroy() {
    if (subscribed_) Subscribe(false);
}

void BuffArea::Subscribe(bool add) {
    // Either manager may be absent, for instance when this runs from OnDestroy; its handlers are
    // then skipped.
    if (InputManager* input = InputManager::INS.get()) {
        if (add) {
            input->OnDrag.Add(this, &BuffArea::OnDrag);
            input->OnRelease.Add(this, &BuffArea::OnRelease);
            input->OnPressFloor.Add(this, &BuffArea::OnPressFloor);
            input->OnDragFloor.Add(this, &BuffArea::OnDragFloor);
        } else {
            input->OnDrag.Remove(this, &BuffArea::OnDrag);
            input->OnRelease.Remove(this, &BuffArea::OnRelease);
            input->OnPressFloor.Remove(this, &BuffArea::OnPressFloor);
            input->OnDragFloor.Remove(this, &BuffArea::OnDragFloor);
        }
    }
    if (LevelManager* lm = LevelManager::INS.get()) {
        if (add) lm->OnGameOver.Add(this, &BuffArea::OnGameOverHandler);
        else lm->OnGameOver.Remove(this, &BuffArea::OnGameOverHandler);
    }
}

// Update stops here too, so units already buffed are no longer checked for leaving; while canBuff
// is false, only death or arrival ends their buff.
void BuffArea::OnGameOverHandler(int) { canBuff = false; }

namespace {
// Read at each call, so a change of control mode counts from the next event.
bool Follows() { return GameSettings::Controls() == ControlMode::Follow; }
}  // namespace

void BuffArea::OnDrag(eng::Vec3 delta) {
    // Follow moves by the finger's floor points, not by steps.
    dragDelta = Follows() ? eng::Vec3{} : eng::Vec3{delta.x, 0, delta.z};
}

void BuffArea::OnRelease() {
    // Move applies dragDelta every frame until it changes, so without this the area would drift on
    // after the finger lifts.
    dragDelta = {};
    grabbed_ = false;
}

void BuffArea::OnPressFloor(eng::Vec3 point) {
    if (isAI_ || !Follows()) return;
    const eng::Vec3 here = MyTransform().position();
    // Keeps the area from jumping under the finger: with the area at x = 4 and a press at x = 3
    // the offset is 1, and dragging to x = 7 puts the area at x = 8.
    grabOffset_ = {here.x - point.x, 0, here.z - point.z};
    grabbed_ = true;
}

void BuffArea::OnDragFloor(eng::Vec3 point) {
    if (isAI_ || !grabbed_ || !canBuff || !Follows()) return;
    const LevelManager* lm = LevelManager::INS.get();
    if (!lm) return;
    // Held at the arena's edge rather than refused: the finger may run past
    // it, and the area comes back with it, at the same offset.
    const eng::Vec3 lo = lm->arenaBounds.min(), hi = lm->arenaBounds.max();
    eng::Transform& tr = MyTransform();
    tr.SetPosition({eng::Clamp(point.x + grabOffset_.x, lo.x, hi.x), tr.position().y,
                    eng::Clamp(point.z + grabOffset_.z, lo.z, hi.z)});
}

void BuffArea::Update() {
    if (!canBuff) return;
    Move();
    if (eng::Time::time() < checkTime) return;
    int found = eng::Physics::OverlapSphere(MyTransform().position(), areaSize, std::span<eng::Collider*>(charsToBuff),
                                            CharacterMask());
    // Reads the hits just written to charsToBuff, so it has to follow the overlap directly.
    // Leavers go first, which also lets the effect switch off and on again when the last one
    // leaves as another enters.
    CheckIfCharacterIsOut(found);
    for (int i = 0; i < found; ++i) {
        Character* unit = CharacterOf(charsToBuff[static_cast<std::size_t>(i)]);
        if (!unit || unit->IsDead() || unit->CurrentTeam() != buffTeam) continue;
        // Already buffed: a second pass would buff the unit again and add the handlers twice.
        if (BuffedIndex(unit) < buffedCharacters.size()) continue;
        unit->Buff(buffMultiplier, fireRateMultiplier, buffHealthMultiplier);
        unit->OnDead.Add(this, &BuffArea::OnCharacterDead);
        unit->OnArrived.Add(this, &BuffArea::OnCharacterDead);
        // Tested before the unit is added, so the effect switches on only for the first one.
        if (buffedCharacters.empty()) ToggleAreaEffect(true);
        buffedCharacters.push_back(unit);
    }
    checkTime = eng::Time::time() + checkInterval;
}

void BuffArea::Move() {
    if (isAI_) return;
    LevelManager* lm = LevelManager::INS.get();
    if (!lm) return;
    // Overwrites the scene's moveSpeed for a player's area; an AI area keeps its own. The screen
    // ratio scales the speed, so 10 becomes 5.625 on a 1080 by 1920 screen.
    moveSpeed = lm->buffAreaSpee * screenDiv;
    eng::Transform& tr = MyTransform();
    const eng::Vec3 next = tr.position() + dragDelta * (moveSpeed * eng::Time::deltaTime());
    // A step that would end outside the arena is dropped whole, unlike OnDragFloor, which holds
    // the area at the edge.
    if (lm->arenaBounds.Contains(next)) tr.SetPosition(next);
}

void BuffArea::AIMove(eng::Vec3 pos) {
    if (!canBuff) return;
    // The share of the remaining way covered this frame: 0.02 s at speed 5 gives 0.1, a tenth. The
    // limit of 1 prevents overshooting on a long frame.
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
            eng::ColliderComponent* comp =
                eng::ColliderComponent::FromCollider(charsToBuff[static_cast<std::size_t>(k)]);
            // Hits are matched to units by transform. With no hits nothing matches, and every
            // buffed unit is dropped.
            inside = comp && &comp->transform() == &unit->MyTransform();
        }
        if (inside) ++i;
        else OnCharacterDead(unit);  // removes it; the walk stays on this index
    }
}

// The one way out of the buff, used for death, arrival and leaving the area. The handlers are
// removed first, so the unit can't call back into this area after it has been dropped.
void BuffArea::OnCharacterDead(Character* chr) {
    if (!chr) return;
    chr->OnDead.Remove(this, &BuffArea::OnCharacterDead);
    chr->OnArrived.Remove(this, &BuffArea::OnCharacterDead);
    chr->Nerf();
    const std::size_t at = BuffedIndex(chr);
    if (at < buffedCharacters.size())
        buffedCharacters.erase(buffedCharacters.begin() + static_cast<std::ptrdiff_t>(at));
    if (buffedCharacters.empty()) ToggleAreaEffect(false);
}

std::size_t BuffArea::BuffedIndex(const Character* chr) const {
    std::size_t i = 0;
    while (i < buffedCharacters.size() && buffedCharacters[i] != chr) ++i;
    // Equals the list's size when the character is absent, which is why callers compare the result
    // with size().
    return i;
}

void BuffArea::ToggleAreaEffect(bool toggle) {
    // The first effect shows while nobody is buffed, the second while somebody is. Missing entries
    // are skipped.
    if (areaEffects.size() > 0 && areaEffects[0]) areaEffects[0]->SetActive(!toggle);
    if (areaEffects.size() > 1 && areaEffects[1]) areaEffects[1]->SetActive(toggle);
}

void BuffArea::DeployNuke() {
    // Off only for the length of this call, since ApplyNukeDamage turns it on again at its end.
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
    // Covers the same radius as the buff and reuses its buffer, which is fine because each check
    // in Update refills it before reading.
    int found = eng::Physics::OverlapSphere(MyTransform().position(), areaSize, std::span<eng::Collider*>(charsToBuff),
                                            CharacterMask());
    for (int i = 0; i < found; ++i) {
        Character* unit = CharacterOf(charsToBuff[static_cast<std::size_t>(i)]);
        if (unit && !unit->IsDead() && unit->CurrentTeam() != buffTeam) unit->Damage(9999.0f);
    }
    canBuff = true;
}

}  // namespace ba
