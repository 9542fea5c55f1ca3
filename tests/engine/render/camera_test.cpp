/*
 * Checks the camera's mapping between world, viewport and screen, the choice of the main camera,
 * and the shake that a virtual camera adds. The projection tests read the camera directly with no
 * frame run, while the virtual camera tests need engine.Step() to carry its position over to the
 * main camera. Shake is kept apart from the transform: it shows in viewPosition() and leaves
 * transform().position() as it was set. The last test covers the noise function by itself.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen_metrics.h"
#include "engine/render/camera.h"
#include "engine/render/virtual_camera.h"

namespace {

using eng::Vec3;

class CameraTest : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::Camera* cam = nullptr;
    void SetUp() override {
        // Set again for each test because some tests change the size. At 1080 by 1920 the middle
        // of the screen is (540, 960).
        eng::ScreenMetrics::Set({1080, 1920});
        auto* go = eng::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        // Above the arena, looking down and forward, as the match camera does.
        go->transform().SetPosition({0, 20, -12});
        go->transform().SetRotation(eng::Quat::Euler(60, 0, 0));
        cam = go->AddComponent<eng::Camera>();
    }
};

void ExpectNear(Vec3 a, Vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(CameraTest, PointAheadLandsMidScreenAndSidesGoLeftRightUpDown) {
    Vec3 ahead = cam->transform().position() + cam->transform().forward() * 10;
    // The z of a screen point is the depth along the camera's forward axis, here 10.
    ExpectNear(cam->WorldToScreenPoint(ahead), {540, 960, 10}, 1e-2f, "ahead");
    Vec3 right = ahead + cam->transform().right();
    Vec3 up = ahead + cam->transform().up();
    EXPECT_GT(cam->WorldToScreenPoint(right).x, 540);
    EXPECT_GT(cam->WorldToScreenPoint(up).y, 960);
    // A point behind the camera is told apart by its negative depth.
    EXPECT_LT(cam->WorldToScreenPoint(cam->transform().position() - cam->transform().forward()).z, 0);
}

TEST_F(CameraTest, ScreenPointToRayPassesThroughTheProjectedPoint) {
    Vec3 worlds[] = {{0, 0, 0}, {4, 0, 8}, {-5, 1, 3}, {2, 0, -4}};
    for (Vec3 w : worlds) {
        Vec3 s = cam->WorldToScreenPoint(w);
        eng::Ray ray = cam->ScreenPointToRay(s);
        // Projects the point onto the ray to get its nearest position there; the two coincide only
        // if the ray really passes through the point.
        float along = Vec3::Dot(w - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), w, 1e-3f, "ray");
        // Works because s still carries the depth in z; x and y alone would fix just a ray.
        ExpectNear(cam->ScreenToWorldPoint(s), w, 1e-3f, "screen to world");
    }
}

TEST_F(CameraTest, ViewportScalesWithScreenSizeAndFieldOfView) {
    Vec3 w{3, 0, 6};
    Vec3 v1 = cam->WorldToViewportPoint(w);
    eng::ScreenMetrics::Set({540, 960});  // same aspect, half the pixels
    Vec3 s = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(s.x, v1.x * 540, 1e-3f);
    EXPECT_NEAR(s.y, v1.y * 960, 1e-3f);
    cam->fieldOfView = 30;  // narrower: the same point sits further from the centre
    EXPECT_GT(std::abs(cam->WorldToViewportPoint(w).x - 0.5f), std::abs(v1.x - 0.5f));
    // Sizes of zero or less are raised to 1, which keeps the aspect ratio free of a division by
    // zero.
    eng::ScreenMetrics::Set({0, -5});
    EXPECT_EQ(eng::Camera::screenWidth(), 1);
    EXPECT_EQ(eng::Camera::screenHeight(), 1);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    auto* other = eng::GameObject::Create("Other")->AddComponent<eng::Camera>();
    // The second camera is untagged, so it should be chosen only once the tagged one is disabled.
    other->depth = -5;
    EXPECT_EQ(eng::Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(eng::Camera::main(), other);
    other->gameObject().SetActive(false);
    EXPECT_EQ(eng::Camera::main(), nullptr);
}

class ShakeTest : public CameraTest {
protected:
    eng::VirtualCamera* vcam = nullptr;
    eng::CameraNoise* noise = nullptr;
    void SetUp() override {
        // The base setup must still run, since it creates the main camera that the virtual camera
        // moves.
        CameraTest::SetUp();
        auto* go = eng::GameObject::Create("CM vcam");
        go->transform().SetPosition({1, 18, -10});
        vcam = go->AddComponent<eng::VirtualCamera>();
        // Sits on the same object as the virtual camera, and vcam->noise() is expected to return
        // it.
        noise = go->AddComponent<eng::CameraNoise>();
    }
};

TEST_F(ShakeTest, VirtualCameraMovesTheCameraAndZeroGainDoesNotShake) {
    for (int i = 0; i < 10; ++i) engine.Step();
    EXPECT_EQ(cam->transform().position(), (Vec3{1, 18, -10}));
    EXPECT_EQ(cam->viewPosition(), cam->transform().position());
    EXPECT_EQ(vcam->noise(), noise);
    vcam->transform().SetPosition({500, 0, 0});  // what the end of a match does
    // A single frame is enough for the whole 500 m jump; the position is compared exactly, so no
    // easing is allowed.
    engine.Step();
    EXPECT_EQ(cam->transform().position(), (Vec3{500, 0, 0}));
}

TEST_F(ShakeTest, GainOffsetsTheViewWithinItsAmplitudeAndStopsWhenZero) {
    noise->amplitudeGain = 1;
    float maxOffset = 0;
    // Noise may be close to zero in one frame, so the largest offset over 30 frames is what proves
    // that the view shakes.
    for (int i = 0; i < 30; ++i) {
        engine.Step();
        Vec3 d = cam->viewPosition() - cam->transform().position();
        maxOffset = std::max(maxOffset, d.Length());
        EXPECT_LE(std::abs(cam->shakePosition().x), noise->positionAmplitude.x + 1e-6f);
    }
    EXPECT_GT(maxOffset, 0.01f);
    noise->amplitudeGain = 0;
    engine.Step();
    EXPECT_EQ(cam->viewPosition(), cam->transform().position());
    // The view rotation comes back normalized, so the transform's rotation is normalized too
    // before the exact comparison.
    EXPECT_EQ(cam->viewRotation(), cam->transform().rotation().Normalized());
}

TEST(ValueNoise, IsDeterministicSmoothAndBounded) {
    float prev = eng::ValueNoise(0, 7);
    for (float t = 0.01f; t < 20; t += 0.01f) {
        float v = eng::ValueNoise(t, 7);
        ASSERT_EQ(v, eng::ValueNoise(t, 7));
        ASSERT_LE(std::abs(v), 1.0f);
        // Samples are 0.01 apart, so this limits the slope to about 5 per unit of time.
        ASSERT_LT(std::abs(v - prev), 0.05f) << "jump at " << t;
        prev = v;
    }
    // The second argument selects the sequence: the same time with another value must give
    // different noise.
    EXPECT_NE(eng::ValueNoise(3.5f, 1), eng::ValueNoise(3.5f, 2));
    EXPECT_EQ(eng::ValueNoise(INFINITY, 1), 0.0f);
}

}  // namespace
