#pragma once
// Opacity and interaction of a whole subtree. Groups multiply down the
// hierarchy (alpha) and combine (interactable and blocksRaycasts are false
// when any group on the way up says so), up to and including a group that
// ignores its parent groups.
#include "engine/core/component.h"

namespace eng {

class GameObject;

class CanvasGroup final : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);  // clamped to [0, 1]
    bool interactable() const { return interactable_; }
    // A change re-tints the controls beneath at once: a control made while
    // its group was not interactable would keep its disabled look.
    void SetInteractable(bool on);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on);

    // The combined values seen by an object (1 / true without any group).
    // Disabled groups and groups on inactive objects count for nothing.
    static float EffectiveAlpha(const GameObject& object);
    static bool EffectiveInteractable(const GameObject& object);
    static bool EffectiveBlocksRaycasts(const GameObject& object);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// Clips its descendants to its rectangle, for drawing and for raycasts
// (scroll view viewports).
class RectMask2D final : public Component {};

}  // namespace eng
