#pragma once
// How a buff area shows on the floor: a bright ring of its team's colour at
// its edge at all times (so an empty area stands out from the floor), and,
// while it buffs, a ring and a disc that pulse. It reads the area and writes
// only its own ring and disc, so a match plays the same with or without it.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace eng {
class Material;
class Transform;
}  // namespace eng

namespace ba {

class BuffArea;

class AreaLook : public eng::Component {
public:
    static constexpr float kPulsesPerSecond = 1.6f;

    eng::Ref<BuffArea> area;
    eng::Ref<eng::Transform> ring;
    eng::Material* ringLook = nullptr;  // the ring's own material (this area's)
    eng::Material* busyLook = nullptr;  // the disc shown while buffing (this area's)
    eng::Color ringColor{1, 1, 1, 1};
    eng::Color busyColor{1, 1, 1, 0.5f};
    float ringDiameter = 6;

    // The pulse in [0, 1] at a time since buffing started (0 when idle).
    static float Pulse(float buffingSeconds);

    static void Reflect(eng::TypeBuilder<AreaLook>& t);

protected:
    void LateUpdate() override;

private:
    float buffingSeconds_ = -1;
};

}  // namespace ba
