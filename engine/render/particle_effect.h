#pragma once
// A particle effect: Play starts a burst (and an optional steady emission)
// from the object's position; particles fly, fall and fade over their
// lifetime in world space. A renderer draws particles() as soft dots.
//
// Storage for maxParticles is reserved when the effect wakes, so playing and
// simulating never allocate. Spawn directions come from the effect's own
// generator, seeded from the engine's seed and the effect's order of
// creation: effects repeat exactly and never take draws from eng::Random.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

struct Particle {
    Vec3 position{};
    Vec3 velocity{};
    float age = 0;       // seconds since birth
    float lifetime = 1;  // seconds
    float size = 0.2f;   // diameter, metres
    Color color{};
};

class ParticleEffect : public Component {
public:
    ParticleEffect();
    ~ParticleEffect() override;

    // Configuration (set before Play; maxParticles before the object wakes).
    float duration = 1.0f;  // seconds of emission
    bool loop = false;      // emission restarts after duration until Stop
    bool playOnAwake = false;
    int burstCount = 16;        // particles at the start of each cycle
    float rateOverTime = 0.0f;  // particles per second during the cycle
    int maxParticles = 64;
    float startLifetime = 0.6f;
    float startSpeed = 3.0f;
    float startSize = 0.25f;
    float endSizeFactor = 1.5f;  // size at the end of life, as a multiple of the start
    Color startColor{1.0f, 0.85f, 0.4f, 1.0f};
    Color endColor{1.0f, 0.3f, 0.1f, 0.0f};
    float gravity = 0.0f;        // metres per second squared, down
    float coneAngle = 180.0f;    // half-angle around the object's up; 180 = all directions
    float shapeRadius = 0.0f;    // particles start this far out from the centre
    std::string look = "spark";  // a hint for the platform: "spark", "smoke", "ring", "aura"

    // Starts (or restarts) the effect; with children, every ParticleEffect
    // below this object too. The first burst leaves at the next simulation
    // step from where the effect is then, so an effect may be moved right
    // after Play. An effect on an inactive object starts once it is active again.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless clear is set.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emitting, or (non-looping) still within its duration.
    bool IsPlaying() const { return playing_; }
    // Playing or with live particles.
    bool IsActive() const { return playing_ || count_ > 0; }
    float time() const { return time_; }  // seconds into the current cycle

    int particleCount() const { return count_; }
    std::span<const Particle> particles() const { return {particles_.data(), static_cast<std::size_t>(count_)}; }

    // One simulation step of dt seconds (Update does this with the frame's time).
    void Simulate(float dt);
    // Adds up to n particles now, whether or not the effect plays.
    void Emit(int n);

protected:
    void Awake() override;
    void Update() override;

private:
    void Reserve();
    float NextUnit();  // [0, 1)
    // Moves the cycle's clock on by dt; the particles it releases.
    int AdvanceCycle(float dt);
    std::vector<Particle> particles_;
    int count_ = 0;
    bool playing_ = false;
    bool burstPending_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    std::uint64_t rng_ = 0;
    int registryIndex_ = -1;
    friend struct RenderRegistry;
};

}  // namespace eng
