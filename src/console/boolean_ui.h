#pragma once
// An on/off switch: a knob that sits right (on) or left (off). A click flips
// it and raises onSwitch with the switch.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/reflection.h"
#include "engine/core/tween.h"
#include "engine/ui/event_handlers.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

namespace ba {

class BooleanUI : public eng::Component, public eng::IPointerClickHandler {
public:
    eng::Ref<eng::RectTransform> dotPosition;  // the knob (scene-configured)
    eng::Ref<eng::Image> dotColor;             // the knob's image (scene-configured)
    eng::Event<BooleanUI*> onSwitch;
    bool boolState = false;

    // Sets the state and puts the knob in place at once.
    void Init(bool _bool);
    // Sets the state and slides the knob over 0.1 s.
    void SetBoolean(bool _bool);
    void SwitchBool();

    void OnPointerClick(eng::PointerEventData&) override { SwitchBool(); }

    static void Reflect(eng::TypeBuilder<BooleanUI>& t);

private:
    void Paint();
    eng::TweenId slide_ = 0;
};

}  // namespace ba
