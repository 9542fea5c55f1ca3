#pragma once
// The two-team tug-of-war bar: both teams share one total; a push by one
// team moves the boundary toward the other, and a side pushed out ends the
// match (GameOver with the losing side). Share 1 is the player's (team 0),
// share 2 the opponent's (team 1).
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "src/match/team.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

namespace ba {

class HealthBar_Teams : public eng::Component {
public:
    // Distance in canvas units the arrow pivot travels along the bar.
    static constexpr float kArrowTravel = 777.0f;

    // Scene-configured.
    std::array<eng::Ref<eng::Image>, 2> healthBars;
    std::array<eng::Ref<eng::Image>, 2> hitEffects;
    float maxHealth = 5.0f;  // health of one team
    float totalHealth = 10.0f;
    float currentHealth_T1 = 5.0f;
    float currentHealth_T2 = 5.0f;
    eng::Color team_1_color{0.2f, 0.5f, 1.0f, 1.0f};
    eng::Color hit_team_1_color{0.7f, 0.85f, 1.0f, 1.0f};
    eng::Color team_2_color{1.0f, 0.25f, 0.2f, 1.0f};
    eng::Color hit_team_2_color{1.0f, 0.75f, 0.7f, 1.0f};
    eng::Ref<eng::Image> damageEffect;  // not read
    eng::Ref<eng::Image> healedEffect;  // not read
    float effectTime = 0.3f;
    eng::Ease easeType = eng::Ease::OutCubic;
    Team attacker = Team::allies;  // the pushing side of DebugDamage
    eng::Ref<eng::RectTransform> arrow;
    eng::Ref<eng::RectTransform> arrowPivot;
    eng::Ref<eng::RectTransform> holder;  // not read

    void SetMaxHealth(float health);
    // team is the pushing (attacking) side.
    void Damage(float amount, Team team);
    void DebugDamage();
    void UpdateBars(float fill1, float fill2);
    void ClampHealth();

    static void Reflect(eng::TypeBuilder<HealthBar_Teams>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    eng::Routine HealthBarPush(float amount, Team team);
};

}  // namespace ba
