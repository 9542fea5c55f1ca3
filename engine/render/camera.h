#pragma once
// A perspective camera looking along its transform's forward (+z), y up.
//
// Screen coordinates are pixels with the origin at the bottom-left corner, as
// the input model reports them, on the engine's one screen (ScreenMetrics). A camera
// shake offset (written by a VirtualCamera) moves the view without moving the
// transform.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ray.h"
#include "engine/core/reflection.h"

namespace eng {

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int depth = 0;  // the main camera is the one of lowest depth among equals

    // The first enabled camera on an object tagged "MainCamera", else the
    // first enabled camera of all; nullptr when there is none.
    static Camera* main();

    // The current engine's screen (eng::ScreenMetrics: the game area) in
    // pixels, at least 1 x 1; the input model's screen is the same.
    static int screenWidth();
    static int screenHeight();
    float aspect() const;

    // Pixels (x right, y up) and z = distance in front of the camera in
    // metres (negative: behind it, where x and y are mirrored and not meaningful).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // x, y in [0, 1] across the view; z as above.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // The point at distance z in front of the camera under screen pixel (x, y).
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // From the camera's position through the screen pixel (x, y); z is ignored.
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const { return ScreenPointToRay(Vec3{screen.x, screen.y, 0}); }

    // The view pose: the transform's plus the shake offset.
    Vec3 viewPosition() const;
    Quat viewRotation() const;
    // Set each frame by a VirtualCamera; local to the view (metres, degrees).
    void SetShakeOffset(Vec3 position, Vec3 eulerDegrees);
    Vec3 shakePosition() const { return shakePosition_; }
    Vec3 shakeEuler() const { return shakeEuler_; }

    static void Reflect(TypeBuilder<Camera>& t) {
        t.Name("eng.Camera")
            .Field("fieldOfView", &Camera::fieldOfView, Marker::SceneData, FieldRange::Between(1, 179))
            .Field("nearClipPlane", &Camera::nearClipPlane, Marker::SceneData, FieldRange::Above(0))
            .Field("farClipPlane", &Camera::farClipPlane, Marker::SceneData, FieldRange::Above(0))
            .Field("backgroundColor", &Camera::backgroundColor, Marker::SceneData);
    }

private:
    Vec3 shakePosition_{};
    Vec3 shakeEuler_{};
    int registryIndex_ = -1;
    friend struct RenderRegistry;
};

}  // namespace eng
