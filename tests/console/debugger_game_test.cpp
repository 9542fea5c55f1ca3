// The overlay on the game's own components: the match controller's speed
// factor of the buff area is listed in the actions window and edited live.
#include <gtest/gtest.h>

#include "src/console/actions.h"
#include "src/console/actions_variable.h"
#include "src/match/level_manager.h"
#include "tests/console/overlay_fixture.h"

namespace {

using ba_test::OverlayTest;

TEST_F(OverlayTest, BuffAreaSpeedOfTheMatchControllerIsEditableLive) {
    ba::LevelManager* lm = eng::GameObject::Create("LevelManager")->AddComponent<ba::LevelManager>();
    engine.Step();
    debugger->ShowDebugger();
    debugger->SetActiveWindow(ba::overlay_windows::kActions);
    ba::ActionsVariable* speed = nullptr;
    for (auto& row : debugger->action->instantedPanels)
        if (auto* v = row->GetComponent<ba::ActionsVariable>(); v && v->fieldInfo->name == "buffAreaSpee") speed = v;
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->type, 1);
    EXPECT_EQ(speed->inputField->text(), eng::FormatValue(lm->buffAreaSpee));
    speed->inputField->SetText("12.5");
    EXPECT_FLOAT_EQ(lm->buffAreaSpee, 12.5f);

    console().SendCommand("ggv ba.LevelManager");
    EXPECT_EQ(ba_test::LastMessage(console()), "ADTimer: " + eng::FormatValue(ba::LevelManager::ADTimer));
}

}  // namespace
