#pragma once
// Tweens of UI properties (anchored position, size, canvas-group alpha) on
// the engine's tween manager, without allocation. Each tween targets the
// component it changes, so cancelling by that target stops it, and it ends
// quietly when the component goes. The start value is read when the delay
// ends, as the engine's transform tweens do.
#include "engine/core/math.h"
#include "engine/core/tween.h"

namespace eng {
class CanvasGroup;
class RectTransform;
}  // namespace eng

namespace ba::UiTweens {

eng::Tween AnchoredPosition(eng::RectTransform* rect, eng::Vec2 to, float duration, float delay = 0);
eng::Tween AnchoredX(eng::RectTransform* rect, float x, float duration, float delay = 0);
eng::Tween AnchoredY(eng::RectTransform* rect, float y, float duration, float delay = 0);
eng::Tween Size(eng::RectTransform* rect, eng::Vec2 to, float duration, float delay = 0);
eng::Tween Alpha(eng::CanvasGroup* group, float to, float duration, float delay = 0);

}  // namespace ba::UiTweens
