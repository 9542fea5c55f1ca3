#pragma once
// Keeps the arena's width on screen whatever the phone's shape: the camera's
// vertical field of view is the designed one on screens at least as wide as
// the designed aspect, and grows on narrower (taller) ones so that the
// horizontal field stays as designed. Without it a 9:20 phone crops the
// arena's sides under the HUD.
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace eng {
class Camera;
}

namespace ba {

class CameraFit : public eng::Component {
public:
    float designFieldOfView = 60.0f;  // vertical, degrees, at designAspect
    float designAspect = 9.0f / 16.0f;

    // The vertical field of view for a screen of this aspect (width / height).
    static float FieldOfViewFor(float designFieldOfView, float designAspect, float aspect);

    static void Reflect(eng::TypeBuilder<CameraFit>& t);

protected:
    void LateUpdate() override;
};

}  // namespace ba
