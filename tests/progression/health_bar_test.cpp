/*
 * Exercises the single health bar and the two-team bar, both assembled by hand from bare objects
 * so that a test controls the images and the effect time. A test changes health, reads fills and
 * overlays at once, then runs simulated time and reads them again: the first look shows the
 * immediate effect, the second where the tweens end. The two-team tests load the arena first,
 * because they also read the match through Level().
 */
#include "src/progression/health_bar.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "hud_fixture.h"
#include "progression_fixture.h"
#include "src/progression/health_bar_teams.h"

namespace {

using HealthBarTest = ba_test::ProgressionTest;

eng::Image* MakeImage(const char* name) {
    auto* image = eng::GameObject::Create(name)->AddComponent<eng::Image>();
    image->SetType(eng::Image::Type::Filled);
    return image;
}

// The images and effect time are assigned before SetMaxHealth, and the callback is added after it,
// so the counter starts with the test's own changes. The callback captures this, so the struct has
// to stay where it was built.
struct SingleBar {
    ba::HealthBar* bar;
    int depleted = 0;
    explicit SingleBar(float maxHealth) {
        bar = eng::GameObject::Create("Bar")->AddComponent<ba::HealthBar>();
        bar->healthBar = MakeImage("Fill");
        bar->damageEffect = MakeImage("Damage");
        bar->healedEffect = MakeImage("Heal");
        bar->effectTime = 0.3f;
        bar->SetMaxHealth(maxHealth);
        bar->OnDepleted.AddCallback([this] { ++depleted; });
    }
};

TEST_F(HealthBarTest, DepletionIsReportedAtTheTenthHitAndAgainAfter) {
    SingleBar s(10);
    for (int i = 0; i < 9; ++i) s.bar->Damage(1);
    EXPECT_EQ(s.depleted, 0);
    s.bar->Damage(1);
    EXPECT_EQ(s.depleted, 1);
    s.bar->Damage(1);
    EXPECT_EQ(s.depleted, 2) << "every change that leaves the bar empty reports it";
    EXPECT_EQ(s.bar->currentHealth, 0.0f);
}

TEST_F(HealthBarTest, HealthStaysWithinItsRange) {
    struct Case {
        float damage, heal, health;
    };
    // Traced from 10: 25 damage stops at 0; 3 then 100 goes 7, then stops at 10; 4 then 1.5 goes
    // 6, then 7.5. These values are exact in binary, so plain equality works.
    for (const Case& c : {Case{25, 0, 0}, Case{3, 100, 10}, Case{4, 1.5f, 7.5f}}) {
        SingleBar s(10);
        s.bar->Damage(c.damage);
        if (c.heal > 0) s.bar->Heal(c.heal);
        EXPECT_EQ(s.bar->currentHealth, c.health) << c.damage << " / " << c.heal;
    }
}

TEST_F(HealthBarTest, ABarWithoutHealthShowsEmptyFills) {
    SingleBar s(0);
    // With a maximum of 0, a bare health / maximum gives infinity or NaN, and neither equals the 0
    // expected here.
    s.bar->SetHealth(3);
    EXPECT_EQ(s.bar->healthBar->fillAmount(), 0.0f);
    s.bar->Damage(1);
    EXPECT_EQ(s.depleted, 1);
    EXPECT_EQ(s.bar->healthBar->fillAmount(), 0.0f);
    EXPECT_EQ(s.bar->healedEffect->fillAmount(), 0.0f);
}

TEST_F(HealthBarTest, DamageDropsTheFillAtOnceAndTheOverlayTrailsAfter) {
    SingleBar s(10);
    s.bar->Damage(4);
    EXPECT_FLOAT_EQ(s.bar->healthBar->fillAmount(), 0.6f);
    EXPECT_FLOAT_EQ(s.bar->damageEffect->fillAmount(), 1.0f);
    EXPECT_TRUE(s.bar->damageEffect->gameObject().activeSelf());
    EXPECT_FALSE(s.bar->healedEffect->gameObject().activeSelf());
    engine.RunFor(0.15f);
    // Half of the 0.3 s effect has passed. Strict bounds leave the easing curve free; the next 0.2
    // s bring the total to 0.35 s, past the end.
    const float midway = s.bar->damageEffect->fillAmount();
    EXPECT_GT(midway, 0.6f);
    EXPECT_LT(midway, 1.0f);
    engine.RunFor(0.2f);
    EXPECT_FLOAT_EQ(s.bar->damageEffect->fillAmount(), 0.6f);
}

TEST_F(HealthBarTest, AHealBeyondFullLeadsWithTheOverlayAndCancelsTheDamageTrail) {
    SingleBar s(10);
    s.bar->Damage(5);
    // The heal has to land inside the 0.3 s trail, otherwise there would be no tween left to
    // cancel.
    engine.RunFor(0.1f);
    s.bar->Heal(20);
    EXPECT_FALSE(eng::Tweens::IsTweening(s.bar->damageEffect_Id));
    EXPECT_FLOAT_EQ(s.bar->healedEffect->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(s.bar->damageEffect->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(s.bar->healthBar->fillAmount(), 0.5f) << "the main fill grows after the overlay";
    engine.RunFor(0.35f);
    EXPECT_FLOAT_EQ(s.bar->healthBar->fillAmount(), 1.0f);
    EXPECT_EQ(s.bar->currentHealth, 10.0f);
}

// The two-team bar: share 1 belongs to the player (team 0), share 2 to the opponent.
class TeamsBarTest : public ba_test::HudTest {
protected:
    ba::HealthBar_Teams* MakeTeamsBar() {
        auto* bar = eng::GameObject::Create("TeamsBar")->AddComponent<ba::HealthBar_Teams>();
        bar->healthBars = {MakeImage("Share1"), MakeImage("Share2")};
        bar->hitEffects = {MakeImage("Hit1"), MakeImage("Hit2")};
        bar->arrow = eng::GameObject::Create("Arrow")->AddComponent<eng::RectTransform>();
        bar->arrowPivot = eng::GameObject::Create("ArrowPivot")->AddComponent<eng::RectTransform>();
        bar->effectTime = 0.2f;
        // Both sides start with 5 of a shared 10, which is why a share fills 0.5.
        bar->SetMaxHealth(5);
        return bar;
    }
};

TEST_F(TeamsBarTest, APushOutEndsTheMatchWithTheOtherSideAsLoser) {
    LoadArena();
    int loser = -1;
    Level().OnGameOver.AddCallback([&](int team) { loser = team; });
    ba::HealthBar_Teams* bar = MakeTeamsBar();
    EXPECT_FLOAT_EQ(bar->healthBars[0]->fillAmount(), 0.5f);

    bar->Damage(5, ba::Team::allies);
    engine.Step();
    EXPECT_EQ(bar->currentHealth_T1, 10.0f);
    EXPECT_EQ(bar->currentHealth_T2, 0.0f);
    EXPECT_EQ(loser, 1);
    Run(0.3f);
    EXPECT_FLOAT_EQ(bar->arrowPivot->anchoredPosition().y, 777.0f);
    EXPECT_FLOAT_EQ(bar->healthBars[1]->fillAmount(), 0.0f);
    // Half a turn about z has the quaternion z = sin(90°) = 1. The sign is dropped because q and
    // -q are the same rotation.
    const eng::Quat turned = bar->arrow->transform().rotation();
    EXPECT_NEAR(std::abs(turned.z), 1.0f, 1e-5f) << "a push by team 0 turns the arrow by 180 degrees";
}

TEST_F(TeamsBarTest, APushByTheOpponentLeavesTheArrowUnrotated) {
    LoadArena();
    ba::HealthBar_Teams* bar = MakeTeamsBar();
    // The shares go from 5/5 to 6/4, then to 4/6, so the sum stays 10.
    bar->Damage(1, ba::Team::allies);
    bar->Damage(2, ba::Team::enemies);
    Run(0.3f);
    EXPECT_EQ(bar->currentHealth_T1, 4.0f);
    EXPECT_EQ(bar->currentHealth_T2, 6.0f);
    EXPECT_EQ(bar->arrow->transform().rotation(), eng::Quat::Identity());
    EXPECT_FALSE(Level().gameOver);
}

}  // namespace
