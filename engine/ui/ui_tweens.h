#pragma once
// Tweens of UI properties, on the engine's tweens (scaled game time unless
// the returned Tween is told otherwise). Each starts from the property's
// current value; the tween ends quietly when its target is destroyed and
// can be cancelled by its id or by its target (the component). A null
// target gives an empty tween (id 0).
//
//     eng::UiTweens::Alpha(obscurer, 1.0f, 0.25f).SetEase(eng::Ease::OutCubic);
//     eng::UiTweens::AnchoredPositionY(panel, -515.0f, 0.3f).SetEase(eng::Ease::OutSine);
//     // A panel that slides in and out: each slide replaces the one running.
//     eng::UiTweens::AnchoredPosition(panel, shown, 0.2f).Replacing(slide_);
//
// Scale and rotation of UI elements are those of their Transform: use
// eng::Tweens::Scale / Rotate on rect->transform().
#include "engine/core/math.h"
#include "engine/core/tween.h"

namespace eng {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

namespace UiTweens {

Tween Alpha(CanvasGroup* group, float to, float duration);
Tween Alpha(CanvasGroup* group, float from, float to, float duration);
Tween Color(Graphic* graphic, eng::Color to, float duration);
Tween GraphicAlpha(Graphic* graphic, float to, float duration);  // the colour's alpha only
Tween Fill(Image* image, float to, float duration);              // fill amount
Tween AnchoredPosition(RectTransform* rect, Vec2 to, float duration);
Tween AnchoredPositionX(RectTransform* rect, float x, float duration);  // y left free
Tween AnchoredPositionY(RectTransform* rect, float y, float duration);  // x left free
Tween Size(RectTransform* rect, Vec2 sizeDelta, float duration);

}  // namespace UiTweens
}  // namespace eng
