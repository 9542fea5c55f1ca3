#pragma once
// The rectangle of a UI element, laid out in its parent's rectangle.
//
// Units: canvas units (reference units when the canvas has a scaler). The
// world space of the UI is screen pixels, origin lower-left, y up: the canvas
// root sits at the screen centre scaled by the canvas scale factor, so
// transform().position() of any UI object is its pivot in screen pixels.
//
// Layout follows the usual anchor model: the anchors (anchorMin, anchorMax,
// fractions of the parent's rectangle) give a reference area; sizeDelta is
// the size beyond that area; anchoredPosition is the pivot's offset from the
// anchor reference point. Scale and rotation are those of the object's
// Transform (so Transform scale tweens work on UI elements); the Transform's
// local position is derived from the anchored position and kept in sync by
// every setter here and when the object is reparented: move UI elements
// through this class, not the Transform. Non-finite values are refused with
// an error.
//
// rect() and parentRect() are cached: every change of a size, the anchors or
// a pivot (through the setters or RefreshLayout), every reparenting of an
// element and every element made or freed starts a new layout of the
// engine's UI, and each cache is made again on its first read after that.
// A frame in which the layout does not change recomputes nothing.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class GameObject;
struct UiState;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform();
    ~RectTransform() override;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);  // keeps the anchored position (the rectangle moves)
    void SetAnchoredPosition(Vec2 v);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition_.y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition_.x, y}); }
    void SetSizeDelta(Vec2 v);
    // Size along one axis regardless of the anchors (sizeDelta adjusted).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Edges relative to the anchors: lower-left and upper-right corner offsets.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Stretch over the whole parent (anchors 0..1, zero offsets).
    void Stretch();

    // The rectangle in local units, relative to the pivot (x, y lower-left).
    Rect rect() const;
    Vec2 size() const {
        Rect r = rect();
        return {r.width, r.height};
    }

    // World (screen-pixel) position of the pivot; setting it moves the anchored position.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    // Position relative to the parent rectangle's pivot, in the parent's units.
    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 local);

    // Corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // Axis-aligned bounds of the world corners, in screen pixels.
    Rect WorldRect() const;
    // Whether a screen point falls inside the (possibly rotated or scaled)
    // rectangle; false when the element is scaled to zero on an axis.
    bool ContainsScreenPoint(Vec2 screen) const;
    // Screen point to this rectangle's local space (relative to the pivot);
    // false when the element is degenerate (zero scale).
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;

    RectTransform* parentRect() const;
    // The RectTransform of object, added when it has none.
    static RectTransform& Of(GameObject& object);
    // Starts a new layout and re-derives the Transform position of this
    // element and of its descendants (after the parent's size changed).
    // Setters do this already.
    void RefreshLayout();

protected:
    void Awake() override;
    void OnTransformParentChanged() override;

private:
    friend class Canvas;
    friend class LayoutGroup;
    void ApplyLocalPosition();
    void RefreshSubtree();
    Vec2 AnchorReference() const;  // anchor reference point in the parent's local space
    // Makes rect_ and parentRect_ again when the layout changed since.
    void Validate() const;

    UiState* ui_;  // the engine's, which outlives its elements
    mutable Rect rect_{};
    mutable RectTransform* parentRect_ = nullptr;
    mutable std::uint64_t layout_ = 0;  // the layout the caches belong to (0: none)

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace eng
