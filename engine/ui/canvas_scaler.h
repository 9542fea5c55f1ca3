#pragma once
// Scales a canvas to the screen: either a constant scale factor, or a
// reference resolution that the canvas is stretched to, matching the
// screen's width (match 0), height (match 1) or a blend of the two in
// logarithmic space (as phones with other aspect ratios expect). In Expand
// mode the canvas is never smaller than the reference in either direction,
// so a layout made for the reference fits every screen shape, with the
// extra room at the sides or at the top and bottom.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m);
    Vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 r);  // components below 1e-5 are refused with an error
    ScreenMatchMode screenMatchMode() const { return screenMatch_; }
    void SetScreenMatchMode(ScreenMatchMode m);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);  // clamped to [0, 1]
    float scaleFactor() const { return constantScale_; }
    void SetScaleFactor(float f);  // constant mode; must be > 0

    // Screen pixels per canvas unit for a screen of the given size.
    float ComputeScaleFactor(int screenWidth, int screenHeight) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void NotifyCanvas();
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode screenMatch_ = ScreenMatchMode::MatchWidthOrHeight;
    Vec2 reference_{800, 600};
    float match_ = 0;
    float constantScale_ = 1;
};

}  // namespace eng
