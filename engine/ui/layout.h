#pragma once
// Automatic layout: layout groups place and size their children; a
// ContentSizeFitter sizes its own rectangle to what its content wants;
// LayoutElement overrides what a child reports.
//
// A layout is computed bottom-up (sizes the children want) then top-down
// (rectangles set), horizontally first, then vertically. Layout roots (a
// group or fitter whose parent is not laid out by a group) rebuild their
// subtree each frame after every LateUpdate of theirs; ForceRebuildLayoutImmediate
// does it at once for code that reads positions in the same frame.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"

namespace eng {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Sizes a child reports to its layout group: min, preferred and flexible
// per axis (0 horizontal, 1 vertical).
struct LayoutSizes {
    float min[2] = {0, 0};
    float preferred[2] = {0, 0};
    float flexible[2] = {0, 0};
};

class LayoutElement final : public Component {
public:
    bool ignoreLayout = false;
    // Negative: not set (the child's own value counts).
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public Component {
public:
    RectOffset padding{};
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The sizes this group wants for its children (valid after a calculation).
    const LayoutSizes& totals() const { return totals_; }

    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

    RectTransform& rectTransform() const;

protected:
    void LateUpdate() override;
    // Children that take part: active, with a RectTransform, not ignoring layout.
    int ChildCount() const;
    RectTransform* Child(int i) const;  // i-th taking part (linear scan)
    // fn(RectTransform&) for each child taking part, in order (or reversed).
    template <class F>
    void ForEachChild(F&& fn, bool reversed = false) const;
    // Places child along axis at pos (from the top-left corner, in the group's rect) with size.
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    void SetChildPosAlongAxis(RectTransform& child, int axis, float pos);  // keeps its size
    float AlignmentOnAxis(int axis) const;                                 // 0, 0.5 or 1
    LayoutSizes totals_{};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;  // set the children's widths (else keep them)
    bool childControlHeight = false;
    bool childScaleWidth = false;  // use the children's scale when sizing
    bool childScaleHeight = false;
    bool reverseArrangement = false;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, false); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, true); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // >= 1

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCellsAlongAxis(int axis);
};

// Sizes its own rectangle to its content (a layout group's totals, or a
// text's preferred size, on the same object).
class ContentSizeFitter final : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

protected:
    void LateUpdate() override;
};

namespace detail {
bool TakesPartInLayout(const Transform& t);
RectTransform* RectOf(const GameObject& o);
}  // namespace detail

template <class F>
void LayoutGroup::ForEachChild(F&& fn, bool reversed) const {
    const auto& children = transform().children();
    const std::size_t n = children.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Transform* c = children[reversed ? n - 1 - k : k];
        if (detail::TakesPartInLayout(*c)) fn(*detail::RectOf(c->gameObject()));
    }
}

namespace LayoutUtility {
// What an element reports on axis (0 horizontal, 1 vertical): a layout
// group's totals, a text's preferred size, else its current size as
// preferred; LayoutElement values override.
LayoutSizes GetSizes(const RectTransform& rect);
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Computes and applies every layout group and fitter in rect's subtree now.
void ForceRebuildLayoutImmediate(RectTransform& rect);
// Rebuilds the layout root above rect (or rect); layout roots also rebuild every frame.
void MarkLayoutForRebuild(RectTransform& rect);
}  // namespace LayoutRebuilder

}  // namespace eng
