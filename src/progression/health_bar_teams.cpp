/*
 * Runs one bar shared by two sides. Damage starts a routine that moves both shares by the same
 * amount in opposite directions, clamps them and ends the match through LevelManager once a share
 * reaches the total. A tween then carries the fills and the arrow to the new position, so the
 * shares are already final while the display is still moving.
 */
#include "src/progression/health_bar_teams.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "src/match/level_manager.h"

namespace ba {

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<HealthBar_Teams> kHealthBar_TeamsType;

namespace {
void SetFill(const eng::Ref<eng::Image>& image, float fill) {
    if (image) image->SetFillAmount(fill);
}
float FillOf(const eng::Ref<eng::Image>& image) { return image ? image->fillAmount() : 0.0f; }
void EndMatch(int loser) {
    // Without a level manager the shares still clamp, but no match is ended.
    if (LevelManager* level = LevelManager::INS.get()) level->GameOver(loser);
}
}  // namespace

void HealthBar_Teams::Reflect(eng::TypeBuilder<HealthBar_Teams>& t) {
    t.Name("ba.HealthBar_Teams")
        .Static("kArrowTravel", &HealthBar_Teams::kArrowTravel)
        .Field("maxHealth", &HealthBar_Teams::maxHealth, eng::Marker::SceneData)
        .Field("effectTime", &HealthBar_Teams::effectTime, eng::Marker::SceneData)
        .Field("currentHealth_T1", &HealthBar_Teams::currentHealth_T1)
        .Field("currentHealth_T2", &HealthBar_Teams::currentHealth_T2)
        .Method("DebugDamage", &HealthBar_Teams::DebugDamage);
}

void HealthBar_Teams::Awake() { SetMaxHealth(maxHealth); }

void HealthBar_Teams::Start() {
    if (healthBars[0]) healthBars[0]->SetColor(team_1_color);
    if (healthBars[1]) healthBars[1]->SetColor(team_2_color);
    if (hitEffects[0]) hitEffects[0]->SetColor(hit_team_1_color);
    if (hitEffects[1]) hitEffects[1]->SetColor(hit_team_2_color);
}

void HealthBar_Teams::SetMaxHealth(float health) {
    // The total is twice one side's health, so both start at half: 5 gives a total of 10 and fills
    // of 0.5. This also resets a push's result, but does not move the arrow.
    totalHealth = 2 * health;
    currentHealth_T1 = health;
    currentHealth_T2 = health;
    const float half = totalHealth > 0 ? currentHealth_T1 / totalHealth : 0.0f;
    for (int i = 0; i < 2; ++i) {
        SetFill(healthBars[i], half);
        SetFill(hitEffects[i], half);
    }
}

void HealthBar_Teams::Damage(float amount, Team team) { StartRoutine(HealthBarPush(amount, team)); }

void HealthBar_Teams::DebugDamage() { StartRoutine(HealthBarPush(1, attacker)); }

void HealthBar_Teams::UpdateBars(float fill1, float fill2) {
    if (totalHealth <= 0) return;
    SetFill(healthBars[0], fill1 / totalHealth);
    SetFill(healthBars[1], fill2 / totalHealth);
    // The position is read back from the first fill, so that fill must be set before this line. A
    // fill of 0.5 puts the pivot at 388.5 units.
    if (arrowPivot) arrowPivot->SetAnchoredPosition({0, FillOf(healthBars[0]) * kArrowTravel});
}

// The side holding the whole total wins, so the other one is passed as the loser. With a total of
// 10, shares of 9 and 1 after a push of 2 become 11 and -1, then 10 and 0. A share still at the
// total ends the match again on the next call.
void HealthBar_Teams::ClampHealth() {
    if (currentHealth_T1 >= totalHealth) {
        currentHealth_T1 = totalHealth;
        EndMatch(ToInt(Team::enemies));
    }
    if (currentHealth_T2 >= totalHealth) {
        currentHealth_T2 = totalHealth;
        EndMatch(ToInt(Team::allies));
    }
    if (currentHealth_T1 < 0) currentHealth_T1 = 0;
    if (currentHealth_T2 < 0) currentHealth_T2 = 0;
}

eng::Routine HealthBar_Teams::HealthBarPush(float amount, Team team) {
    // The arrow points toward the side being pushed back.
    if (team == Team::enemies) {
        // The amount is added to share 1 and taken from share 2, so a push by the enemies needs
        // the opposite sign: 1 turns 5 and 5 into 4 and 6.
        amount = -amount;
        if (arrow) arrow->transform().SetRotation(eng::Quat::Identity());
    } else if (arrow) {
        arrow->transform().SetRotation(eng::Quat::AngleAxis(180.0f, eng::Vec3::Forward()));
    }
    // The old shares are kept for the tween, because the members are overwritten before it starts.
    const float from1 = currentHealth_T1, to1 = from1 + amount;
    const float from2 = currentHealth_T2, to2 = from2 - amount;
    currentHealth_T1 = to1;
    currentHealth_T2 = to2;
    ClampHealth();
    if (totalHealth > 0) {
        // The overlays show the push's target, before the clamp.
        SetFill(hitEffects[0], to1 / totalHealth);
        SetFill(hitEffects[1], to2 / totalHealth);
    }
    // Halfway from 5 to 6 of 10, the share shown is 5.5, the fill 0.55 and the arrow at 427.35.
    eng::Tweens::Value(this, 0.0f, 1.0f, effectTime)
        .SetEase(easeType)
        .SetOnUpdate([this, from1, to1, from2, to2](float v) {
            v = eng::Clamp01(v);
            UpdateBars(from1 + v * (to1 - from1), from2 + v * (to2 - from2));
        });
    // This await is what makes the function a coroutine. The routine ends after it, while the
    // tween runs on by itself.
    co_await eng::NextFrame{};
}

}  // namespace ba
