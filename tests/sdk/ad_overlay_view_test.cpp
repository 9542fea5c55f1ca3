/*
 * Drives a simulated ad through the real UI: touches scripted into the engine's input reach the
 * overlay view, and the ad mediation answers with its hidden and clicked callbacks, which the
 * fixture counts. The tests compare those counters with the mediation's overlay state and the
 * view's panel. The engine's steps and the ads' ticks are advanced separately here, so a test
 * steps the engine before it looks at the panel, and ticks the ads before it reads a counter.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/ui.h"
#include "platform/sdk/ad_overlay_view.h"
#include "platform/sdk/service_log.h"
#include "platform/sdk/simulated_ads.h"

namespace {

// A shown ad through the real UI: taps on its close control and on the ad.
class AdOverlayViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.SetWriteToFile(false);
        eng::Input::Attach(engine, &input);
        input.SetScreen(1080, 1920);
        engine.Step();
        eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
        view = ba::sdk::AdOverlayView::Create(ads);
        ads.interstitialEvents().hidden.AddCallback([this](const std::string&) { ++hidden; });
        ads.interstitialEvents().clicked.AddCallback([this](const std::string&) { ++clicked; });
        ads.InitializeSdk();
        ads.LoadInterstitial("unit");
        ads.Tick(1.0);
    }

    // Press and release fall in separate engine steps, so the UI sees the touch go down in one
    // frame and up in a later one. The last step lets the view catch up with what the tick
    // delivered.
    void Tap(eng::Vec2 p) {
        input.BeginTouch(0, p);
        engine.Step();
        input.EndTouch(0);
        engine.Step();
        ads.Tick(1.5);  // delivers the events the taps caused
        engine.Step();
    }
    // False both while the view has no panel and while its panel is inactive.
    bool PanelShown() const { return view->panel() && view->panel()->activeInHierarchy(); }

    eng::Engine engine;
    eng::ScriptedInputSource input;
    ba::sdk::ServiceLog log;
    // Built from log, so log has to stay declared above it.
    ba::sdk::SimAdMediation ads{log};
    ba::sdk::AdOverlayView* view = nullptr;
    int hidden = 0, clicked = 0;
};

TEST_F(AdOverlayViewTest, ShowsOnlyWhileAnAdIsShowing) {
    engine.Step();
    EXPECT_FALSE(PanelShown());
    ads.ShowInterstitial("unit");
    engine.Step();
    EXPECT_TRUE(PanelShown());
}

TEST_F(AdOverlayViewTest, TheCloseControlClosesTheAd) {
    ads.ShowInterstitial("unit");
    engine.Step();
    Tap({1080 - 90, 1920 - 90});  // the X in the top right corner (screen y grows upwards)
    EXPECT_FALSE(ads.overlay().visible);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(clicked, 0);
}

TEST_F(AdOverlayViewTest, ATapOnTheAdIsAClickAndKeepsItOpen) {
    ads.ShowInterstitial("unit");
    engine.Step();
    // Looks the text up afresh on each call. It dereferences the panel unchecked, so an ad must
    // have been shown and the engine stepped first.
    auto hint = [this] {
        return view->panel()->transform().Find("Hint")->gameObject().GetComponent<eng::Text>()->text();
    };
    EXPECT_EQ(hint(), ba::sdk::AdOverlayView::kHint);
    Tap({540, 960});
    EXPECT_TRUE(ads.overlay().visible);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(hint(), ba::sdk::AdOverlayView::kClickedHint) << "the tap is answered on the ad";
    Tap({1080 - 90, 1920 - 90});
    ads.LoadInterstitial("unit");
    ads.Tick(5.0);
    ads.ShowInterstitial("unit");
    engine.Step();
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(hint(), ba::sdk::AdOverlayView::kHint) << "the next ad starts unclicked";
}

// 44 pt is about 7 mm, what a finger needs; a phone is about 360 pt wide in
// portrait, a tablet about 768.
TEST_F(AdOverlayViewTest, TheCloseControlIsAtLeast44PointsSquareAndOnScreenEverywhere) {
    struct Size {
        int w, h;
        float pointsWide;
    } sizes[] = {{360, 640, 360}, {720, 1280, 360}, {1080, 1920, 360}, {1080, 2400, 360}, {1536, 2048, 768}};
    ads.ShowInterstitial("unit");
    for (const Size& k : sizes) {
        // The ad shown before the loop stays up throughout; the step after each resize lays the UI
        // out again before its rectangle is read.
        input.SetScreen(k.w, k.h);
        engine.Step();
        auto* rect = view->closeControl()->GetComponent<eng::RectTransform>();
        const eng::Rect r = rect->WorldRect();
        // Points to pixels: at 1080 wide and 360 pt this is 44 * 1080 / 360 = 132 px, at 1536 wide
        // and 768 pt it is 88 px.
        const float minimum = 44.0f * static_cast<float>(k.w) / k.pointsWide;
        EXPECT_GE(r.width, minimum) << k.w << "x" << k.h;
        EXPECT_GE(r.height, minimum) << k.w << "x" << k.h;
        EXPECT_NEAR(r.width, r.height, 0.5f);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, static_cast<float>(k.w));
        EXPECT_LE(r.y + r.height, static_cast<float>(k.h));
    }
}

}  // namespace
