#pragma once
// A scroll view: a content rectangle moved inside a viewport by drags and
// the scroll wheel, with inertia, and clamped or elastic at the edges.
//
// Normalized positions: (0, 0) shows the content's lower-left corner, (1, 1)
// its upper-right; vertical 1 is the top. When the content is not larger
// than the viewport on an axis, that axis reads 0 and setting it does nothing.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/event_handlers.h"

namespace eng {

class RectTransform;

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* r) { content_ = r; }
    // The viewport; none means this object's own rectangle.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* r) { viewport_ = r; }

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 1;

    // Raised with the normalized position when the content moved.
    Event<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);

    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    // The viewport's rectangle in the content's parent space, and the
    // content's, for virtualised lists (what part of the content is visible).
    Rect viewBounds() const;
    Rect contentBounds() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;

private:
    Vec2 CalculateOffset(Vec2 delta) const;  // how far the content lies outside the view
    void SetContentPosition(Vec2 anchored);
    float NormalizedAxis(int axis) const;
    void SetNormalizedAxis(int axis, float v);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Vec2 velocity_{};
    Vec2 pointerStartLocal_{};
    Vec2 contentStart_{};
    Vec2 prevPosition_{};
    bool dragging_ = false;
};

}  // namespace eng
