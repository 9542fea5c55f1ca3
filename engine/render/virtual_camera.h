#pragma once
// A virtual camera drives the real Camera: each LateUpdate it puts the camera
// at its own pose and adds the shake of a CameraNoise on the same object.
//
// Shake: amplitudeGain scales a smooth, deterministic noise (same seed and
// clock, same shake), so replays and screenshots repeat exactly. The noise
// does not draw from eng::Random and so never changes the game's draws.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {

class Camera;

// Smooth value noise in [-1, 1]: equal (t, seed) give equal values.
float ValueNoise(float t, std::uint32_t seed);

class CameraNoise : public Component {
public:
    float amplitudeGain = 0.0f;  // 0: no shake; the game tweens it 0 -> 1 -> 0
    float frequencyGain = 1.0f;
    Vec3 positionAmplitude{0.35f, 0.35f, 0.15f};  // metres at gain 1
    Vec3 rotationAmplitude{0.8f, 0.8f, 1.5f};     // degrees at gain 1
    float frequency = 10.0f;                      // noise lattice steps per second at gain 1
    std::uint32_t seed = 1;

    // Moves the noise along its own clock (scaled seconds).
    void Advance(float seconds) { noiseTime_ += seconds * frequency * frequencyGain; }
    Vec3 PositionOffset() const;
    Vec3 RotationOffset() const;
    float noiseTime() const { return noiseTime_; }

private:
    float noiseTime_ = 0;
};

class VirtualCamera : public Component {
public:
    // The camera driven; when empty, Camera::main().
    Ref<Camera> output;
    // The CameraNoise on this object, or nullptr.
    CameraNoise* noise() const;
    // What the next LateUpdate does, callable by hand (tests, headless draws).
    void Apply();

protected:
    void LateUpdate() override;
};

}  // namespace eng
