/*
 * Combines alpha, interactability and raycast blocking from an object up through its ancestors.
 * The three Effective queries share WalkGroups, each passing a callback that folds in one group
 * and says whether to go on. No combined value is cached, so a setter takes effect at the next
 * query; SetInteractable also has to refresh the controls below.
 */
#include "engine/ui/canvas_group.h"

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_state.h"

namespace eng {
namespace {

// The first enabled group of an object, or none.
const CanvasGroup* GroupOf(const GameObject& o) { return detail::Find<CanvasGroup>(o, true); }

template <class F>
void WalkGroups(const GameObject& object, F&& fn) {
    if (!object.activeInHierarchy()) return;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const CanvasGroup* g = GroupOf(t->gameObject());
        if (!g) continue;
        // The group is applied before its ignoreParentGroups flag is tested, so it still counts
        // itself and only the groups above it are cut off.
        if (!fn(*g) || g->ignoreParentGroups()) return;
    }
}

}  // namespace

void CanvasGroup::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    std::vector<Selectable*> controls;
    gameObject().GetComponentsInChildren(controls);
    for (Selectable* c : controls) c->RefreshState();
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
    ignoreParentGroups_ = on;
    // Below a group that blocks no raycasts, this one may block them again.
    if (on) UiState::Get().groupIgnoredParents = true;
}

void CanvasGroup::SetAlpha(float a) { alpha_ = std::isnan(a) ? 0.0f : Clamp01(a); }

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1;
    WalkGroups(object, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
    bool on = true;
    // The assignment doubles as the return value: the first false ends the walk, so a group higher
    // up cannot turn the result back to true.
    WalkGroups(object, [&](const CanvasGroup& g) { return on = g.interactable(); });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
    bool on = true;
    WalkGroups(object, [&](const CanvasGroup& g) { return on = g.blocksRaycasts(); });
    return on;
}

}  // namespace eng
