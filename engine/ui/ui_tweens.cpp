/*
 * Starts tweens that carry a property's values as up to four floats and write them back through a
 * small function chosen for that property. The public functions read the current value at the
 * call, pack it with the goal and pass both to one shared start, which refuses null or dead
 * targets. A later change to the property does not alter the packed start value.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace eng::UiTweens {
namespace {

// Unused slots are set to 0, so properties with one or two parts need not name the rest.
TweenValue V(float a, float b = 0, float c = 0, float d = 0) {
    TweenValue v;
    v.v[0] = a;
    v.v[1] = b;
    v.v[2] = c;
    v.v[3] = d;
    return v;
}

// The casts in these functions are unchecked: each must be paired with a target of its own type,
// as the calls below do.
void ApplyGroupAlpha(Object* t, const TweenValue& v) { static_cast<CanvasGroup*>(t)->SetAlpha(v.v[0]); }
void ApplyColor(Object* t, const TweenValue& v) {
    static_cast<Graphic*>(t)->SetColor({v.v[0], v.v[1], v.v[2], v.v[3]});
}
void ApplyGraphicAlpha(Object* t, const TweenValue& v) { static_cast<Graphic*>(t)->SetAlpha(v.v[0]); }
void ApplyFill(Object* t, const TweenValue& v) { static_cast<Image*>(t)->SetFillAmount(v.v[0]); }
void ApplyAnchored(Object* t, const TweenValue& v) {
    static_cast<RectTransform*>(t)->SetAnchoredPosition({v.v[0], v.v[1]});
}
void ApplyAnchoredX(Object* t, const TweenValue& v) { static_cast<RectTransform*>(t)->SetAnchoredPositionX(v.v[0]); }
void ApplyAnchoredY(Object* t, const TweenValue& v) { static_cast<RectTransform*>(t)->SetAnchoredPositionY(v.v[0]); }
void ApplySize(Object* t, const TweenValue& v) { static_cast<RectTransform*>(t)->SetSizeDelta({v.v[0], v.v[1]}); }

// A null target has nothing to animate: an empty tween handle (id 0).
Tween Start(Object* target, const TweenValue& from, const TweenValue& to, float duration, TweenApplier apply) {
    // Covers a target that still has a pointer but is no longer alive, which the callers' null
    // checks let through.
    if (!target || !target->IsAlive()) return Tween{};
    return Tweens::Manager().Custom(target, from, to, duration, apply);
}

}  // namespace

// The null test has to come before alpha() is read; the check in Start would be too late.
Tween Alpha(CanvasGroup* g, float to, float d) { return g ? Alpha(g, g->alpha(), to, d) : Tween{}; }
Tween Alpha(CanvasGroup* g, float from, float to, float d) { return Start(g, V(from), V(to), d, ApplyGroupAlpha); }

Tween Color(Graphic* g, eng::Color to, float d) {
    if (!g) return Tween{};
    // The eng:: prefix is needed because inside this namespace Color names the function.
    eng::Color c = g->color();
    return Start(g, V(c.r, c.g, c.b, c.a), V(to.r, to.g, to.b, to.a), d, ApplyColor);
}

Tween GraphicAlpha(Graphic* g, float to, float d) {
    return g ? Start(g, V(g->color().a), V(to), d, ApplyGraphicAlpha) : Tween{};
}

Tween Fill(Image* image, float to, float d) {
    return image ? Start(image, V(image->fillAmount()), V(to), d, ApplyFill) : Tween{};
}

Tween AnchoredPosition(RectTransform* r, Vec2 to, float d) {
    if (!r) return Tween{};
    Vec2 p = r->anchoredPosition();
    return Start(r, V(p.x, p.y), V(to.x, to.y), d, ApplyAnchored);
}

Tween AnchoredPositionX(RectTransform* r, float x, float d) {
    // Only x is read and written, so another tween can move y at the same time.
    return r ? Start(r, V(r->anchoredPosition().x), V(x), d, ApplyAnchoredX) : Tween{};
}

Tween AnchoredPositionY(RectTransform* r, float y, float d) {
    return r ? Start(r, V(r->anchoredPosition().y), V(y), d, ApplyAnchoredY) : Tween{};
}

Tween Size(RectTransform* r, Vec2 to, float d) {
    if (!r) return Tween{};
    Vec2 s = r->sizeDelta();
    return Start(r, V(s.x, s.y), V(to.x, to.y), d, ApplySize);
}

}  // namespace eng::UiTweens
