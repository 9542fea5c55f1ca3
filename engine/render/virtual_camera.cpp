/*
 * Puts the real camera at the virtual camera's pose and gives it a shake offset built from value
 * noise. LateUpdate advances the noise clock before Apply reads it; Apply alone leaves that clock
 * where it is, so calling it again does not move the shake on.
 */
#include "engine/render/virtual_camera.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace eng {

namespace {
// Hash of a lattice point to [-1, 1].
float Lattice(std::int64_t i, std::uint32_t seed) {
    std::uint64_t h =
        static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(seed) << 32 | seed);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    // The top 24 bits over 2^23 run from 0 to just under 2, hence [-1, 1).
    return static_cast<float>(h >> 40) / static_cast<float>(1u << 23) - 1.0f;
}
}  // namespace

float ValueNoise(float t, std::uint32_t seed) {
    // Converting an infinite or NaN floor to an integer would be undefined.
    if (!std::isfinite(t)) return 0.0f;
    float fl = std::floor(t);
    auto i = static_cast<std::int64_t>(fl);
    float f = t - fl;
    float s = f * f * (3.0f - 2.0f * f);  // smoothstep keeps the shake free of kinks
    float a = Lattice(i, seed), b = Lattice(i + 1, seed);
    return a + (b - a) * s;
}

Vec3 CameraNoise::PositionOffset() const {
    float g = amplitudeGain;
    // Each seed owns six noise channels, three for position and three for rotation: seed 1 uses 6
    // to 11, seed 2 uses 12 to 17.
    return {positionAmplitude.x * g * ValueNoise(noiseTime_, seed * 6 + 0),
            positionAmplitude.y * g * ValueNoise(noiseTime_, seed * 6 + 1),
            positionAmplitude.z * g * ValueNoise(noiseTime_, seed * 6 + 2)};
}

Vec3 CameraNoise::RotationOffset() const {
    float g = amplitudeGain;
    return {rotationAmplitude.x * g * ValueNoise(noiseTime_, seed * 6 + 3),
            rotationAmplitude.y * g * ValueNoise(noiseTime_, seed * 6 + 4),
            rotationAmplitude.z * g * ValueNoise(noiseTime_, seed * 6 + 5)};
}

CameraNoise* VirtualCamera::noise() const { return GetComponent<CameraNoise>(); }

void VirtualCamera::Apply() {
    Camera* cam = output ? output.get() : Camera::main();
    if (!cam) return;
    if (&cam->gameObject() != &gameObject()) {
        cam->transform().SetPosition(transform().position());
        cam->transform().SetRotation(transform().rotation());
    }
    CameraNoise* n = noise();
    // Zeros are passed otherwise, so a removed or disabled noise does not leave its last offset
    // behind.
    if (n && n->IsActiveAndEnabled()) cam->SetShakeOffset(n->PositionOffset(), n->RotationOffset());
    else cam->SetShakeOffset({}, {});
}

void VirtualCamera::LateUpdate() {
    if (CameraNoise* n = noise()) n->Advance(Time::deltaTime());
    Apply();
}

}  // namespace eng
