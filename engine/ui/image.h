#pragma once
// An image: a sprite (or, without one, a plain rectangle) tinted by its
// colour, optionally drawn partly through a fill amount (health bars, charge
// fills, timers). Sprites live in the render store (engine/render/texture.h);
// the image keeps a pointer, so swapping sprites never allocates.
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace eng {

class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // radial fills 0 bottom, 1 right, 2 top, 3 left (Radial90: the corners
    // 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right).
    const Sprite* sprite() const { return sprite_; }
    void SetSprite(const Sprite* s) { sprite_ = s; }

    Type type() const { return imageType_; }
    void SetType(Type t) { imageType_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);  // out of range for the method logs an error and keeps the old one
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool cw) { fillClockwise_ = cw; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    // Fraction drawn, clamped to [0, 1] (a NaN reads as 0). Only drawn so for Type::Filled.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // For Horizontal and Vertical fills: the drawn part of the local rect.
    // Radial fills and other types return the whole rect.
    Rect FilledRect() const;

private:
    const Sprite* sprite_ = nullptr;
    Type imageType_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    float fillAmount_ = 1;
};

}  // namespace eng
