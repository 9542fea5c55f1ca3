#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "hud_fixture.h"
#include "src/progression/rank_up_flourish.h"
#include "src/progression/ui_game_over.h"
#include "src/saver/save_manager.h"

namespace {

using ba::SaveManager;

class RankUpFlourishTest : public ba_test::HudTest {
protected:
    void EndMatch(std::int32_t rank, float xp) {
        SaveManager::Save("CurrentRank", rank);
        SaveManager::Save("PlayerXP", xp);
        LoadArena();
        eng::Engine::Current().FindObjectOfType<ba::UILoginScreen>()->Hide();
        flourish = eng::Engine::Current().FindObjectOfType<ba::RankUpFlourish>(true);
        ASSERT_NE(flourish, nullptr);
        Level().GameOver(1);  // a victory
        for (int f = 0; f < 200; ++f) {
            engine.Step();
            Sample();
        }
    }
    // What moved: the emblem's turn and size, the glow's size, across the frames.
    void Sample() {
        const eng::Vec3 up = flourish->emblem->transform().localRotation() * eng::Vec3{0, 1, 0};
        turned = std::max(turned, std::fabs(std::atan2(up.x, up.y)));
        swelled = std::max(swelled, flourish->emblem->transform().localScale().x);
        glowed = std::max(glowed, flourish->glow->transform().localScale().x);
    }
    ba::RankUpFlourish* flourish = nullptr;
    float turned = 0, swelled = 0, glowed = 0;
};

// The rank-up used to be a static star: now the emblem spins and swells and
// a glow spreads behind it, only when the rank rose.
TEST_F(RankUpFlourishTest, TheEmblemSpinsAndAGlowSpreadsOnlyAtARankUp) {
    struct Case {
        float xp;
        bool rankUp;
    } cases[] = {{15, true}, {0, false}};
    for (const Case& c : cases) {
        turned = swelled = glowed = 0;
        EndMatch(0, c.xp);
        if (c.rankUp) {
            EXPECT_GT(turned, 1.0f) << "the emblem turned";
            EXPECT_GT(swelled, 1.2f) << "and swelled";
            EXPECT_GT(glowed, 1.0f) << "a glow spread";
        } else {
            EXPECT_LT(turned, 1e-3f);
            EXPECT_LE(swelled, 1.0001f);
            EXPECT_LT(glowed, 1e-3f);
        }
    }
}

}  // namespace
