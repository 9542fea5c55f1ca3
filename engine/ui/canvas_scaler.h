#pragma once
// Scales a canvas to the screen: either a constant scale factor, or a
// reference resolution that the canvas is stretched to, matching the
// screen's width (match 0), height (match 1) or a blend of the two in
// logarithmic space (as phones with other aspect ratios expect).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m);
    Vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 r);  // components below 1e-5 are refused with an error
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
    Vec2 reference_{800, 600};
    float match_ = 0;
    float constantScale_ = 1;
};

}  // namespace eng
