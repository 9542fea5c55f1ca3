#pragma once
// Internal: the depth-first walk of a canvas tree shared by drawing and
// raycasts. Parent before children, siblings in order: later is on top.
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"

namespace eng::detail {

struct WalkState {
    float alpha = 1;
    bool blocks = true;
    bool interactable = true;
    bool clipped = false;
    Rect clip{};
};

inline Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

template <class C>
C* EnabledComponent(const GameObject& o) {
    return Find<C>(o, true);
}

// What the walk needs of one object: its first live enabled canvas group,
// graphic and mask, found in one pass over its components (three lookups
// were most of a raycast's cost).
struct WalkParts {
    const CanvasGroup* group = nullptr;
    Graphic* graphic = nullptr;
    bool masks = false;
};

inline WalkParts PartsOf(const GameObject& o) {
    WalkParts w;
    for (const auto& p : o.components()) {
        Component* c = p.get();
        if (!c->IsAlive() || !c->enabled()) continue;
        if (!w.group)
            if (const CanvasGroup* g = As<CanvasGroup>(c)) {
                w.group = g;
                continue;
            }
        if (!w.graphic)
            if (Graphic* g = As<Graphic>(c)) {
                w.graphic = g;
                continue;
            }
        if (!w.masks && As<RectMask2D>(c)) w.masks = true;
    }
    return w;
}

// fn(Graphic&, const WalkState&) for each enabled graphic of an active
// object, in draw order. Subtrees with a group alpha of 0 are skipped when
// skipInvisible (drawing); raycasts walk them (an invisible group still blocks).
template <class F>
void WalkTree(const Transform& t, WalkState state, bool skipInvisible, F& fn) {
    const GameObject& go = t.gameObject();
    if (!go.IsAlive() || !go.activeSelf()) return;
    const WalkParts parts = PartsOf(go);
    if (const CanvasGroup* g = parts.group) {
        if (g->ignoreParentGroups()) {
            state.alpha = g->alpha();
            state.blocks = g->blocksRaycasts();
            state.interactable = g->interactable();
        } else {
            state.alpha *= g->alpha();
            state.blocks = state.blocks && g->blocksRaycasts();
            state.interactable = state.interactable && g->interactable();
        }
        if (skipInvisible && state.alpha <= 0) return;
    }
    if (parts.graphic) fn(*parts.graphic, state);
    if (parts.masks) {
        if (RectTransform* r = Find<RectTransform>(go, false)) {
            Rect wr = r->WorldRect();
            state.clip = state.clipped ? Intersect(state.clip, wr) : wr;
            state.clipped = true;
            if (skipInvisible && (state.clip.width <= 0 || state.clip.height <= 0)) return;
        }
    }
    const auto& children = t.children();
    for (std::size_t i = 0; i < children.size(); ++i) WalkTree(*children[i], state, skipInvisible, fn);
}

}  // namespace eng::detail
