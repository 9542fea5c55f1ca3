#include "src/progression/health_bar.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace ba {

namespace {
float FillOf(const eng::Ref<eng::Image>& image) {
    return image ? image->fillAmount() : 0.0f;
}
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
        .Field("currentHealth", &HealthBar::currentHealth, eng::Marker::DebugField)
        .Field("effectTime", &HealthBar::effectTime, eng::Marker::SceneData)
        .Field("effectDelay", &HealthBar::effectDelay, eng::Marker::SceneData);
}

void HealthBar::Awake() {
    currentHealth = maxHealth;
}

void HealthBar::SetMaxHealth(float health) {
    maxHealth = health;
    currentHealth = health;
}

void HealthBar::SetHealth(float health) {
    currentHealth = health;
    // As in the damage and heal paths: no health to show reads as empty, not NaN.
    SetFill(healthBar, maxHealth > 0 ? health / maxHealth : 0.0f);
}

void HealthBar::ClampAndNotify() {
    if (currentHealth > maxHealth) currentHealth = maxHealth;
    if (currentHealth <= 0) {
        currentHealth = 0;
        OnDepleted.Raise();
    }
}

void HealthBar::ClampHealth() {
    ClampAndNotify();
}

void HealthBar::GetDamaged(float amount) {
    eng::Tweens::Cancel(healedEffect_Id);
    SetShown(healedEffect, false);
    SetShown(damageEffect, true);

    currentHealth -= amount;
    ClampAndNotify();

    // A bar without health to show (maxHealth 0) reads as empty, not NaN.
    const float target = maxHealth > 0 ? currentHealth / maxHealth : 0.0f;
    const float start = FillOf(damageEffect);
    SetFill(healedEffect, target);
    SetFill(healthBar, target);

    eng::Ref<eng::Image> overlay = damageEffect;
    damageEffect_Id = eng::Tweens::Value(this, 0.0f, 1.0f, effectTime)
                          .SetEase(easeType)
                          .SetOnUpdate([overlay, start, target](float v) {
                              SetFill(overlay, start + eng::Clamp01(v) * (target - start));
                          })
                          .id();
}

void HealthBar::GetHealed(float amount) {
    eng::Tweens::Cancel(damageEffect_Id);
    SetShown(healedEffect, true);
    SetShown(damageEffect, false);

    currentHealth += amount;
    ClampAndNotify();

    const float target = maxHealth > 0 ? currentHealth / maxHealth : 0.0f;
    const float start = FillOf(healthBar);
    SetFill(damageEffect, target);
    SetFill(healedEffect, target);

    eng::Ref<eng::Image> fill = healthBar;
    healedEffect_Id = eng::Tweens::Value(this, 0.0f, 1.0f, effectTime)
                          .SetEase(easeType)
                          .SetOnUpdate([fill, start, target](float v) {
                              SetFill(fill, start + eng::Clamp01(v) * (target - start));
                          })
                          .id();
}

}  // namespace ba
