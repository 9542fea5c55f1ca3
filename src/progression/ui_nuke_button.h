#pragma once
// The nuke button: its fill eases toward the charge the HUD copies into
// currentValue from the match controller; armed, it pulses and may show the
// onboarding hand with its line ("Tap: destroy the biggest enemy group"); a
// click fires the nuke through the match controller.
#include <array>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/render/texture.h"

namespace eng {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
}  // namespace eng

namespace ba {

class UINukeButton : public eng::Component {
public:
    // Scene-configured.
    std::array<const eng::Sprite*, 2> nukeSprites{};  // background: 0 idle, 1 ready
    eng::Ref<eng::Image> nukeFill;
    eng::Ref<eng::Image> nukeBackground;
    eng::Ref<eng::RectTransform> hand;
    eng::Ref<eng::CanvasGroup> handCanvas;
    eng::Ref<eng::GameObject> hint;  // the line beside the hand, shown while it runs

    // Charge target in [0, 1] (the fill clamps), written each frame of a
    // charge from the match controller's OnNukeCharge.
    float currentValue = 0.0f;
    // The NukeOnBoarding once started; never cleared, so the hand shows at
    // most once per HUD lifetime.
    eng::RoutineId routine = 0;

    // The button component on the same object, fetched once.
    eng::Button* ButtonScript();

    void OnClick();
    void ToggleButton(bool toggle);
    void UpdateFill(float ammount) { currentValue = ammount; }

    static void Reflect(eng::TypeBuilder<UINukeButton>& t);

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The ready pulse runs as a schedule in Update rather than as a routine:
    // the button arms many times a match, and a routine's frame would be
    // allocated at each arming.
    void NukeReadyEffect();
    eng::Routine NukeOnBoarding();
    void Pulse();
    void ShowHint(bool shown);

    eng::Ref<eng::Button> _ButtonScript;
    bool hintWanted_ = false;  // the onboarding runs; the line hides under the pause menu
    bool readyEffect_ = false;
    bool secondPulse_ = false;
    double nextPulse_ = 0;
};

}  // namespace ba
