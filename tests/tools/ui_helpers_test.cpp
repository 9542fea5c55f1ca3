/*
 * Checks two UI helpers against a live engine: the test for whether the mouse is over UI, and the
 * components that cache a rect transform. The fixture sets up a 1080 by 1920 screen and attaches a
 * scripted input source, so a test places the mouse itself. A case sets its inputs, steps the
 * engine once, then asks the helper.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "src/tools/cached_rect_transform.h"
#include "src/tools/utilities.h"

namespace {

class UiHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        input.SetScreen(1080, 1920);
        eng::Input::Attach(engine, &input);
    }
    eng::Engine engine;
    eng::ScriptedInputSource input;
};

TEST_F(UiHelpersTest, MouseOverUiSeesOnlyRaycastTargets) {
    eng::GameObject* root = eng::GameObject::Create("Canvas");
    root->AddComponent<eng::Canvas>();
    eng::GameObject* panel = eng::GameObject::Create("Panel");
    eng::RectTransform& r = eng::RectTransform::Of(*panel);
    panel->transform().SetParent(&root->transform(), false);
    r.SetSizeDelta({200, 200});  // centred on the screen: pixels 440..640, 860..1060
    auto* image = panel->AddComponent<eng::Image>();

    struct Case {
        eng::Vec2 mouse;
        bool target;
        bool expected;
    };
    // The second point lies 5 pixels inside two edges of the panel. The last repeats the first
    // point with the raycast flag off, so position alone can't make the answer true.
    const Case cases[] = {
        {{540, 960}, true, true},
        {{445, 1055}, true, true},
        {{100, 100}, true, false},
        {{540, 960}, false, false},
    };
    for (const Case& c : cases) {
        image->SetRaycastTarget(c.target);
        input.SetMousePosition(c.mouse);
        engine.Step();
        EXPECT_EQ(ba::MorloUtilities::MouseOverUI(), c.expected) << c.mouse.x << "," << c.mouse.y;
    }
}

class CachedBoth : public ba::CachedRectTransformAndTransform {};
class CachedRect : public ba::CachedRectTransform {};

TEST_F(UiHelpersTest, RectCachesLookUpAgainOnlyWhenGone) {
    eng::GameObject* go = eng::GameObject::Create("ui");
    auto* cached = go->AddComponent<CachedRect>();
    EXPECT_EQ(cached->MyRectTransform(), nullptr) << "no rectangle yet";
    // The first lookup found nothing. Of gives the object its rectangle, and the next call must
    // find it, so a cache that remembered the null would fail here.
    eng::RectTransform& r = eng::RectTransform::Of(*go);
    EXPECT_EQ(cached->MyRectTransform(), &r) << "an empty cache looks again";
    auto* both = go->AddComponent<CachedBoth>();
    EXPECT_EQ(both->MyRectTransform(), &r);
    EXPECT_EQ(&both->MyTransform(), &go->transform());
}

}  // namespace
