#pragma once
// How a unit moves on screen, from what the unit does: a figure (body, head,
// weapon) that bobs as it walks, kicks back at each shot, throws sparks when
// hit, and at death falls flat and goes dark within kDeathFallSeconds, lying
// there until the unit's own shrink takes it away (from the unit's own time
// of death, Character::SecondsDead). It reads the unit and its target finder
// and writes only the figure's transforms and materials, so a match plays the
// same with or without it.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace eng {
class Material;
class MeshRenderer;
class ParticleEffect;
class Transform;
}  // namespace eng

namespace ba {

class Character;

class UnitLook : public eng::Component {
public:
    static constexpr float kDeathFallSeconds = 0.2f;

    eng::Ref<Character> unit;
    eng::Ref<eng::Transform> pose;     // the figure's pivot at the feet
    eng::Ref<eng::MeshRenderer> head;  // wears the body's material
    eng::Ref<eng::MeshRenderer> weapon;
    eng::Ref<eng::ParticleEffect> hitSparks;
    eng::Material* deadLook = nullptr;  // the dark, fallen body (shared by a team)
    float bodyWidth = 1.2f, bodyHeight = 2.0f;

    // The pose for a state: dead for deadSeconds (< 0: alive), at a walking
    // phase (radians) and speed (m/s), recoil in [0, 1]. Exposed for tests.
    struct Pose {
        eng::Vec3 position;
        eng::Quat rotation;
    };
    static Pose PoseFor(float deadSeconds, float walkPhase, float speed, float recoil);

    static void Reflect(eng::TypeBuilder<UnitLook>& t);

protected:
    void LateUpdate() override;

private:
    void FitParts(bool heavy);
    void ShowDead(bool dead);

    int shownVariant_ = -1;  // which body the head and weapon were fitted to
    bool shownDead_ = false;
    float walkPhase_ = 0;
    float recoil_ = 0;
    float lastHealth_ = 0;
    float lastFireTime_ = 0;
    eng::Vec3 lastPosition_{};
    eng::Vec3 weaponRest_{};
};

}  // namespace ba
