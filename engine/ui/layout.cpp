/*
 * Sizes and places UI rectangles under layout groups and content size fitters. A rebuild measures
 * widths from the leaves up, applies them from the top down, then does the same for heights.
 * Groups keep their measured sums in totals_, which LayoutUtility::GetSizes hands to the parent
 * group or to a fitter, so measuring an axis must come before applying it. The topmost group or
 * fitter of a chain rebuilds its subtree in LateUpdate, and MarkLayoutForRebuild does it at once
 * on request.
 */
#include "engine/ui/layout.h"

#include <climits>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"

namespace eng {
namespace {

template <class C>
C* Enabled(const GameObject& o) {
    return detail::Find<C>(o, true);
}
using detail::RectOf;
bool TakesPart(const Transform& t) { return detail::TakesPartInLayout(t); }

float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

float ScaleOf(const RectTransform& r, int axis) {
    Vec3 s = r.transform().localScale();
    return axis == 0 ? s.x : s.y;
}

// Post-order: children's sizes first, then this object's group.
void Calculate(RectTransform& rect, int axis) {
    // Children that ignore layout are visited too, so that groups below them still get measured.
    for (Transform* child : rect.transform().children())
        if (child->gameObject().activeSelf())
            if (RectTransform* r = RectOf(child->gameObject())) Calculate(*r, axis);
    if (LayoutGroup* g = Enabled<LayoutGroup>(rect.gameObject())) {
        if (axis == 0) g->CalculateLayoutInputHorizontal();
        else g->CalculateLayoutInputVertical();
    }
}

// Pre-order: a fitter sizes this rect, its group places the children, then each child.
void Control(RectTransform& rect, int axis) {
    GameObject& go = rect.gameObject();
    // The fitter must run before the group on the same object, because the group shares out the
    // size the fitter sets.
    if (ContentSizeFitter* f = Enabled<ContentSizeFitter>(go)) {
        ContentSizeFitter::FitMode mode = axis == 0 ? f->horizontalFit : f->verticalFit;
        if (mode != ContentSizeFitter::FitMode::Unconstrained) {
            LayoutSizes s = LayoutUtility::GetSizes(rect);
            float size = mode == ContentSizeFitter::FitMode::MinSize ? s.min[axis] : s.preferred[axis];
            rect.SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                           size);
        }
    }
    if (LayoutGroup* g = Enabled<LayoutGroup>(go)) {
        if (axis == 0) g->SetLayoutHorizontal();
        else g->SetLayoutVertical();
    }
    // The children have their sizes on this axis by now, so their own groups divide final space.
    for (Transform* child : rect.transform().children())
        if (child->gameObject().activeSelf())
            if (RectTransform* r = RectOf(child->gameObject())) Control(*r, axis);
}

// The rect whose subtree is rebuilt: the highest ancestor chain laid out by groups or fitters.
RectTransform& LayoutRoot(RectTransform& rect) {
    // Climbs while each parent has a group or a fitter. For an item in a list group inside a panel
    // group on a plain parent, the result is the panel; with a plain direct parent it is the rect
    // itself.
    RectTransform* root = &rect;
    for (RectTransform* p = rect.parentRect(); p; p = p->parentRect()) {
        if (!Enabled<LayoutGroup>(p->gameObject()) && !Enabled<ContentSizeFitter>(p->gameObject())) break;
        root = p;
    }
    return *root;
}

// Looking at the direct parent is enough: in a nested chain just the top one answers true, so the
// subtree is not rebuilt once per level.
bool IsLayoutRoot(const Component& c) {
    Transform* parent = c.transform().parent();
    if (!parent) return true;
    return !Enabled<LayoutGroup>(parent->gameObject()) && !Enabled<ContentSizeFitter>(parent->gameObject());
}

}  // namespace

RectTransform* detail::RectOf(const GameObject& o) { return detail::Find<RectTransform>(o, false); }

// A child that fails this test takes no cell and adds nothing to its group's sums, yet Calculate
// and Control still descend into it if it is active and has a RectTransform.
bool detail::TakesPartInLayout(const Transform& t) {
    const GameObject& go = t.gameObject();
    if (!go.IsAlive() || !go.activeSelf() || !RectOf(go)) return false;
    const LayoutElement* e = detail::Find<LayoutElement>(go, true);
    return !(e && e->ignoreLayout);
}

LayoutSizes LayoutUtility::GetSizes(const RectTransform& rect) {
    LayoutSizes s;
    const GameObject& go = rect.gameObject();
    // The first source found wins: group, then text, then sprite. A group's totals are those of
    // its last Calculate pass and may be stale outside a rebuild.
    if (const LayoutGroup* g = Enabled<LayoutGroup>(go)) {
        s = g->totals();
    } else if (const Text* t = Enabled<Text>(go)) {
        Vec2 p = t->preferredSize();
        s.preferred[0] = p.x;
        s.preferred[1] = p.y;
    } else if (const Image* im = Enabled<Image>(go); im && im->sprite() && im->sprite()->pixelsPerUnit > 0) {
        // Native size: sprite pixels at 100 pixels per canvas unit.
        float k = 100.0f / im->sprite()->pixelsPerUnit;
        // A sprite 64 pixels wide at 50 pixels per unit has k = 2 and prefers a width of 128.
        s.preferred[0] = im->sprite()->rect.width * k;
        s.preferred[1] = im->sprite()->rect.height * k;
    }
    // Each value overrides the measured one separately. A negative value means unset, while 0 is a
    // real override.
    if (const LayoutElement* e = Enabled<LayoutElement>(go)) {
        if (e->minWidth >= 0) s.min[0] = e->minWidth;
        if (e->minHeight >= 0) s.min[1] = e->minHeight;
        if (e->preferredWidth >= 0) s.preferred[0] = e->preferredWidth;
        if (e->preferredHeight >= 0) s.preferred[1] = e->preferredHeight;
        if (e->flexibleWidth >= 0) s.flexible[0] = e->flexibleWidth;
        if (e->flexibleHeight >= 0) s.flexible[1] = e->flexibleHeight;
    }
    // The preferred size never falls below the minimum: min 80 and preferred 50 give 80. The
    // interpolation between the two relies on this order.
    for (int a = 0; a < 2; ++a) s.preferred[a] = std::max(s.preferred[a], s.min[a]);
    return s;
}

// Widths must be settled before heights are measured: a grid without a fixed row or column count
// derives its rows from the width applied in the first Control pass.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    Calculate(rect, 0);
    Control(rect, 0);
    Calculate(rect, 1);
    Control(rect, 1);
}

// Nothing is queued here; the layout is done when the call returns.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) { ForceRebuildLayoutImmediate(LayoutRoot(rect)); }

// --- LayoutGroup ---

RectTransform& LayoutGroup::rectTransform() const { return RectTransform::Of(gameObject()); }

void LayoutGroup::LateUpdate() {
    // Nested groups skip this, since the rebuild of the group or fitter above reaches them.
    if (IsLayoutRoot(*this)) LayoutRebuilder::ForceRebuildLayoutImmediate(rectTransform());
}

int LayoutGroup::ChildCount() const {
    int n = 0;
    for (Transform* c : transform().children()) n += TakesPart(*c) ? 1 : 0;
    return n;
}

RectTransform* LayoutGroup::Child(int i) const {
    // The index counts down on children that take part and skips the others. Past the last one the
    // result is null.
    for (Transform* c : transform().children())
        if (TakesPart(*c) && i-- == 0) return RectOf(c->gameObject());
    return nullptr;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // Relies on the enum running in rows of three, left to right and top to bottom. Value 5 gives
    // 5 % 3 = 2, so 1.0 across, and 5 / 3 = 1, so 0.5 down.
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Positions are measured from the group's upper-left corner, y downward.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // The new values are worked out on copies, so an unchanged child can be left alone and a
    // changed one is updated once.
    Vec2 amin = child.anchorMin_, amax = child.anchorMax_, sd = child.sizeDelta_, ap = child.anchoredPosition_;
    Vec2 pv = child.pivot_;
    float scale = ScaleOf(child, axis);
    if (axis == 0) {
        // Both anchors sit on the parent's left edge, which makes sizeDelta the width itself. The
        // position is that of the pivot: pos 10, size 100, pivot 0.5 and scale 1 give 60.
        amin.x = amax.x = 0;
        sd.x = size;
        ap.x = pos + size * pv.x * scale;
    } else {
        // Anchored to the top edge with y pointing up, hence the minus signs: pos 10, size 40,
        // pivot 0.5 and scale 1 give -30.
        amin.y = amax.y = 1;
        sd.y = size;
        ap.y = -pos - size * (1 - pv.y) * scale;
    }
    if (amin == child.anchorMin_ && amax == child.anchorMax_ && sd == child.sizeDelta_ && ap == child.anchoredPosition_)
        return;  // already in place: the subtree needs no refresh
    // A child that merely moved keeps its inner layout, so its local position is enough; new
    // anchors or a new size need its subtree refreshed.
    const bool resized = !(amin == child.anchorMin_ && amax == child.anchorMax_ && sd == child.sizeDelta_);
    child.anchorMin_ = amin;
    child.anchorMax_ = amax;
    child.sizeDelta_ = sd;
    child.anchoredPosition_ = ap;
    if (resized) child.RefreshLayout();
    else child.ApplyLocalPosition();
}

void LayoutGroup::SetChildPosAlongAxis(RectTransform& child, int axis, float pos) {
    // The anchors are still pinned to the corner as above, with the current sizeDelta taken as the
    // size.
    SetChildAlongAxis(child, axis, pos, Axis(child.sizeDelta(), axis));
}

// --- Horizontal and vertical groups ---

namespace {
struct ChildSizes {
    float min, preferred, flexible;
};
ChildSizes GetChildSizes(RectTransform& child, int axis, bool control, bool forceExpand) {
    ChildSizes c{};
    // A child whose size the group does not control has equal minimum and preferred sizes, so the
    // group cannot shrink it.
    if (!control) {
        c.min = Axis(child.sizeDelta(), axis);
        c.preferred = c.min;
        c.flexible = 0;
    } else {
        LayoutSizes s = LayoutUtility::GetSizes(child);
        c = {s.min[axis], s.preferred[axis], s.flexible[axis]};
    }
    // Forced expansion gives a child a share of at least 1; a larger flexible value such as 3
    // stays.
    if (forceExpand) c.flexible = std::max(c.flexible, 1.0f);
    return c;
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    // True on the axis across the stacking direction: width for a vertical group, height for a
    // horizontal one.
    bool alongOther = isVertical ^ (axis == 1);
    int n = 0;
    ForEachChild([&](RectTransform& child) {
        ++n;
        ChildSizes c = GetChildSizes(child, axis, control, expand);
        if (useScale) {
            float s = ScaleOf(child, axis);
            c.min *= s;
            c.preferred *= s;
            c.flexible *= s;
        }
        // Across the stack the largest child decides; along it the children add up.
        if (alongOther) {
            totalMin = std::max(c.min + pad, totalMin);
            totalPreferred = std::max(c.preferred + pad, totalPreferred);
            totalFlexible = std::max(c.flexible, totalFlexible);
        } else {
            totalMin += c.min + spacing;
            totalPreferred += c.preferred + spacing;
            totalFlexible += c.flexible;
        }
    });
    // The loop added a spacing after each child, one too many. Three children of 50 with spacing
    // 10 and padding 20 give 20 + 180 - 10 = 190. An empty group keeps just its padding.
    if (!alongOther && n > 0) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totals_.min[axis] = totalMin;
    totals_.preferred[axis] = std::max(totalMin, totalPreferred);
    totals_.flexible[axis] = totalFlexible;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = Axis(rectTransform().size(), axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float align = AlignmentOnAxis(axis);
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    float lead = static_cast<float>(axis == 0 ? padding.left : padding.top);
    bool alongOther = isVertical ^ (axis == 1);
    // Shares the free space by alignment: size 200, padding 10 + 10, required 100 and align 0.5
    // give 10 + 80 * 0.5 = 50.
    auto startOffset = [&](float required) { return lead + (size - (required + pad)) * align; };

    if (alongOther) {
        float inner = size - pad;
        ForEachChild(
            [&](RectTransform& child) {
                ChildSizes c = GetChildSizes(child, axis, control, expand);
                float scale = useScale ? ScaleOf(child, axis) : 1;
                // With 180 available, a child with min 50 and preferred 100 gets 100, or the full
                // 180 if it is flexible. A minimum above the available space wins, and the child
                // overflows.
                float required = Clamp(inner, c.min, c.flexible > 0 ? size : c.preferred);
                float start = startOffset(required * scale);
                if (control) {
                    SetChildAlongAxis(child, axis, start, required);
                } else {
                    // An uncontrolled child keeps its size and is aligned within its cell: 100 in
                    // a cell of 180 at align 0.5 moves by 40.
                    float inCell = (required - Axis(child.sizeDelta(), axis)) * align;
                    SetChildPosAlongAxis(child, axis, start + inCell);
                }
            },
            reverseArrangement);
        return;
    }
    float pos = lead;
    float flexMultiplier = 0;
    // Space beyond the preferred total goes to the flexible children by weight: 300 - 190 = 110
    // over a total of 2 gives 55 per unit. With no flexible child, the whole block is shifted by
    // the alignment instead.
    float surplus = size - totals_.preferred[axis];
    if (surplus > 0) {
        if (totals_.flexible[axis] == 0) pos = startOffset(totals_.preferred[axis] - pad);
        else flexMultiplier = surplus / totals_.flexible[axis];
    }
    float lerp = 0;
    // Between the minimum and preferred totals all children grow by the same fraction: min 100,
    // preferred 200 and size 150 give 0.5. Below the minimum it is 0 and the content overflows.
    // The test avoids dividing by zero when the totals are equal.
    if (totals_.min[axis] != totals_.preferred[axis])
        lerp = Clamp01((size - totals_.min[axis]) / (totals_.preferred[axis] - totals_.min[axis]));
    ForEachChild(
        [&](RectTransform& child) {
            ChildSizes c = GetChildSizes(child, axis, control, expand);
            float scale = useScale ? ScaleOf(child, axis) : 1;
            float childSize = LerpUnclamped(c.min, c.preferred, lerp) + c.flexible * flexMultiplier;
            if (control) {
                SetChildAlongAxis(child, axis, pos, childSize);
            } else {
                float inCell = (childSize - Axis(child.sizeDelta(), axis)) * align;
                SetChildPosAlongAxis(child, axis, pos + inCell);
            }
            // The child's size is set unscaled, but the next one starts after its scaled extent.
            pos += childSize * scale + spacing;
        },
        reverseArrangement);
}

// --- Grid ---

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    int n = ChildCount();
    // At least 1, because it is used as a divisor below.
    int cc = std::max(1, constraintCount);
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = cc;
    } else if (constraint == Constraint::FixedRowCount) {
        // The small subtraction keeps rounding noise from adding a column: 6 children in 3 rows
        // give 2 columns, and 7 give 3.
        minColumns = preferredColumns = static_cast<int>(std::ceil(static_cast<float>(n) / cc - 0.001f));
    } else {
        minColumns = 1;
        // Aims at a square grid: 10 children prefer 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = static_cast<float>(padding.horizontal());
    // The last column has no spacing after it: padding 20, three cells of 100 and spacing 10 give
    // 20 + 330 - 10 = 340.
    totals_.min[0] = pad + (cellSize.x + spacing.x) * minColumns - spacing.x;
    totals_.preferred[0] = std::max(totals_.min[0], pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x);
    totals_.flexible[0] = 0;
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = ChildCount();
    int cc = std::max(1, constraintCount);
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(static_cast<float>(n) / cc - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = cc;
    } else {
        // This is the width set by the horizontal pass.
        float width = rectTransform().size().x;
        // One spacing is added to make up for the last column, so an exact fit counts: width 340,
        // padding 20, cell 100 and spacing 10 give 330 / 110 = 3. Seven children then need 3 rows.
        int perRow = std::max(
            1, static_cast<int>(std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                           (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(perRow)));
    }
    float v = static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * minRows - spacing.y;
    totals_.min[1] = totals_.preferred[1] = v;
    totals_.flexible[1] = 0;
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    int n = ChildCount();
    // The cell size is final already in this pass, so groups inside the cells can lay out their
    // widths before the cells are placed.
    if (axis == 0) {
        // Sizes only; positions need both axes' counts and are set on the vertical pass.
        ForEachChild([&](RectTransform& c) {
            SetChildAlongAxis(c, 0, 0, cellSize.x);
            SetChildAlongAxis(c, 1, 0, cellSize.y);
        });
        return;
    }
    Vec2 size = rectTransform().size();
    int cc = std::max(1, constraintCount);
    int countX = 1, countY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        countX = cc;
        // Rounds up: 7 children in 3 columns take 2 full rows and 1 partial one.
        if (n > countX) countY = n / countX + (n % countX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        countY = cc;
        if (n > countY) countX = n / countY + (n % countY > 0 ? 1 : 0);
    } else {
        // A step of zero or less cannot be divided by, so the line is treated as unlimited; the
        // count is clamped to the number of children further down.
        countX = cellSize.x + spacing.x <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor(
                                       (size.x - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                       (cellSize.x + spacing.x))));
        countY = cellSize.y + spacing.y <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor(
                                       (size.y - static_cast<float>(padding.vertical()) + spacing.y + 0.001f) /
                                       (cellSize.y + spacing.y))));
    }
    // The low bit of the corner mirrors columns and the next one mirrors rows, so value 3 fills
    // from the lower right.
    int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    int perMain, actualX, actualY;
    // Must come before the clamps, whose upper bound would be 0 and so below their lower bound of
    // 1.
    if (n == 0) return;
    if (startAxis == Axis::Horizontal) {
        // perMain is where a line wraps, while actualX and actualY count the cells really used.
        // Two children in a grid 3 wide are thus aligned as a block of two.
        perMain = countX;
        actualX = std::clamp(countX, 1, n);
        actualY = std::clamp(countY, 1, static_cast<int>(std::ceil(static_cast<float>(n) / perMain)));
    } else {
        perMain = countY;
        actualY = std::clamp(countY, 1, n);
        actualX = std::clamp(countX, 1, static_cast<int>(std::ceil(static_cast<float>(n) / perMain)));
    }
    Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
    float startX = padding.left + (size.x - (required.x + padding.horizontal())) * AlignmentOnAxis(0);
    float startY = padding.top + (size.y - (required.y + padding.vertical())) * AlignmentOnAxis(1);
    int i = 0;
    ForEachChild([&](RectTransform& c) {
        int px, py;
        // With 3 per line, child 5 lands in column 2 of row 1 when filling by rows, and in column
        // 1 of row 2 when filling by columns.
        if (startAxis == Axis::Horizontal) {
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        // Mirrored within the used cells: with 3 columns, column 2 becomes 0.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(c, 0, startX + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(c, 1, startY + (cellSize.y + spacing.y) * py, cellSize.y);
        ++i;
    });
}

// --- ContentSizeFitter ---

void ContentSizeFitter::LateUpdate() {
    // A group on the same object rebuilds the subtree itself.
    if (Enabled<LayoutGroup>(gameObject())) return;
    // Under a parent with a group or fitter, the rebuild from the top of that chain applies this
    // fitter through Control.
    if (IsLayoutRoot(*this)) LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(gameObject()));
}

}  // namespace eng
