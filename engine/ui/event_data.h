#pragma once
// Data handed to UI event handlers. Object references are stale-aware
// handles: an object destroyed during a gesture reads as empty.
//
// The data is owned by the event system and reused for every frame of a
// pointer's life: read it inside the handler, do not keep a pointer to it.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {

class EventSystem;
class Graphic;
class Canvas;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the root canvas it was found under
    int sortingOrder = 0;      // of that root canvas
    int depth = 0;             // draw position within the canvas (higher is on top)
    Vec2 screenPosition{};
    bool isValid() const { return gameObject != nullptr; }
};

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr) : eventSystem_(system) {}
    EventSystem* eventSystem() const { return eventSystem_; }
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

protected:
    EventSystem* eventSystem_;
    bool used_ = false;
};

enum class PointerButton { Left, Right, Middle };

// Pointer ids: touches use their finger id (0 and up); the mouse's left,
// right and middle buttons are -1, -2 and -3.
inline constexpr int kMouseLeftPointerId = -1;

class PointerEventData : public BaseEventData {
public:
    explicit PointerEventData(EventSystem* system = nullptr);

    int pointerId = kMouseLeftPointerId;
    PointerButton button = PointerButton::Left;
    Vec2 position{};       // screen pixels
    Vec2 delta{};          // moved since the previous frame
    Vec2 pressPosition{};  // where the press began
    Vec2 scrollDelta{};
    float clickTime = 0;  // unscaled time of the last click
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    RaycastResult pointerCurrentRaycast{};  // topmost hit this frame
    RaycastResult pointerPressRaycast{};    // topmost hit at the press

    Ref<GameObject> pointerEnter;     // object the pointer is over (enter handler)
    Ref<GameObject> pointerPress;     // object that took the press (down handler)
    Ref<GameObject> rawPointerPress;  // topmost object at the press, handler or not
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;  // object receiving drag events
    // Objects that got an enter event and no exit yet (the entered object and its ancestors).
    std::vector<Ref<GameObject>> hovered;

    bool IsHovering(const GameObject* object) const;
    bool IsPointerMoving() const { return delta.SqrLength() > 0; }
};

}  // namespace eng
