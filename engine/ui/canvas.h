#pragma once
// A canvas: the root of a UI tree drawn over the screen (screen-space overlay).
//
// A canvas object gets a RectTransform sized to the screen divided by the
// scale factor (from a CanvasScaler on the same object, else 1) and placed at
// the screen centre, so its descendants lay out in canvas units and their
// world positions are screen pixels. It follows screen size changes each
// frame (and at once through Refresh()).
//
// Draw order: root canvases by sortingOrder (lower first; equal orders in the
// order they were enabled), and within a canvas depth first, parent before
// children, siblings in sibling order. Later means on top. A canvas below
// another canvas is drawn as part of its parent's tree.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class RectTransform;
class CanvasScaler;

class Canvas final : public Component {
public:
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

    // Screen pixels per canvas unit.
    float scaleFactor() const { return scaleFactor_; }
    RectTransform& rectTransform() const;
    // The canvas this one draws inside, or none for a root canvas.
    bool isRootCanvas() const;
    Canvas* rootCanvas();

    // Re-reads the screen size and the scaler and lays the tree out again when they changed.
    void Refresh(bool force = false);

    // Root canvases of the current engine that are enabled and active, in draw
    // order (back to front). The list is owned by the UI model and valid until
    // a canvas is enabled, disabled or re-sorted; reading it never allocates.
    static const std::vector<Canvas*>& ActiveRootCanvases();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    mutable RectTransform* rect_ = nullptr;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1;
    int lastScreenW_ = -1, lastScreenH_ = -1;
    std::uint64_t enableSerial_ = 0;
    friend class CanvasScaler;
    friend struct CanvasOrder;
};

}  // namespace eng
