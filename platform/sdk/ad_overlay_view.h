#pragma once
// The simulated ad network's full-screen ad as real UI: while an
// interstitial or rewarded ad is showing, a canvas above everything else
// shows it with a close control; tapping the ad counts as a click. It lives
// across scene loads, like the services it belongs to.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class GameObject;
class Text;
}

namespace ba::sdk {

class SimAdMediation;

class AdOverlayView : public eng::Component {
public:
    // Builds the view's canvas for ads; the view follows ads.overlay() each frame.
    static AdOverlayView* Create(SimAdMediation& ads);

    // The full-screen ad, active while an ad is showing.
    eng::GameObject* panel() const { return panel_.get(); }
    void CloseAd();
    void ClickAd();

protected:
    void Update() override;

private:
    void Build();

    SimAdMediation* ads_ = nullptr;
    eng::Ref<eng::GameObject> panel_;
    eng::Ref<eng::Text> caption_;
    bool shown_ = false;
};

}  // namespace ba::sdk
