#pragma once
// Tweens: values, positions, scales, rotations (and, through Custom, UI
// alpha, anchored positions and sizes) animated over time with an easing.
//
// Tweens run on scaled game time unless told otherwise, are identified by a
// unique id (never 0), can be cancelled by id, by target or all at once, and
// end quietly when their target object is destroyed. Storage is reserved up
// front (EngineConfig::reservedTweens): starting and running tweens in a
// steady state allocates nothing.
//
//     eng::Tweens::Scale(&transform(), Vec3::One(), 0.25f)
//         .SetEase(eng::Ease::InSine)
//         .SetOnComplete([this] { OnGrown(); });
#include <cstdint>
#include <string_view>

#include "engine/core/function.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_value.h"

namespace eng {

class Transform;

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for t in [0, 1] (0 -> 0, 1 -> 1; back and elastic overshoot).
float EaseValue(Ease ease, float t);
// An easing by its name as written in data ("OutCubic"); false for no such name.
bool EaseByName(std::string_view name, Ease& out);
const char* EaseName(Ease ease);

// Tuning data names an easing by its name.
template <>
struct SceneValue<Ease> {
    static bool Read(const SceneJson& in, Ease& out, std::string& problem);
};

using TweenId = std::uint32_t;

// Up to four floats animated together; Apply writes them to the target.
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};
using TweenApplier = void (*)(Object* target, const TweenValue& value);

class TweenManager;

// A started tween, configured by chained calls (valid until it ends).
class Tween {
public:
    Tween() = default;
    Tween(TweenManager* m, TweenId id) : manager_(m), id_(id) {}
    TweenId id() const { return id_; }

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // Ping-pong: there and back counts as one cycle; cycles < 0 loops for ever.
    Tween& SetLoopPingPong(int cycles);
    Tween& SetOnUpdate(InplaceFunction<void(float)> onValue);  // first component
    Tween& SetOnUpdateVec3(InplaceFunction<void(Vec3)> onValue);
    Tween& SetOnUpdateColor(InplaceFunction<void(Color)> onValue);
    Tween& SetOnComplete(InplaceFunction<void()> onComplete);
    // Keeps one tween per slot: cancels the tween running names (if it still
    // runs) and stores this one's id there, so a motion that is asked for
    // again turns around from where it is instead of fighting the old one.
    Tween& Replacing(TweenId& running);

private:
    TweenManager* manager_ = nullptr;
    TweenId id_ = 0;
};

class TweenManager {
public:
    explicit TweenManager(std::size_t reserved);
    ~TweenManager();

    // target may be null (the tween then lives until it ends or is cancelled).
    Tween Value(Object* target, float from, float to, float duration);
    Tween Value(Object* target, Vec3 from, Vec3 to, float duration);
    Tween Value(Object* target, Color from, Color to, float duration);
    Tween Move(Transform* t, Vec3 to, float duration);  // world position
    Tween MoveLocal(Transform* t, Vec3 to, float duration);
    Tween Scale(Transform* t, Vec3 to, float duration);        // local scale
    Tween Rotate(Transform* t, Vec3 eulerTo, float duration);  // local Euler angles
    Tween Custom(Object* target, const TweenValue& from, const TweenValue& to, float duration, TweenApplier apply);
    // Calls back after delay seconds (a tween with no value).
    Tween DelayedCall(Object* target, float delay, InplaceFunction<void()> call);

    // Ends the tween without its completion callback (unless callComplete).
    void Cancel(TweenId id, bool callComplete = false);
    void Cancel(const Object* target);
    void CancelAll();
    bool IsTweening(TweenId id) const;
    bool IsTweening(const Object* target) const;
    std::size_t ActiveCount() const;

    // Called once per frame by the engine.
    void Advance(float scaledDelta, float unscaledDelta);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    Impl* impl_;
};

// Shorthands for Engine::Current().tweens().
namespace Tweens {
TweenManager& Manager();
inline Tween Value(Object* target, float from, float to, float d) { return Manager().Value(target, from, to, d); }
inline Tween Value(Object* target, Vec3 from, Vec3 to, float d) { return Manager().Value(target, from, to, d); }
inline Tween Value(Object* target, Color from, Color to, float d) { return Manager().Value(target, from, to, d); }
inline Tween Move(Transform* t, Vec3 to, float d) { return Manager().Move(t, to, d); }
inline Tween MoveLocal(Transform* t, Vec3 to, float d) { return Manager().MoveLocal(t, to, d); }
inline Tween Scale(Transform* t, Vec3 to, float d) { return Manager().Scale(t, to, d); }
inline Tween Rotate(Transform* t, Vec3 to, float d) { return Manager().Rotate(t, to, d); }
inline Tween DelayedCall(Object* target, float delay, InplaceFunction<void()> call) {
    return Manager().DelayedCall(target, delay, std::move(call));
}
inline void Cancel(TweenId id, bool callComplete = false) { Manager().Cancel(id, callComplete); }
inline void Cancel(const Object* target) { Manager().Cancel(target); }
inline void CancelAll() { Manager().CancelAll(); }
inline bool IsTweening(TweenId id) { return Manager().IsTweening(id); }
}  // namespace Tweens

}  // namespace eng
