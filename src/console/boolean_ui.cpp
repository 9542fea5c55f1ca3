/*
 * Keeps a switch's state, its colour and its knob position in step. Init and SetBoolean change the
 * state silently, while SwitchBool also raises onSwitch, after the flip, so listeners read the new
 * boolState.
 */
#include "src/console/boolean_ui.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace ba {

namespace {
constexpr eng::Color kOnColor{1, 0.75f, 0.35f, 1};
constexpr eng::Color kOffColor{0.5f, 0.5f, 0.5f, 1};
constexpr float kKnobX = 25;
constexpr float kSlideSeconds = 0.1f;
}  // namespace

void BooleanUI::Reflect(eng::TypeBuilder<BooleanUI>& t) {
    t.Name("BooleanUI").Field("boolState", &BooleanUI::boolState).Method("SwitchBool", &BooleanUI::SwitchBool);
}

void BooleanUI::Paint() {
    if (dotColor) dotColor->SetColor(boolState ? kOnColor : kOffColor);
}

void BooleanUI::Init(bool _bool) {
    boolState = _bool;
    Paint();
    if (dotPosition) {
        // A slide still running would go on moving the knob after it has been put in place below.
        if (slide_) eng::Tweens::Cancel(slide_);
        slide_ = 0;
        dotPosition->SetAnchoredPosition({boolState ? kKnobX : -kKnobX, 0});
    }
}

void BooleanUI::SetBoolean(bool _bool) {
    boolState = _bool;
    Paint();
    // The knob goes to x = 25 for on and -25 for off; slide_ keeps the tween's id for Init to
    // cancel.
    if (dotPosition)
        eng::UiTweens::AnchoredPosition(dotPosition.get(), {boolState ? kKnobX : -kKnobX, 0}, kSlideSeconds)
            .Replacing(slide_);
}

void BooleanUI::SwitchBool() {
    SetBoolean(!boolState);
    onSwitch.Raise(this);
}

}  // namespace ba
