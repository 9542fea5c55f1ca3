#pragma once
// The simulated ad network's full-screen ad as real UI: while an
// interstitial or rewarded ad is showing, a canvas above everything else
// shows it with a close control; tapping the ad counts as a click, and the
// ad says so (the game under it does not run, so the answer is the ad's). It lives
// across scene loads, like the services it belongs to. Every tap goes to the
// ad while it shows: its panel covers the screen above every other canvas.
//
// The close control is a square of kCloseSize canvas units, at least 44 pt
// (about 7 mm) on any screen: the canvas is never narrower than 1080 units,
// and a phone's portrait width is about 360 pt.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace ba::sdk {

class SimAdMediation;

class AdOverlayView : public eng::Component {
public:
    static constexpr float kCloseSize = 150;
    static constexpr const char* kHint = "a simulated ad: tap it to click, X to close";
    static constexpr const char* kClickedHint = "Clicked! A real ad would open its page now. X to close";

    // Builds the view's canvas for ads; the view shows and hides with the overlay.
    static AdOverlayView* Create(SimAdMediation& ads);

    // The full-screen ad, active while an ad is showing.
    eng::GameObject* panel() const { return panel_.get(); }
    eng::GameObject* closeControl() const { return close_.get(); }
    void CloseAd();
    void ClickAd();

private:
    void Build();
    void Show(bool visible);

    SimAdMediation* ads_ = nullptr;
    eng::Ref<eng::GameObject> panel_;
    eng::Ref<eng::GameObject> close_;
    eng::Ref<eng::Text> caption_;
    eng::Ref<eng::Text> hint_;
};

}  // namespace ba::sdk
