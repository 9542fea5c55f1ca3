/*
 * Runs timed interpolations kept in one vector of entries. The manager's start methods add an
 * entry and return a Tween with the manager and the entry's id, and the builder's setters find the
 * entry by that id. Advance takes the scaled and unscaled time steps, uses up delays, moves
 * elapsed time on and shapes progress with EaseValue; Apply then writes to the target and calls
 * the update callbacks. Cancelling only marks an entry done, and Advance erases marked entries
 * after its walk.
 */
#include "engine/core/tween.h"

#include "engine/core/scene_json.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <tweeny/easing.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace eng {

namespace {

// Runs a curve from 0 to 1, so that its result is the progress Apply uses between from and to.
template <class Easing>
float Run(const Easing& easing, float t) {
    return easing.template run<float>(t, 0.0f, 1.0f);
}

}  // namespace

namespace {

// Serves both directions, name to value and back. A new Ease needs a row here and a case in
// EaseValue; without them it is named "Linear" and runs as a straight line.
constexpr std::pair<std::string_view, Ease> kEaseNames[] = {
    {"Linear", Ease::Linear},           {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},   {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},       {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
    {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
};

}  // namespace

// The match is exact and case-sensitive, and out keeps its value when no name fits.
bool EaseByName(std::string_view name, Ease& out) {
    for (const auto& [n, e] : kEaseNames)
        if (n == name) {
            out = e;
            return true;
        }
    return false;
}

const char* EaseName(Ease ease) {
    // data() works as a C string here because the views in the table cover whole literals, which
    // end in a null character.
    for (const auto& [n, e] : kEaseNames)
        if (e == ease) return n.data();
    return "Linear";
}

bool SceneValue<Ease>::Read(const SceneJson& in, Ease& out, std::string& problem) {
    const nlohmann::json& j = in.value;
    // The kind is tested first because get<std::string> throws on a value that is not a string.
    if (j.is_string() && EaseByName(j.get<std::string>(), out)) return true;
    problem = "must be the name of an easing (Linear, OutCubic, InOutBack, ...)";
    return false;
}

// The negated comparison at the start also sends NaN to 0. Between the ends the result may leave
// the range 0 to 1, as the back and elastic curves overshoot, and Apply does not clamp it.
float EaseValue(Ease ease, float t) {
    // The curves are tweeny's; the ends are pinned so that every tween lands
    // exactly on its from and to values (tweeny's exponential stops short).
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear: return Run(E::linear, t);
        case Ease::InSine: return Run(E::sinusoidalIn, t);
        case Ease::OutSine: return Run(E::sinusoidalOut, t);
        case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
        case Ease::InQuad: return Run(E::quadraticIn, t);
        case Ease::OutQuad: return Run(E::quadraticOut, t);
        case Ease::InOutQuad: return Run(E::quadraticInOut, t);
        case Ease::InCubic: return Run(E::cubicIn, t);
        case Ease::OutCubic: return Run(E::cubicOut, t);
        case Ease::InOutCubic: return Run(E::cubicInOut, t);
        case Ease::InQuart: return Run(E::quarticIn, t);
        case Ease::OutQuart: return Run(E::quarticOut, t);
        case Ease::InOutQuart: return Run(E::quarticInOut, t);
        case Ease::InQuint: return Run(E::quinticIn, t);
        case Ease::OutQuint: return Run(E::quinticOut, t);
        case Ease::InOutQuint: return Run(E::quinticInOut, t);
        case Ease::InExpo: return Run(E::exponentialIn, t);
        case Ease::OutExpo: return Run(E::exponentialOut, t);
        case Ease::InOutExpo: return Run(E::exponentialInOut, t);
        case Ease::InCirc: return Run(E::circularIn, t);
        case Ease::OutCirc: return Run(E::circularOut, t);
        case Ease::InOutCirc: return Run(E::circularInOut, t);
        case Ease::InBack: return Run(E::backIn, t);
        case Ease::OutBack: return Run(E::backOut, t);
        case Ease::InOutBack: return Run(E::backInOut, t);
        case Ease::InElastic: return Run(E::elasticIn, t);
        case Ease::OutElastic: return Run(E::elasticOut, t);
        case Ease::InOutElastic: return Run(E::elasticInOut, t);
        case Ease::InBounce: return Run(E::bounceIn, t);
        case Ease::OutBounce: return Run(E::bounceOut, t);
        case Ease::InOutBounce: return Run(E::bounceInOut, t);
    }
    return t;
}

namespace {

// Move to Rotate must stay adjacent: Advance tests them as a range to find the tweens that read
// their start from a transform.
enum class TweenKind : std::uint8_t { Value, Move, MoveLocal, Scale, Rotate, Custom, Delay };

struct TweenEntry {
    TweenId id = 0;
    TweenKind kind = TweenKind::Value;
    Ref<Object> target;
    // Tells a tween started without a target from one whose target is gone, since target reads
    // null in both cases.
    bool hasTarget = false;
    bool started = false;  // "from" of transform tweens is read when the delay ends
    bool done = false;
    bool ignoreTimeScale = false;
    Ease ease = Ease::OutQuad;
    float duration = 0;
    float delay = 0;
    // Time within the current leg, not since the start: each turn of a ping-pong takes one
    // duration off.
    float elapsed = 0;
    int cycles = 0;  // ping-pong cycles left; < 0 for ever; 0: one way only
    bool pingPong = false;
    bool backwards = false;
    TweenValue from, to;
    TweenApplier apply = nullptr;
    InplaceFunction<void(float)> onFloat;
    InplaceFunction<void(Vec3)> onVec3;
    InplaceFunction<void(Color)> onColor;
    InplaceFunction<void()> onComplete;
};

// The fourth channel is 0 at both ends, so it stays 0 throughout.
TweenValue FromVec3(Vec3 v) { return TweenValue{{v.x, v.y, v.z, 0}}; }
Vec3 ToVec3(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2]}; }
TweenValue FromColor(Color c) { return TweenValue{{c.r, c.g, c.b, c.a}}; }
Color ToColor(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }

}  // namespace

struct TweenManager::Impl {
    std::vector<TweenEntry> entries;
    TweenId nextId = 1;

    TweenEntry* Find(TweenId id) {
        // Newest first, which finds a tween still being configured at once. The pointer holds only
        // until entries grows.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->id == id && !it->done) return &*it;
        return nullptr;
    }

    // The reference is good until the next Add, which may move the storage.
    TweenEntry& Add(TweenKind kind, Object* target, float duration) {
        if (entries.size() == entries.capacity())
            Log::Warning("Tween storage full: growing it (raise EngineConfig::reservedTweens)");
        TweenEntry& e = entries.emplace_back();
        e.id = nextId++;
        // Id 0 stands for no tween, as Replacing tests it, so a counter that wraps skips it.
        if (nextId == 0) nextId = 1;
        e.kind = kind;
        e.target = Ref<Object>(target);
        e.hasTarget = target != nullptr;
        e.duration = std::max(0.0f, duration);
        return e;
    }
};

// --- Tween builder ---

namespace {
// The running tween a builder configures; null once it has ended.
TweenEntry* Live(TweenManager* manager, TweenId id) { return manager ? manager->impl().Find(id) : nullptr; }
}  // namespace

// Like the other setters, this looks the entry up anew because its address can change. Once the
// tween has ended the call does nothing, and chaining still works.
Tween& Tween::SetEase(Ease ease) {
    if (auto* e = Live(manager_, id_)) e->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto* e = Live(manager_, id_)) e->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (auto* e = Live(manager_, id_)) e->ignoreTimeScale = ignore;
    return *this;
}
// Advance takes one off a positive count each time a leg ends back at from, so 1 is a single trip
// there and back. Zero turns looping off.
Tween& Tween::SetLoopPingPong(int cycles) {
    if (auto* e = Live(manager_, id_)) {
        e->pingPong = cycles != 0;
        e->cycles = cycles;
    }
    return *this;
}
// Receives the first channel only: x on a Vec3 tween, r on a Color tween.
Tween& Tween::SetOnUpdate(InplaceFunction<void(float)> onValue) {
    if (auto* e = Live(manager_, id_)) e->onFloat = std::move(onValue);
    return *this;
}
Tween& Tween::SetOnUpdateVec3(InplaceFunction<void(Vec3)> onValue) {
    if (auto* e = Live(manager_, id_)) e->onVec3 = std::move(onValue);
    return *this;
}
Tween& Tween::SetOnUpdateColor(InplaceFunction<void(Color)> onValue) {
    if (auto* e = Live(manager_, id_)) e->onColor = std::move(onValue);
    return *this;
}
Tween& Tween::SetOnComplete(InplaceFunction<void()> onComplete) {
    if (auto* e = Live(manager_, id_)) e->onComplete = std::move(onComplete);
    return *this;
}

// Lets a caller keep one id per effect: the former tween is cancelled and running then holds this
// one. The inequality test keeps a second call with the same variable from cancelling this tween.
Tween& Tween::Replacing(TweenId& running) {
    if (running && running != id_) (manager_ ? *manager_ : Tweens::Manager()).Cancel(running);
    running = id_;
    return *this;
}

// --- Manager ---

TweenManager::TweenManager(std::size_t reserved) : impl_(new Impl) { impl_->entries.reserve(reserved); }
TweenManager::~TweenManager() { delete impl_; }

// With a null target the tween is bound to no object; otherwise it ends when its object is
// destroyed.
Tween TweenManager::Value(Object* target, float from, float to, float duration) {
    TweenEntry& e = impl_->Add(TweenKind::Value, target, duration);
    e.from.v[0] = from;
    e.to.v[0] = to;
    return {this, e.id};
}

Tween TweenManager::Value(Object* target, Vec3 from, Vec3 to, float duration) {
    TweenEntry& e = impl_->Add(TweenKind::Value, target, duration);
    e.from = FromVec3(from);
    e.to = FromVec3(to);
    return {this, e.id};
}

Tween TweenManager::Value(Object* target, Color from, Color to, float duration) {
    TweenEntry& e = impl_->Add(TweenKind::Value, target, duration);
    e.from = FromColor(from);
    e.to = FromColor(to);
    return {this, e.id};
}

namespace {
// No start value is taken here, so a tween delayed behind another begins where that one left the
// transform. A missing transform adds no entry, since Apply writes through the target.
Tween TransformTween(TweenManager* m, TweenManager::Impl& impl, TweenKind kind, Transform* t, Vec3 to, float duration) {
    if (!t) {
        Log::Error("Tween on a missing transform ignored");
        return {};
    }
    TweenEntry& e = impl.Add(kind, t, duration);
    e.to = FromVec3(to);
    return {m, e.id};
}
}  // namespace

Tween TweenManager::Move(Transform* t, Vec3 to, float d) {
    return TransformTween(this, *impl_, TweenKind::Move, t, to, d);
}
Tween TweenManager::MoveLocal(Transform* t, Vec3 to, float d) {
    return TransformTween(this, *impl_, TweenKind::MoveLocal, t, to, d);
}
Tween TweenManager::Scale(Transform* t, Vec3 to, float d) {
    return TransformTween(this, *impl_, TweenKind::Scale, t, to, d);
}
// The angles are local Euler angles blended one by one: from a read 10 to 350, Linear passes 180
// halfway.
Tween TweenManager::Rotate(Transform* t, Vec3 to, float d) {
    return TransformTween(this, *impl_, TweenKind::Rotate, t, to, d);
}

Tween TweenManager::Custom(Object* target, const TweenValue& from, const TweenValue& to, float duration,
                           TweenApplier apply) {
    TweenEntry& e = impl_->Add(TweenKind::Custom, target, duration);
    e.from = from;
    e.to = to;
    e.apply = apply;
    return {this, e.id};
}

// The call sits in onComplete, so a later SetOnComplete replaces it, and Cancel with callComplete
// runs it early.
Tween TweenManager::DelayedCall(Object* target, float delay, InplaceFunction<void()> call) {
    TweenEntry& e = impl_->Add(TweenKind::Delay, target, 0);
    e.delay = std::max(0.0f, delay);
    e.onComplete = std::move(call);
    return {this, e.id};
}

void TweenManager::Cancel(TweenId id, bool callComplete) {
    TweenEntry* e = impl_->Find(id);
    if (!e) return;
    // Marked before the callback runs, so cancelling the same id from inside it finds nothing and
    // cannot repeat the call.
    e->done = true;
    if (callComplete && e->onComplete) {
        auto done = std::move(e->onComplete);  // the callback may start tweens and move storage
        done();
    }
}

// Ends the tweens without calling onComplete. Null is turned away first, because entries whose
// object was destroyed read as null too and would match.
void TweenManager::Cancel(const Object* target) {
    if (!target) return;
    for (TweenEntry& e : impl_->entries)
        if (e.hasTarget && e.target.get() == target) e.done = true;
}

// Marks and does not erase, since a callback may call this while Advance is walking the vector by
// index.
void TweenManager::CancelAll() {
    for (TweenEntry& e : impl_->entries) e.done = true;
}

bool TweenManager::IsTweening(TweenId id) const { return impl_->Find(id) != nullptr; }

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const TweenEntry& e : impl_->entries)
        if (!e.done && e.hasTarget && e.target.get() == target) return true;
    return false;
}

// Marked entries stay in the vector until Advance sweeps them, so its size could count too many.
std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(impl_->entries.begin(), impl_->entries.end(), [](const TweenEntry& e) { return !e.done; }));
}

namespace {

// Must mirror WriteTransform: Move works in world space, the other three on local values.
Vec3 ReadTransform(TweenKind kind, const Transform& t) {
    switch (kind) {
        case TweenKind::Move: return t.position();
        case TweenKind::MoveLocal: return t.localPosition();
        case TweenKind::Scale: return t.localScale();
        case TweenKind::Rotate: return t.localRotation().EulerAngles();
        default: return {};
    }
}

void WriteTransform(TweenKind kind, Transform& t, Vec3 v) {
    switch (kind) {
        case TweenKind::Move: t.SetPosition(v); break;
        case TweenKind::MoveLocal: t.SetLocalPosition(v); break;
        case TweenKind::Scale: t.SetLocalScale(v); break;
        case TweenKind::Rotate: t.SetLocalRotation(Quat::Euler(v)); break;
        default: break;
    }
}

// Writes the value at eased progress p; returns false when the target is gone.
bool Apply(TweenEntry& e, float p) {
    Object* target = e.target.get();
    if (e.hasTarget && !target) return false;
    TweenValue v;
    // From 10 to 20, p = 0.25 gives 12.5 and an overshooting p = 1.1 gives 21.
    for (int i = 0; i < 4; ++i) v.v[i] = e.from.v[i] + (e.to.v[i] - e.from.v[i]) * p;
    switch (e.kind) {
        case TweenKind::Move:
        case TweenKind::MoveLocal:
        case TweenKind::Scale:
        case TweenKind::Rotate: WriteTransform(e.kind, *static_cast<Transform*>(target), ToVec3(v)); break;
        case TweenKind::Custom:
            // The object passed is null when the tween was started without a target.
            if (e.apply) e.apply(target, v);
            break;
        default: break;
    }
    // Copies: a callback may start tweens, which can move the entry.
    if (e.onFloat) {
        auto f = e.onFloat;
        f(v.v[0]);
    }
    if (e.onVec3) {
        auto f = e.onVec3;
        f(ToVec3(v));
    }
    if (e.onColor) {
        auto f = e.onColor;
        f(ToColor(v));
    }
    return true;
}

}  // namespace

void TweenManager::Advance(float scaledDelta, float unscaledDelta) {
    auto& entries = impl_->entries;
    const std::size_t count = entries.size();  // tweens started now first run next frame
    bool anyDone = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].done) {
            anyDone = true;
            continue;
        }
        if (entries[i].hasTarget && !entries[i].target) {
            entries[i].done = true;  // target destroyed: end quietly
            anyDone = true;
            continue;
        }
        float dt = entries[i].ignoreTimeScale ? unscaledDelta : scaledDelta;
        if (entries[i].delay > 0) {
            // What the delay does not use carries into the tween: delay 0.1 and a step of 0.25
            // leave 0.15 to run.
            entries[i].delay -= dt;
            if (entries[i].delay > 0) continue;
            dt = -entries[i].delay;
            entries[i].delay = 0;
        }
        TweenEntry& e = entries[i];
        if (!e.started) {
            e.started = true;
            if (e.kind >= TweenKind::Move && e.kind <= TweenKind::Rotate)
                e.from = FromVec3(ReadTransform(e.kind, *static_cast<Transform*>(e.target.get())));
        }
        bool finished = false;
        if (e.kind == TweenKind::Delay) {
            // The delay is over once this point is reached, and there is no value to write.
            finished = true;
        } else {
            e.elapsed += dt;
            // A zero duration cannot be divided by and counts as full progress, so the first step
            // writes the end value.
            float t = e.duration > 0 ? e.elapsed / e.duration : 1.0f;
            // One long step can span several legs: with cycles to spare, duration 1 and elapsed
            // 2.3 turn twice and leave 0.3 on a forward leg.
            while (t >= 1 && e.pingPong && e.duration > 0) {
                // One leg done: turn round; a full cycle is there and back.
                e.elapsed -= e.duration;
                // Only the end of a backward leg uses up a cycle, and a negative count is never
                // touched. After the last one t is still at least 1, so the test below finishes
                // the tween; backwards stays set, which makes it land on from.
                if (e.backwards && e.cycles > 0 && --e.cycles == 0) {
                    e.elapsed = e.duration;
                    e.pingPong = false;
                    break;
                }
                e.backwards = !e.backwards;
                t = e.elapsed / e.duration;
            }
            if (!e.pingPong && t >= 1) {
                t = 1;
                finished = true;
            }
            float p = EaseValue(e.ease, t);
            // The way back replays the same curve in reverse: t = 0.2 gives the forward value for
            // 0.8, so the turn has no jump.
            if (e.backwards) p = EaseValue(e.ease, 1 - t);
            // Indexed afresh from here on, because callbacks run by Apply may add tweens and move
            // the storage e refers to.
            if (!Apply(entries[i], p)) {
                entries[i].done = true;
                anyDone = true;
                continue;
            }
        }
        if (finished) {
            // Set before the callback, so that the tween already reads as ended inside it.
            entries[i].done = true;
            anyDone = true;
            if (entries[i].onComplete) {
                // Moved out first, because the callback may grow entries while it runs.
                auto done = std::move(entries[i].onComplete);
                done();
            }
        }
    }
    // Erasing waits until the walk is over so that the indices hold; remove_if keeps the rest in
    // order, and so the order in which they run.
    if (anyDone)
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](const TweenEntry& e) { return e.done; }),
                      entries.end());
}

namespace Tweens {
TweenManager& Manager() { return Engine::Current().tweens(); }
}  // namespace Tweens

}  // namespace eng
