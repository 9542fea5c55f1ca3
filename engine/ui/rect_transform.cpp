/*
 * Derives each element's rectangle and Transform position from its anchors, pivot, size delta and
 * anchored position. A layout counter shared through UiState drives the caching: changes that can
 * affect a rectangle increment it, and Validate recomputes an element's rectangle and parent on
 * the first read after that. Sizes are thus pulled from the parent on demand, while positions are
 * pushed down the subtree by RefreshLayout. Setters that take values check them before storing
 * anything, so a refused call leaves the element as it was.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_state.h"

namespace eng {
namespace {
// Scales smaller than this count as zero, since converting into such a space would divide by them.
constexpr float kDegenerate = 1e-6f;

// Non-finite layout values would spread through every child: refuse them.
bool Finite(Vec2 v, const char* what, const GameObject& go) {
    if (std::isfinite(v.x) && std::isfinite(v.y)) return true;
    Log::Error(std::string("RectTransform ") + what + " of " + go.name() + " must be finite; ignored");
    return false;
}
bool Finite(Vec3 v, const char* what, const GameObject& go) {
    // The inner call on z runs only when z is not finite, so it fails and logs; a bad x or y has
    // already logged, giving one error per call.
    return Finite(Vec2{v.x, v.y}, what, go) && (std::isfinite(v.z) || Finite(Vec2{v.z, 0}, what, go));
}
}  // namespace

RectTransform& RectTransform::Of(GameObject& object) {
    if (RectTransform* r = detail::Find<RectTransform>(object, false)) return *r;
    return *object.AddComponent<RectTransform>();
}

// An element made or freed changes which rectangle is whose parent.
RectTransform::RectTransform() : ui_(&UiState::Get()) { ++ui_->layout; }
RectTransform::~RectTransform() { ++ui_->layout; }

// The constructor has already started a new layout, so only the position is left to derive.
void RectTransform::Awake() { ApplyLocalPosition(); }

void RectTransform::OnTransformParentChanged() { RefreshLayout(); }

void RectTransform::Validate() const {
    // A parent rectangle destroyed this frame (freed only at its end) no longer counts.
    if (layout_ == ui_->layout && (!parentRect_ || parentRect_->IsAlive())) return;
    Transform* p = transform().parent();
    parentRect_ = p ? detail::Find<RectTransform>(p->gameObject(), false) : nullptr;
    Vec2 parentSize{};
    // size() validates the parent first, so a stale chain of ancestors is recomputed from the top
    // down.
    if (parentRect_) parentSize = parentRect_->size();
    // With a parent 800 wide, anchors 0.25 and 0.75 and a size delta of 20, w is 800 * 0.5 + 20 =
    // 420. Equal anchors, or no parent rectangle, leave the size delta alone as the size.
    float w = parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    // The pivot is the local origin: a width of 420 with pivot 0.5 puts the left edge at -210.
    rect_ = {-pivot_.x * w, -pivot_.y * h, w, h};
    layout_ = ui_->layout;
}

RectTransform* RectTransform::parentRect() const {
    Validate();
    return parentRect_;
}

Rect RectTransform::rect() const {
    Validate();
    return rect_;
}

// Picks the point between the two anchors at the pivot's fraction. A parent 800 wide with pivot
// 0.5 starts at -400, so anchors 0.25 and 0.75 with pivot 0.5 give -400 + 800 * 0.5 = 0.
Vec2 RectTransform::AnchorReference() const {
    RectTransform* pr = parentRect();
    if (!pr) return {};
    Rect p = pr->rect();
    return {p.x + p.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
            p.y + p.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
}

void RectTransform::ApplyLocalPosition() {
    // A root canvas places itself at the screen centre.
    if (!parentRect() && detail::Find<Canvas>(gameObject(), false)) return;
    Vec2 ref = AnchorReference();
    Vec3 lp = transform().localPosition();
    transform().SetLocalPosition({ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z});
}

void RectTransform::RefreshLayout() {
    // Must come before the walk, which would otherwise place elements from stale parent
    // rectangles.
    ++ui_->layout;
    RefreshSubtree();
}

void RectTransform::RefreshSubtree() {
    ApplyLocalPosition();
    for (Transform* child : transform().children())
        if (RectTransform* r = detail::Find<RectTransform>(child->gameObject(), false)) r->RefreshSubtree();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (!Finite(v, "anchorMin", gameObject())) return;
    anchorMin_ = v;
    RefreshLayout();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    if (!Finite(v, "anchorMax", gameObject())) return;
    anchorMax_ = v;
    RefreshLayout();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (!Finite(min, "anchorMin", gameObject()) || !Finite(max, "anchorMax", gameObject())) return;
    anchorMin_ = min;
    anchorMax_ = max;
    RefreshLayout();
}
void RectTransform::SetPivot(Vec2 v) {
    if (!Finite(v, "pivot", gameObject())) return;
    pivot_ = v;
    RefreshLayout();
}
// Neither this rectangle nor the children's local positions depend on the anchored position, so no
// new layout or subtree walk is needed.
void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (!Finite(v, "anchoredPosition", gameObject())) return;
    anchoredPosition_ = v;
    ApplyLocalPosition();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (!Finite(v, "sizeDelta", gameObject())) return;
    sizeDelta_ = v;
    RefreshLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (!Finite(Vec2{size, 0}, "size", gameObject())) return;
    Vec2 parentSize{};
    if (RectTransform* pr = parentRect()) parentSize = pr->size();
    // Inverts the size formula in Validate: a width of 300 under an 800 wide parent with anchors 0
    // and 1 stores -500. Stretched anchors still follow later parent resizes.
    if (axis == Axis::Horizontal) sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    RefreshLayout();
}

Vec2 RectTransform::offsetMin() const {
    return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}
Vec2 RectTransform::offsetMax() const {
    return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x), anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}
// Moves the lower-left corner and keeps offsetMax. From anchored position 10, size delta 100 and
// pivot 0.5 (offsets -40 and 60), setting -20 gives d = 20, size delta 80 and anchored position
// 20, so offsetMax is still 60.
void RectTransform::SetOffsetMin(Vec2 v) {
    if (!Finite(v, "offsetMin", gameObject())) return;
    Vec2 d = v - offsetMin();
    sizeDelta_ = sizeDelta_ - d;
    anchoredPosition_ = anchoredPosition_ + Vec2{d.x * (1 - pivot_.x), d.y * (1 - pivot_.y)};
    RefreshLayout();
}
void RectTransform::SetOffsetMax(Vec2 v) {
    if (!Finite(v, "offsetMax", gameObject())) return;
    Vec2 d = v - offsetMax();
    sizeDelta_ = sizeDelta_ + d;
    // The pivot's share of the growth goes to the position, which holds offsetMin in place.
    anchoredPosition_ = anchoredPosition_ + Vec2{d.x * pivot_.x, d.y * pivot_.y};
    RefreshLayout();
}
void RectTransform::Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {};
    anchoredPosition_ = {};
    RefreshLayout();
}

Vec3 RectTransform::position() const { return transform().position(); }

void RectTransform::SetPosition(Vec3 world) {
    Transform* p = transform().parent();
    if (p) {
        Vec3 ps = p->lossyScale();
        if (std::fabs(ps.x) < kDegenerate || std::fabs(ps.y) < kDegenerate) {
            Log::Error("RectTransform position of " + gameObject().name() +
                       " cannot be set under a parent scaled to zero");
            return;
        }
    }
    Vec3 local = p ? p->InverseTransformPoint(world) : world;
    if (!Finite(local, "position (parent scaled to zero?)", gameObject())) return;
    SetLocalPosition(local);
}

Vec3 RectTransform::localPosition() const { return transform().localPosition(); }

void RectTransform::SetLocalPosition(Vec3 local) {
    if (!Finite(local, "localPosition", gameObject())) return;
    Vec2 ref = AnchorReference();
    anchoredPosition_ = {local.x - ref.x, local.y - ref.y};
    Vec3 lp = transform().localPosition();
    // Stores only z here; ApplyLocalPosition then derives x and y and carries this z over.
    transform().SetLocalPosition({lp.x, lp.y, local.z});
    ApplyLocalPosition();
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    Mat4 m = transform().LocalToWorld();
    out[0] = m.MultiplyPoint({r.x, r.y, 0});
    out[1] = m.MultiplyPoint({r.x, r.y + r.height, 0});
    out[2] = m.MultiplyPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = m.MultiplyPoint({r.x + r.width, r.y, 0});
}

Rect RectTransform::WorldRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    // Starting from a real corner keeps the origin out of the bounds.
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
    Vec3 s = transform().lossyScale();
    if (std::fabs(s.x) < kDegenerate || std::fabs(s.y) < kDegenerate) return false;
    Vec3 l = transform().InverseTransformPoint({screen.x, screen.y, 0});
    if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;
    local = {l.x, l.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    // The conversion must succeed first, as local is left unset on failure.
    return ScreenToLocal(screen, local) && rect().Contains(local);
}

}  // namespace eng
