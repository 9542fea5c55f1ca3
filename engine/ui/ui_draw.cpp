/*
 * Turns the shared tree walk into draw items: each enabled graphic reached is checked for size and
 * clipping, then described to the visitor with its corners, colour and clip. One item is refilled
 * for the whole canvas, so a visitor must copy whatever it wants to keep after returning.
 */
#include "engine/ui/ui_draw.h"

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_walk.h"

namespace eng::UiDraw {

void Walk(const Canvas& canvas, Visitor visit, void* user) {
    if (!canvas.IsActiveAndEnabled()) return;
    UiDrawItem item;
    item.canvas = &canvas;
    item.scaleFactor = canvas.scaleFactor();
    int depth = 0;
    auto fn = [&](Graphic& g, const detail::WalkState& st) {
        RectTransform& r = g.rectTransform();
        r.GetWorldCorners(item.corners);
        Rect wr = r.WorldRect();
        if (wr.width <= 0 || wr.height <= 0) return;  // scaled or sized to nothing
        // Intersect never gives a negative size, so a graphic wholly outside the clip shows up as
        // a zero width or height.
        if (st.clipped && detail::Intersect(st.clip, wr).width <= 0) return;
        if (st.clipped && detail::Intersect(st.clip, wr).height <= 0) return;
        item.graphic = &g;
        item.image = detail::As<Image>(&g);
        item.text = item.image ? nullptr : detail::As<Text>(&g);
        Color c = g.color(), t = g.tint();
        item.groupAlpha = st.alpha;
        // Alpha 0.8 with tint alpha 0.5 under a group at 0.5 is drawn at 0.2.
        item.color = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * st.alpha};
        item.clipped = st.clipped;
        item.clip = st.clip;
        // Counted only here, so skipped graphics leave no gaps.
        item.depth = depth++;
        visit(item, user);
    };
    const GameObject& root = canvas.gameObject();
    if (!root.activeInHierarchy()) return;
    detail::WalkTree(root.transform(), detail::WalkState{}, true, fn);
}

void WalkAll(Visitor visit, void* user) {
    const auto& canvases = Canvas::ActiveRootCanvases();
    for (std::size_t i = 0; i < canvases.size(); ++i) Walk(*canvases[i], visit, user);
}

}  // namespace eng::UiDraw
