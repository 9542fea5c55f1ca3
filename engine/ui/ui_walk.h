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

// What the walk needs of one object, found in one pass over its components:
// the first enabled group, graphic and mask, and its rectangle.
struct NodeParts {
    const CanvasGroup* group = nullptr;
    Graphic* graphic = nullptr;
    bool masks = false;
    RectTransform* rect = nullptr;
};

inline NodeParts PartsOf(const GameObject& go) {
    static const TypeInfo* const groupType = &Registry::Ensure<CanvasGroup>();
    static const TypeInfo* const maskType = &Registry::Ensure<RectMask2D>();
    static const TypeInfo* const rectType = &Registry::Ensure<RectTransform>();
    NodeParts n;
    for (const auto& p : go.components()) {
        Component* c = p.get();
        if (!c->IsAlive()) continue;
        const TypeInfo* t = c->Type();
        if (t == rectType) {
            if (!n.rect) n.rect = static_cast<RectTransform*>(c);
            continue;
        }
        if (!c->enabled()) continue;
        if (t == groupType) {
            if (!n.group) n.group = static_cast<const CanvasGroup*>(c);
        } else if (t == maskType) {
            n.masks = true;
        } else if (!n.graphic) {
            n.graphic = ComponentAs<Graphic>(c);
        }
    }
    return n;
}

// The state below an object with that group (none: the parent's).
inline void ApplyGroup(const CanvasGroup* g, WalkState& state) {
    if (!g) return;
    if (g->ignoreParentGroups()) {
        state.alpha = g->alpha();
        state.blocks = g->blocksRaycasts();
        state.interactable = g->interactable();
    } else {
        state.alpha *= g->alpha();
        state.blocks = state.blocks && g->blocksRaycasts();
        state.interactable = state.interactable && g->interactable();
    }
}

// The clip of an object's children: its own mask's rectangle within the clip above.
inline void ApplyMask(const NodeParts& parts, WalkState& state) {
    if (!parts.masks || !parts.rect) return;
    Rect wr = parts.rect->WorldRect();
    state.clip = state.clipped ? Intersect(state.clip, wr) : wr;
    state.clipped = true;
}

// fn(Graphic&, const WalkState&) for each enabled graphic of an active
// object, in draw order. Subtrees with a group alpha of 0 are skipped when
// skipInvisible (drawing); raycasts walk them (an invisible group still blocks).
template <class F>
void WalkTree(const Transform& t, WalkState state, bool skipInvisible, F& fn) {
    const GameObject& go = t.gameObject();
    if (!go.IsAlive() || !go.activeSelf()) return;
    const NodeParts parts = PartsOf(go);
    ApplyGroup(parts.group, state);
    if (parts.group && skipInvisible && state.alpha <= 0) return;
    if (parts.graphic) fn(*parts.graphic, state);
    ApplyMask(parts, state);
    if (parts.masks && parts.rect && skipInvisible && (state.clip.width <= 0 || state.clip.height <= 0)) return;
    const auto& children = t.children();
    for (std::size_t i = 0; i < children.size(); ++i) WalkTree(*children[i], state, skipInvisible, fn);
}

}  // namespace eng::detail
