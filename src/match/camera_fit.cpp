/*
 * Rewrites the camera's vertical field of view from its current aspect in every LateUpdate, so a
 * value set elsewhere does not last.
 */
#include "src/match/camera_fit.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace ba {

void CameraFit::Reflect(eng::TypeBuilder<CameraFit>& t) {
    t.Name("ba.CameraFit")
        .Field("designFieldOfView", &CameraFit::designFieldOfView, eng::Marker::SceneData)
        .Field("designAspect", &CameraFit::designAspect, eng::Marker::SceneData);
}

float CameraFit::FieldOfViewFor(float designFieldOfView, float designAspect, float aspect) {
    if (!(aspect > 0) || aspect >= designAspect) return designFieldOfView;
    // Keeps tan(half angle) * aspect constant: 60 degrees designed at 0.5625 gives 0.577 * 0.5625
    // / 0.45 = 0.722 on a 0.45 screen, about 71.6 degrees.
    const float halfTan = std::tan(designFieldOfView * eng::kDeg2Rad * 0.5f) * designAspect / aspect;
    return 2.0f * std::atan(halfTan) / eng::kDeg2Rad;
}

void CameraFit::LateUpdate() {
    if (eng::Camera* cam = GetComponent<eng::Camera>())
        cam->fieldOfView = FieldOfViewFor(designFieldOfView, designAspect, cam->aspect());
}

}  // namespace ba
