#pragma once
// The few UI tweens the overlay uses, over the engine's custom tweens. Each
// cancels the previous tween of the same kind it started on that target, so
// a slide that is asked again simply turns around.
#include "engine/core/math.h"
#include "engine/core/tween.h"

namespace eng {
class CanvasGroup;
class RectTransform;
}  // namespace eng

namespace ba::ui_tweens {

// Anchored position of rect to `to` over seconds (default easing).
eng::Tween AnchoredPosition(eng::RectTransform* rect, eng::Vec2 to, float seconds, eng::TweenId& running);
// Opacity of group to `to` over seconds.
eng::Tween Alpha(eng::CanvasGroup* group, float to, float seconds, eng::TweenId& running);

}  // namespace ba::ui_tweens
