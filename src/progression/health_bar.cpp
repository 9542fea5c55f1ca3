/*
 * Holds one health value and shows it through up to three image fills. Damage and healing change
 * the value, clamp it, and then set two fills at once while a tween eases the third to the new
 * fraction. Each direction first cancels the other's tween and swaps which overlay is visible.
 */
#include "src/progression/health_bar.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace ba {

namespace {
// A missing image reads as empty and ignores writes, so a bar may be set up without its overlays.
float FillOf(const eng::Ref<eng::Image>& image) { return image ? image->fillAmount() : 0.0f; }
void SetFill(const eng::Ref<eng::Image>& image, float fill) {
    if (image) image->SetFillAmount(fill);
}
void SetShown(const eng::Ref<eng::Image>& image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}
}  // namespace

void HealthBar::Reflect(eng::TypeBuilder<HealthBar>& t) {
    t.Name("ba.HealthBar")
        .Field("maxHealth", &HealthBar::maxHealth, eng::Marker::SceneData)
        .Field("currentHealth", &HealthBar::currentHealth)
        .Field("effectTime", &HealthBar::effectTime, eng::Marker::SceneData)
        .Field("effectDelay", &HealthBar::effectDelay, eng::Marker::SceneData)
        .Field("easeType", &HealthBar::easeType, eng::Marker::SceneData);
}

void HealthBar::Awake() { currentHealth = maxHealth; }

void HealthBar::SetMaxHealth(float health) {
    maxHealth = health;
    currentHealth = health;
}

void HealthBar::SetHealth(float health) {
    currentHealth = health;
    SetFill(healthBar, HealthFraction());
}

void HealthBar::ClampAndNotify() {
    if (currentHealth > maxHealth) currentHealth = maxHealth;
    if (currentHealth <= 0) {
        currentHealth = 0;
        // Listeners run before the caller moves the fills: they see health at 0 but the bar as it
        // was.
        OnDepleted.Raise();
    }
}

void HealthBar::ClampHealth() { ClampAndNotify(); }

void HealthBar::GetDamaged(float amount) {
    // A running heal tween writes the main fill at each step and would overwrite the drop set
    // below.
    eng::Tweens::Cancel(healedEffect_Id);
    SetShown(healedEffect, false);
    SetShown(damageEffect, true);

    currentHealth -= amount;
    ClampAndNotify();

    const float target = HealthFraction();
    // Starts from what the overlay shows now. At 10 of 10 with the overlay at 1.0, 3 damage puts
    // the main fill at 0.7 and trails the overlay from 1.0 to 0.7.
    const float start = FillOf(damageEffect);
    SetFill(healedEffect, target);
    SetFill(healthBar, target);
    damageEffect_Id = AnimateFill(damageEffect, start, target);
}

void HealthBar::GetHealed(float amount) {
    eng::Tweens::Cancel(damageEffect_Id);
    SetShown(healedEffect, true);
    SetShown(damageEffect, false);

    currentHealth += amount;
    ClampAndNotify();

    const float target = HealthFraction();
    // Here the main fill is the one that moves, so it is read and not set. At 4 of 10, healing 8
    // clamps to 10 and eases it from 0.4 to 1.0.
    const float start = FillOf(healthBar);
    SetFill(damageEffect, target);
    SetFill(healedEffect, target);
    healedEffect_Id = AnimateFill(healthBar, start, target);
}

float HealthBar::HealthFraction() const { return maxHealth > 0 ? currentHealth / maxHealth : 0.0f; }

eng::TweenId HealthBar::AnimateFill(const eng::Ref<eng::Image>& image, float start, float target) {
    // The tween runs from 0 to 1 and is mapped onto the fill range: 0.5 between 1.0 and 0.7 gives
    // 0.85. The clamp stops an overshooting ease from passing the target.
    return eng::Tweens::Value(this, 0.0f, 1.0f, effectTime)
        .SetEase(easeType)
        .SetOnUpdate([image, start, target](float v) { SetFill(image, start + eng::Clamp01(v) * (target - start)); })
        .id();
}

}  // namespace ba
