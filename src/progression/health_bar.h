#pragma once
// A single base health bar: the main fill drops at once on damage while the
// damage overlay trails after it; a heal raises the heal overlay at once and
// the main fill grows after it. OnDepleted is raised every time health is at
// 0 after a change (also when it already was).
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/reflection.h"
#include "engine/core/tween.h"

namespace eng {
class Image;
}

namespace ba {

class HealthBar : public eng::Component {
public:
    // Scene-configured.
    eng::Ref<eng::Image> healthBar;  // the main fill
    float maxHealth = 10.0f;
    float currentHealth = 10.0f;        // in [0, maxHealth] after each change
    eng::Ref<eng::Image> damageEffect;  // trails the main fill down after damage
    eng::Ref<eng::Image> healedEffect;  // leads the main fill up after a heal
    float effectTime = 0.5f;            // seconds of the overlay animation
    float effectDelay = 0.0f;           // not read
    eng::Ease easeType = eng::Ease::OutCubic;

    eng::TweenId healedEffect_Id = 0;
    eng::TweenId damageEffect_Id = 0;
    eng::Event<> OnDepleted;

    void SetMaxHealth(float health);  // the fills are not redrawn
    void SetHealth(float health);     // no clamp, no callback
    void Damage(float amount) { GetDamaged(amount); }
    void Heal(float amount) { GetHealed(amount); }
    void GetDamaged(float amount);
    void GetHealed(float amount);
    void ClampHealth();

    static void Reflect(eng::TypeBuilder<HealthBar>& t);

protected:
    void Awake() override;

private:
    void ClampAndNotify();
    // currentHealth over maxHealth; a bar without health to show (maxHealth
    // 0) reads as empty, not NaN.
    float HealthFraction() const;
    // Eases image's fill from start to target over effectTime.
    eng::TweenId AnimateFill(const eng::Ref<eng::Image>& image, float start, float target);
};

}  // namespace ba
