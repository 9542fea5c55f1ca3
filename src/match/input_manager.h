#pragma once
// Turns the player's one-finger (or mouse) drags on the arena floor into
// world-space drag steps for the player's buff area. A paused game
// (eng::Time::paused) takes no drags.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/core/single_instance.h"
#include "engine/physics/layers.h"

namespace eng {
class Camera;
}

namespace ba {

class InputManager : public eng::Component {
public:
    static eng::SingleInstance<InputManager> INS;

    // Scene-configured.
    eng::Ref<eng::Camera> mainCamera;
    eng::LayerMask inputLayer = 0;

    bool released = false;
    eng::Vec3 startPos{};

    eng::Event<eng::Vec3> OnDrag;
    eng::Event<> OnRelease;
    // Where the finger is on the floor, for a buff area that follows it: at a
    // registered press whose ray hits the floor, and at each drag step whose
    // ray does (no dead zone, no screen-point stand-in).
    eng::Event<eng::Vec3> OnPressFloor;
    eng::Event<eng::Vec3> OnDragFloor;

    // Lets go of the drag (a pause): the player's area stops gliding.
    void LetGo();

    bool CheckInputs() const { return checkInputs_; }
    void SetCheckInputs(bool v) { checkInputs_ = v; }

    static void Reflect(eng::TypeBuilder<InputManager>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    bool RayToFloor(eng::Vec3& point) const;
    bool checkInputs_ = false;
};

}  // namespace ba
