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

// Whether some graphic below t takes the point, by the rules of
// CollectCanvas. Most points (a finger on the arena) hit nothing, so this
// quicker walk goes first: it stops at a hit and leaves out subtrees under
// a group that blocks no raycasts, where nothing can be hit unless a group
// further down ignores its parents (mayUnblock: one ever did in this engine).
bool AnyHitBelow(const Transform& t, detail::WalkState state, Vec2 p, bool mayUnblock) {
    const GameObject& go = t.gameObject();
    if (!go.IsAlive() || !go.activeSelf()) return false;
    const detail::NodeParts parts = detail::PartsOf(go);
    detail::ApplyGroup(parts.group, state);
    if (!state.blocks && !mayUnblock) return false;
    if (Graphic* g = parts.graphic;
        g && g->raycastTarget() && state.blocks && (!state.clipped || state.clip.Contains(p)) && g->Raycast(p))
        return true;
    detail::ApplyMask(parts, state);
    for (const Transform* child : t.children())
        if (AnyHitBelow(*child, state, p, mayUnblock)) return true;
    return false;
}

bool AnyHitOn(const std::vector<Canvas*>& canvases, Vec2 p) {
    const bool mayUnblock = UiState::Get().groupIgnoredParents;
    for (const Canvas* c : canvases)
        if (c->IsActiveAndEnabled() && AnyHitBelow(c->gameObject().transform(), detail::WalkState{}, p, mayUnblock))
            return true;
    return false;
}

std::vector<RaycastResult>& Scratch() { return UiState::Get().raycastScratch; }

}  // namespace

void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    const auto& canvases = Canvas::ActiveRootCanvases();
    if (!AnyHitOn(canvases, screenPoint)) return;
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
