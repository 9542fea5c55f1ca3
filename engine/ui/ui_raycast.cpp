/*
 * Finds the graphics under a screen point by walking the canvases from the top one down and
 * collecting their hits into one list. The other queries are narrower views of that list: the span
 * version copies its front, the top hit is a span of one, and the yes-or-no test checks that hit.
 */
#include "engine/ui/ui_raycast.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_state.h"
#include "engine/ui/ui_walk.h"

namespace eng::UiRaycast {
namespace {

// Hits of one canvas are found back to front, then reversed.
void CollectCanvas(Canvas& canvas, Vec2 p, std::vector<RaycastResult>& results) {
    if (!canvas.IsActiveAndEnabled()) return;
    // Hits of the canvases above are already in the list; only those from here on may be reversed.
    const std::size_t first = results.size();
    int depth = 0;
    auto fn = [&](Graphic& g, const detail::WalkState& st) {
        // Counted before the tests, so graphics that are missed or are no raycast targets use up a
        // depth too.
        int d = depth++;
        if (!g.raycastTarget() || !st.blocks) return;
        if (st.clipped && !st.clip.Contains(p)) return;
        if (!g.Raycast(p)) return;
        RaycastResult r;
        r.gameObject = &g.gameObject();
        r.graphic = &g;
        r.canvas = &canvas;
        r.sortingOrder = canvas.sortingOrder();
        r.depth = d;
        r.screenPosition = p;
        results.push_back(r);
    };
    detail::WalkTree(canvas.gameObject().transform(), detail::WalkState{}, false, fn);
    std::reverse(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
}

std::vector<RaycastResult>& Scratch() { return UiState::Get().raycastScratch; }

}  // namespace

void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    const auto& canvases = Canvas::ActiveRootCanvases();
    // Canvases are kept in draw order, so the last one is on top.
    for (std::size_t i = canvases.size(); i-- > 0;) CollectCanvas(*canvases[i], screenPoint, results);
}

int RaycastAll(Vec2 screenPoint, std::span<RaycastResult> out) {
    std::vector<RaycastResult>& hits = Scratch();
    RaycastAll(screenPoint, hits);
    std::size_t n = std::min(hits.size(), out.size());
    std::copy_n(hits.begin(), n, out.begin());
    return static_cast<int>(n);
}

RaycastResult RaycastTop(Vec2 screenPoint) {
    // Stays as constructed when nothing is copied into it, which is the invalid result.
    RaycastResult top;
    RaycastAll(screenPoint, std::span<RaycastResult>(&top, 1));
    return top;
}

bool AnyHit(Vec2 screenPoint) { return RaycastTop(screenPoint).isValid(); }

}  // namespace eng::UiRaycast
