/*
 * Simulates particles in a pool sized from maxParticles. Play only arms an effect; each Update
 * asks the cycle's clock how many particles are due, emits them at the object's current pose, then
 * ages and moves the live ones. Live particles fill the front of the pool, the first count_ slots,
 * and the rest are spare. An idle effect pauses its own updates, so whatever starts one or adds
 * particles has to resume them.
 */
#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/render_registry.h"

namespace eng {

namespace {

// A splitmix64 step. The constant is added first because the shifts and multiplies alone would
// leave a zero state at zero.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// An object without an effect is still descended through, so effects deeper down are reached.
template <class F>
void ForEachEffect(ParticleEffect& root, bool withChildren, F&& f) {
    f(root);
    if (!withChildren) return;
    // Depth-first over the hierarchy below root; GetComponent does not allocate.
    struct Walk {
        static void Down(const Transform& t, F& fn) {
            for (const Transform* child : t.children()) {
                if (auto* e = child->gameObject().GetComponent<ParticleEffect>()) fn(*e);
                Down(*child, fn);
            }
        }
    };
    Walk::Down(root.transform(), f);
}
}  // namespace

ParticleEffect::ParticleEffect() : rng_(Mix(Random::CurrentSeed() ^ Mix(++RenderRegistry::Get().particleEffectsMade))) {
    RenderRegistry::Add(RenderRegistry::Get().particles, this);
}

ParticleEffect::~ParticleEffect() { RenderRegistry::Remove(RenderRegistry::Get().particles, this); }

void ParticleEffect::Reserve() {
    int cap = std::clamp(maxParticles, 0, 100000);
    if (static_cast<int>(particles_.size()) != cap) {
        particles_.resize(static_cast<std::size_t>(cap));
        // A smaller cap drops the live particles past it; a larger one keeps them all.
        count_ = std::min(count_, cap);
    }
}

void ParticleEffect::Awake() {
    Reserve();
    if (playOnAwake) Play(false);
}

float ParticleEffect::NextUnit() {
    rng_ = Mix(rng_);
    // The top 24 bits over 2^24: a float holds each such value exactly, so the result cannot round
    // up to 1.
    return static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
}

void ParticleEffect::Play(bool withChildren) {
    ForEachEffect(*this, withChildren, [](ParticleEffect& e) {
        e.Reserve();
        e.playing_ = true;
        e.time_ = 0;
        e.emitCarry_ = 0;
        // The burst leaves at the next step, from where the effect is then:
        // callers move an effect right after playing it (the nuke's blast).
        e.burstPending_ = true;
        e.ResumeUpdate();
    });
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
    ForEachEffect(*this, withChildren, [clear](ParticleEffect& e) {
        e.playing_ = false;
        e.burstPending_ = false;
        if (clear) e.count_ = 0;
    });
}

void ParticleEffect::Clear(bool withChildren) {
    ForEachEffect(*this, withChildren, [](ParticleEffect& e) { e.count_ = 0; });
}

void ParticleEffect::Emit(int n) {
    if (n <= 0) return;
    Reserve();
    ResumeUpdate();  // its particles fly from the next step
    Vec3 origin = transform().position();
    Quat rot = transform().rotation();
    float cone = Clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad;
    float cosMin = std::cos(cone);
    // A full pool drops the excess: with 64 slots and 60 live, Emit(16) adds 4.
    int room = static_cast<int>(particles_.size()) - count_;
    for (int i = 0; i < std::min(n, room); ++i) {
        // Drawing the cosine evenly spreads directions evenly over the cap instead of crowding
        // them at the axis. A cone of 180 gives cosMin -1, the whole sphere; a cone of 0 gives
        // cosT 1, straight along the object's up.
        float cosT = 1.0f - NextUnit() * (1.0f - cosMin);
        float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        float phi = NextUnit() * 2.0f * kPi;
        Vec3 dir = rot * Vec3{sinT * std::cos(phi), cosT, sinT * std::sin(phi)};
        Particle& p = particles_[static_cast<std::size_t>(count_++)];
        p.position = origin + dir * shapeRadius;
        p.velocity = dir * (startSpeed * (0.6f + 0.4f * NextUnit()));
        p.age = 0;
        p.lifetime = std::max(0.01f, startLifetime * (0.7f + 0.3f * NextUnit()));
        p.size = startSize;
        p.color = startColor;
    }
}

int ParticleEffect::AdvanceCycle(float dt) {
    int release = 0;
    if (burstPending_) {
        burstPending_ = false;
        release += std::max(0, burstCount);
    }
    if (playing_) {
        time_ += dt;
        if (rateOverTime > 0) {
            emitCarry_ += rateOverTime * dt;
            // Whole particles leave and the fraction waits: 24 a second over 0.0625 s is 1.5, so 1
            // goes now and 2 the next step.
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            release += std::max(0, n);
        }
        if (time_ >= duration) {
            if (loop && duration > 0) {
                // The overshoot is kept so cycles do not drift. A step spanning several cycles
                // still releases one burst: duration 1 and time 2.5 give time 0.5.
                time_ = std::fmod(time_, duration);
                release += std::max(0, burstCount);
            } else {
                playing_ = false;
            }
        }
    }
    return release;
}

void ParticleEffect::Simulate(float dt) {
    // Written this way round so that a NaN step is turned away too.
    if (!(dt > 0)) return;
    // One Emit for the frame's burst, flow and next cycle's burst: the same
    // particles, in the same order, as one call each.
    Emit(AdvanceCycle(dt));
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap and i stays put, so the moved one gets its own
            // step in this pass.
            p = particles_[static_cast<std::size_t>(--count_)];
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        float u = p.age / p.lifetime;
        p.size = startSize * (1.0f + (endSizeFactor - 1.0f) * u);
        p.color = Color::Lerp(startColor, endColor, u);
        ++i;
    }
}

void ParticleEffect::Update() {
    if (!playing_ && !burstPending_ && count_ == 0) {
        PauseUpdate();  // idle, a step would change nothing: back on Play or Emit
        return;
    }
    const float dt = Time::deltaTime();
    if (!RenderRegistry::Get().unseen) {
        Simulate(dt);
        return;
    }
    // Nobody looks: only the cycle's clock runs, so IsPlaying stays true.
    if (!(dt > 0)) return;
    AdvanceCycle(dt);
    // Drops particles left from before the engine was marked unseen, so a finished effect can go
    // idle.
    count_ = 0;
}

}  // namespace eng
