#pragma once
// Raycasts of a screen point against the UI, topmost first.
//
// Hits are graphics that are raycast targets, enabled, on active objects,
// not under a CanvasGroup that stops blocking raycasts, not clipped away by
// a RectMask2D, and whose rectangle contains the point. Root canvases are
// searched from the highest sorting order down; within a canvas later-drawn
// elements come first.
#include <span>
#include <vector>

#include "engine/ui/event_data.h"

namespace eng {

namespace UiRaycast {

// Clears results and fills them, topmost first. Keeps the vector's capacity:
// with enough reserved, a raycast allocates nothing.
void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& results);
// Fills at most out.size() hits, topmost first; returns the count written.
int RaycastAll(Vec2 screenPoint, std::span<RaycastResult> out);
// Topmost hit only (invalid result when nothing is hit).
RaycastResult RaycastTop(Vec2 screenPoint);
// Whether anything of the UI is hit at that point.
bool AnyHit(Vec2 screenPoint);

}  // namespace UiRaycast
}  // namespace eng
