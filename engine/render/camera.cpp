/*
 * Picks the main camera and converts between world, viewport and screen coordinates. Both
 * directions use the same shaken view pose, clamped field of view and aspect, so they undo each
 * other for points in front of the camera.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/screen_metrics.h"
#include "engine/render/render_registry.h"

namespace eng {

Camera::Camera() { RenderRegistry::Add(RenderRegistry::Get().cameras, this); }
Camera::~Camera() { RenderRegistry::Remove(RenderRegistry::Get().cameras, this); }

Camera* Camera::main() {
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    for (Camera* c : RenderRegistry::Get().cameras) {
        if (!c->IsActiveAndEnabled()) continue;
        // A tagged camera beats any untagged one whatever their depths. The strict comparison
        // keeps the earlier registered camera on a tie.
        if (c->gameObject().tag() == "MainCamera") {
            if (!tagged || c->depth < tagged->depth) tagged = c;
        } else if (!any || c->depth < any->depth) {
            any = c;
        }
    }
    return tagged ? tagged : any;
}

int Camera::screenWidth() { return ScreenMetrics::Current().width; }
int Camera::screenHeight() { return ScreenMetrics::Current().height; }
float Camera::aspect() const { return static_cast<float>(screenWidth()) / static_cast<float>(screenHeight()); }

// The shake offset is rotated first, so it moves along the camera's own axes.
Vec3 Camera::viewPosition() const { return transform().position() + transform().rotation() * shakePosition_; }
Quat Camera::viewRotation() const { return (transform().rotation() * Quat::Euler(shakeEuler_)).Normalized(); }

void Camera::SetShakeOffset(Vec3 position, Vec3 eulerDegrees) {
    shakePosition_ = position;
    shakeEuler_ = eulerDegrees;
}

namespace {
float TanHalf(float fovDeg) {
    // The clamp keeps the tangent positive and finite, as callers divide by it.
    float fov = Clamp(fovDeg, 1.0f, 179.0f);
    return std::tan(fov * kDeg2Rad * 0.5f);
}
}  // namespace

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 local = viewRotation().Inverse() * (world - viewPosition());
    float z = local.z;
    // Avoids dividing by zero in the camera's plane while keeping the sign; the unmodified z is
    // still returned.
    float safeZ = std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z;
    float th = TanHalf(fieldOfView);
    float nx = local.x / (safeZ * th * aspect());
    float ny = local.y / (safeZ * th);
    return {0.5f + 0.5f * nx, 0.5f + 0.5f * ny, z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(screenWidth()), v.y * static_cast<float>(screenHeight()), v.z};
}

namespace {
// Direction in camera space (z = 1) under a screen pixel.
Vec3 LocalDirection(const Camera& c, Vec3 screen) {
    float th = TanHalf(c.fieldOfView);
    // Maps pixels to -1..1: x = 600 on a screen 800 wide gives 0.5.
    float nx = screen.x / static_cast<float>(Camera::screenWidth()) * 2.0f - 1.0f;
    float ny = screen.y / static_cast<float>(Camera::screenHeight()) * 2.0f - 1.0f;
    return {nx * th * c.aspect(), ny * th, 1.0f};
}
}  // namespace

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    // The direction has z = 1, so scaling by screen.z gives depth along the view axis, not
    // distance along the ray.
    Vec3 local = LocalDirection(*this, screen) * screen.z;
    return viewPosition() + viewRotation() * local;
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    return Ray(viewPosition(), viewRotation() * LocalDirection(*this, screen));
}

}  // namespace eng
