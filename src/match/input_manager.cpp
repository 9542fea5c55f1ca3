#include "src/match/input_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "src/tools/utilities.h"

namespace ba {

eng::SingleInstance<InputManager> InputManager::INS;

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<InputManager> kInputManagerType;

void InputManager::Reflect(eng::TypeBuilder<InputManager>& t) {
    t.Name("ba.InputManager")
        .Static("INS", &InputManager::INS)
        .Field("released", &InputManager::released)
        .Field("startPos", &InputManager::startPos);
}

void InputManager::Awake() {
    if (!INS.Claim(*this)) return;
    OnDrag.Reserve(4);
    OnRelease.Reserve(4);
    OnPressFloor.Reserve(2);
    OnDragFloor.Reserve(2);
}

bool InputManager::RayToFloor(eng::Vec3& point) const {
    eng::Camera* cam = mainCamera ? mainCamera.get() : eng::Camera::main();
    if (!cam) return false;
    const eng::Vec2 p = eng::Input::mousePosition();
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(cam->ScreenPointToRay(p), hit, std::numeric_limits<float>::infinity(), inputLayer))
        return false;
    point = hit.point;
    return true;
}

void InputManager::LetGo() {
    if (released) return;
    released = true;
    OnRelease.Raise();
}

void InputManager::Update() {
    if (!checkInputs_ || eng::Time::paused()) return;
    const int touches = eng::Input::touchCount();
    const eng::TouchPhase phase0 = touches > 0 ? eng::Input::GetTouch(0).phase : eng::TouchPhase::Stationary;
    // While touches stand in for the mouse, button 0 only mirrors touch 0 (held
    // while it rests, up when it is cancelled): go by the touch's own phases
    // then, so a resting touch sends no step and a cancelled one is no release.
    const bool mouseIsTouch = touches > 0 && eng::Input::simulateMouseWithTouches();
    const bool mouseDown = !mouseIsTouch && eng::Input::GetMouseButtonDown(0);
    const bool mouseUp = !mouseIsTouch && eng::Input::GetMouseButtonUp(0);
    const bool mouseHeld = !mouseIsTouch && eng::Input::GetMouseButton(0);

    // Press (not over the user interface; the UI is only searched for a press).
    if ((mouseDown || (touches > 0 && phase0 == eng::TouchPhase::Began)) && !MorloUtilities::MouseOverUI()) {
        eng::Vec3 p;
        const bool onFloor = RayToFloor(p);
        if (onFloor) startPos = p;
        released = false;
        if (onFloor) OnPressFloor.Raise(p);
        return;
    }
    // Release (a cancelled touch is not one).
    if (mouseUp || (touches > 0 && phase0 == eng::TouchPhase::Ended)) {
        OnRelease.Raise();
        released = true;
        return;
    }
    if (released) return;
    // Drag.
    if (mouseHeld || (touches > 0 && phase0 != eng::TouchPhase::Stationary)) {
        eng::Vec3 p;
        const bool onFloor = RayToFloor(p);
        if (!onFloor) {
            const eng::Vec2 s = eng::Input::mousePosition();
            p = {s.x, s.y, 0};
        }
        eng::Vec3 delta = p - startPos;
        auto dead = [](float v) { return (v > -0.1f && v < 0.1f) ? 0.0f : v; };
        delta = {dead(delta.x), dead(delta.y), dead(delta.z)};
        OnDrag.Raise(delta);
        startPos = p;
        if (onFloor) OnDragFloor.Raise(p);
    }
}

}  // namespace ba
