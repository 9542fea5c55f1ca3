/*
 * Supplies a graphic's rectangle and canvas, and tests hits against the rectangle.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace eng {

void Graphic::Awake() { rectTransform(); }

RectTransform& Graphic::rectTransform() const {
    // The cached pointer is replaced once its component is no longer alive.
    if (!rect_ || !rect_->IsAlive()) rect_ = &RectTransform::Of(gameObject());
    return *rect_;
}

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vec2 screenPoint) const { return rectTransform().ContainsScreenPoint(screenPoint); }

}  // namespace eng
