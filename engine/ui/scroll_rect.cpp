/*
 * Scrolls by changing the content's anchored position, while edges are judged by comparing the
 * content's and the viewport's rectangles in the viewport's local space. A drag stores its
 * starting point in OnBeginDrag, and OnDrag places the content relative to that start. LateUpdate
 * measures velocity while the drag lasts, then uses it for coasting, or springs the content back,
 * once the drag is over. Drags, the wheel and LateUpdate all pass their target through
 * CalculateOffset for the edges and SetContentPosition for the axis locks and the change event.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vec2& v, int axis, float f) { (axis == 0 ? v.x : v.y) = f; }
float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Size(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

}  // namespace

// Never returns null: without a set viewport it uses this object's own RectTransform, which Of
// adds if there is none.
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return &RectTransform::Of(gameObject());
}

Rect ScrollRect::viewBounds() const { return viewport()->rect(); }

// The content's corners go through screen space into the viewport's local space, so the result can
// be compared directly with viewBounds even when the content is scaled or rotated. Without content
// the rectangle is empty.
Rect ScrollRect::contentBounds() const {
    RectTransform* c = content_.get();
    if (!c) return {};
    RectTransform* v = viewport();
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        Vec3 l = v->transform().InverseTransformPoint(corners[i]);
        if (i == 0 || l.x < minX) minX = l.x;
        if (i == 0 || l.x > maxX) maxX = l.x;
        if (i == 0 || l.y < minY) minY = l.y;
        if (i == 0 || l.y > maxY) maxY = l.y;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Returns the correction that brings the content back to the edge after a move by delta; zero
// means no correction. With a view from 0 to 100 and content 300 long, a content start of 10 gives
// -10, and a start of -250 (end at 50) gives 50. Locked axes stay at zero.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted || !content_) return offset;
    Rect view = viewBounds(), content = contentBounds();
    Vec2 pivot = content_->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        float cMin = Min(content, axis) + Get(delta, axis);
        float cSize = Size(content, axis);
        float vMin = Min(view, axis), vSize = Size(view, axis);
        // Content smaller than the view counts as view-sized, held at its pivot side.
        if (cSize < vSize) {
            // Pads the content to the view's size on the side away from its pivot. Content 40 high
            // in a view of 100 with pivot y 1 rests at 60: 60 - 60 * 1 = 0, so no correction is
            // due and it stays at the top.
            cMin -= (vSize - cSize) * Get(pivot, axis);
            cSize = vSize;
        }
        float cMax = cMin + cSize, vMax = vMin + vSize;
        if (cMin > vMin) Set(offset, axis, vMin - cMin);
        else if (cMax < vMax) Set(offset, axis, vMax - cMax);
    }
    return offset;
}

// A locked axis keeps its present value whatever the caller asks. The early return matters because
// LateUpdate calls this on frames without movement too, and listeners should hear only of real
// moves.
void ScrollRect::SetContentPosition(Vec2 anchored) {
    RectTransform* c = content_.get();
    if (!c) return;
    Vec2 now = c->anchoredPosition();
    if (!horizontal) anchored.x = now.x;
    if (!vertical) anchored.y = now.y;
    if (anchored == now) return;
    c->SetAnchoredPosition(anchored);
    onValueChanged.Raise(normalizedPosition());
}

float ScrollRect::NormalizedAxis(int axis) const {
    if (!content_) return 0;
    Rect view = viewBounds(), content = contentBounds();
    float hidden = Size(content, axis) - Size(view, axis);
    // Also guards the division below. With 200 units hidden and the content starting 50 before the
    // view, the result is 50 / 200 = 0.25. The value leaves 0..1 while content is pulled past an
    // edge.
    if (hidden <= 1e-4f) return 0;
    return (Min(view, axis) - Min(content, axis)) / hidden;
}

// Inverts NormalizedAxis: it finds where the content's lower edge must lie and shifts the anchored
// position by the difference. It bypasses SetContentPosition, so it also moves an axis that is
// locked for the user, and it raises the event even when the position stays the same.
void ScrollRect::SetNormalizedAxis(int axis, float v) {
    RectTransform* c = content_.get();
    if (!c || !std::isfinite(v)) return;
    Rect view = viewBounds(), content = contentBounds();
    float hidden = Size(content, axis) - Size(view, axis);
    if (hidden <= 1e-4f) return;
    if (movementType != MovementType::Unrestricted) v = Clamp01(v);
    float wantMin = Min(view, axis) - v * hidden;
    Vec2 pos = c->anchoredPosition();
    Set(pos, axis, Get(pos, axis) + (wantMin - Min(content, axis)));
    c->SetAnchoredPosition(pos);
    onValueChanged.Raise(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const { return {NormalizedAxis(0), NormalizedAxis(1)}; }
// The axes are set one after the other, so listeners can be called twice, the first time with the
// old y.
void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAxis(0, p.x);
    SetNormalizedAxis(1, p.y);
}
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedAxis(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedAxis(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(1, v); }

// Pressing stops coasting content at once, before the pointer has moved far enough to begin a
// drag.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !content_) return;
    // From the press point, so the content keeps up with the finger across the drag threshold.
    if (!viewport()->ScreenToLocal(eventData.pressPosition, pointerStartLocal_)) return;
    // Both start values must be stored before dragging_ is set, since OnDrag relies on them.
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !content_) return;
    Vec2 local;
    if (!viewport()->ScreenToLocal(eventData.position, local)) return;
    // Measured from the start of the drag, not from the last event, so rounding does not add up
    // and the elastic halving below does not compound: a pull of 40 past the edge shows 20.
    // CalculateOffset wants the move from the present position, hence the subtraction.
    Vec2 pos = contentStart_ + (local - pointerStartLocal_);
    Vec2 offset = CalculateOffset(pos - content_->anchoredPosition());
    if (movementType == MovementType::Clamped) pos += offset;
    else if (movementType == MovementType::Elastic) pos += offset * 0.5f;  // resist past the edge
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    // velocity_ is kept on purpose, as LateUpdate coasts with it from now on.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !content_) return;
    Vec2 d = eventData.scrollDelta;
    // Wheel up shows what lies above: the content moves down.
    Vec2 delta{horizontal ? d.x : 0, vertical ? -d.y : 0};
    // A view that scrolls only sideways also follows an ordinary vertical wheel.
    if (!vertical && horizontal && d.x == 0) delta.x = d.y;
    Vec2 pos = content_->anchoredPosition() + delta * scrollSensitivity;
    // Elastic views get the full correction here too, so the wheel stops at the edge instead of
    // stretching past it.
    if (movementType != MovementType::Unrestricted) pos += CalculateOffset(pos - content_->anchoredPosition());
    SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    Vec2 pos = c->anchoredPosition();
    if (!dragging_ && dt > 0) {
        Vec2 offset = CalculateOffset({});
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && Get(offset, axis) != 0) {
                // Spring back over about `elasticity` seconds.
                float k = elasticity > 0 ? std::min(1.0f, dt / elasticity) : 1.0f;
                Set(pos, axis, Get(pos, axis) + Get(offset, axis) * k);
                Set(velocity_, axis, 0);
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: at 0.135,
                // a speed of 1000 falls to 135 after one second. Speeds under 1 unit per second
                // are cut to zero so that coasting ends.
                float v = Get(velocity_, axis) * std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Set(velocity_, axis, v);
                Set(pos, axis, Get(pos, axis) + v * dt);
            } else {
                Set(velocity_, axis, 0);
            }
        }
        if (movementType == MovementType::Clamped) {
            Vec2 off = CalculateOffset(pos - c->anchoredPosition());
            pos += off;
        }
        SetContentPosition(pos);
    } else if (dragging_ && inertia && dt > 0) {
        Vec2 v = (pos - prevPosition_) / dt;
        // Blends the measured speed in gradually, about 16 percent per frame at 0.016 s, so one
        // uneven frame does not decide the throw.
        velocity_ = Vec2::Lerp(velocity_, v, dt * 10);
    }
    // Stored on idle frames as well and after the move above, so the first frame of a drag
    // measures only that frame's movement.
    prevPosition_ = c->anchoredPosition();
}

}  // namespace eng
