/*
 * Starts custom tweens that pack a position or an opacity into TweenValue slots and unpack it in a
 * setter on each step. The caller owns the running id, which is read to cancel the old tween and
 * then overwritten with the new one.
 */
#include "src/console/ui_tweens.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace ba::ui_tweens {

eng::Tween AnchoredPosition(eng::RectTransform* rect, eng::Vec2 to, float seconds, eng::TweenId& running) {
    eng::TweenManager& m = eng::Tweens::Manager();
    if (running) m.Cancel(running);
    // The start is the current position, not the old tween's start: a rect stopped at x 40 on its
    // way to 100 and sent back to 0 moves from 40.
    eng::Vec2 from = rect->anchoredPosition();
    eng::TweenValue a, b;
    a.v[0] = from.x;
    a.v[1] = from.y;
    b.v[0] = to.x;
    b.v[1] = to.y;
    eng::Tween t = m.Custom(rect, a, b, seconds, [](eng::Object* o, const eng::TweenValue& v) {
        static_cast<eng::RectTransform*>(o)->SetAnchoredPosition({v.v[0], v.v[1]});
    });
    running = t.id();
    return t;
}

eng::Tween Alpha(eng::CanvasGroup* group, float to, float seconds, eng::TweenId& running) {
    eng::TweenManager& m = eng::Tweens::Manager();
    if (running) m.Cancel(running);
    eng::TweenValue a, b;
    a.v[0] = group->alpha();
    b.v[0] = to;
    eng::Tween t = m.Custom(group, a, b, seconds, [](eng::Object* o, const eng::TweenValue& v) {
        static_cast<eng::CanvasGroup*>(o)->SetAlpha(v.v[0]);
    });
    running = t.id();
    return t;
}

}  // namespace ba::ui_tweens
