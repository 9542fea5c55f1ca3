#pragma once
// Base of everything the UI draws (images, texts): a colour and whether the
// element takes part in UI raycasts. Its rectangle is the RectTransform on
// the same object (added at creation when missing).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class RectTransform;
class Canvas;

class Graphic : public Component {
public:
    Color color() const { return color_; }
    virtual void SetColor(Color c) { color_ = c; }
    void SetAlpha(float a) {
        Color c = color_;
        c.a = a;
        SetColor(c);
    }
    // Multiplied into the colour when drawing; set by selectable controls
    // for their normal, pressed and disabled looks.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    // Only raycast targets are hit by the event system's raycasts.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // The RectTransform on the same object (added on first use when missing).
    RectTransform& rectTransform() const;
    // The nearest canvas among the object and its ancestors, or none.
    Canvas* canvas() const;

    // Whether a screen point hits this graphic (its rectangle; subclasses may refine).
    virtual bool Raycast(Vec2 screenPoint) const;

protected:
    void Awake() override;

    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
    mutable RectTransform* rect_ = nullptr;
};

}  // namespace eng
