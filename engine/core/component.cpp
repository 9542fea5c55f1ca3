/*
 * Switches components on and off, contains exceptions from their lifecycle calls, and schedules
 * their delayed calls and routines. Pending work sits in the current engine's EngineState, not on
 * the component: methods here append entries or set flags, and the engine's frame step later runs
 * the entries and erases the finished ones. A lifecycle call goes through Call, which hands an
 * escaping exception to Fault. Except for StopAllRoutines, which checks first, the scheduling
 * methods need a current engine.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/engine_state.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace eng {

Transform& Component::transform() const { return gameObject_->transform(); }

const char* LifecycleName(Lifecycle step) {
    switch (step) {
        case Lifecycle::Awake: return "Awake";
        case Lifecycle::OnEnable: return "OnEnable";
        case Lifecycle::Start: return "Start";
        case Lifecycle::Update: return "Update";
        case Lifecycle::LateUpdate: return "LateUpdate";
        case Lifecycle::OnDisable: return "OnDisable";
        case Lifecycle::OnDestroy: return "OnDestroy";
        case Lifecycle::OnTransformParentChanged: return "OnTransformParentChanged";
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return "?";
}

// Runs inside Call's catch block, so the exception is still the current one when it is logged. If
// the OnDisable sent below throws too, Fault is entered once more with that step and sends nothing
// further, so the recursion ends there.
void Component::Fault(Lifecycle step) {
    const std::string type = type_ ? type_->fullName : std::string("component");
    Log::CurrentException(LogType::Error, std::string(LifecycleName(step)) + " of " + type + " on '" +
                                              gameObject_->name() + "' failed and the component is disabled");
    // Both flags are set before OnDisable goes out, so a SetEnabled(true) made inside it is
    // refused.
    faulted_ = true;
    enabled_ = false;
    // Let it release what it holds, unless the release is what failed.
    if (enableNotified_ && step != Lifecycle::OnDisable && step != Lifecycle::OnDestroy) {
        Engine::Current().state().MarkDisabled(this);
        Call(Lifecycle::OnDisable);
    }
}

void Component::PauseUpdate() {
    // Slot -1 means the component is not on the Update list, so pausing twice does nothing.
    if (listSlot_[0] != -1) Engine::Current().state().updates.Remove(this);
}

void Component::ResumeUpdate() {
    if (enableNotified_ && updates_) Engine::Current().state().updates.Add(this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && IsAlive() && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    if (on && faulted_) {
        Log::Warning((type_ ? type_->fullName : std::string("A component")) + " on '" + gameObject_->name() +
                     "' failed earlier and stays disabled");
        return;
    }
    enabled_ = on;
    // While the object is inactive, or before Awake, only the flag changes and no callback is
    // sent.
    if (!IsAlive() || !gameObject_->activeInHierarchy() || !awoken_) return;
    EngineState& s = Engine::Current().state();
    if (on && !enableNotified_) {
        s.MarkEnabled(this);
        // Start is queued only when OnEnable did not throw; a component that failed there never
        // reaches it.
        if (Call(Lifecycle::OnEnable)) s.QueueStart(this);
    } else if (!on && enableNotified_) {
        s.MarkDisabled(this);
        Call(Lifecycle::OnDisable);
    }
}

void Component::RequestDestroy() {
    if (destroyQueued_) return;
    if (dynamic_cast<Transform*>(this)) {
        Log::Error("A Transform cannot be destroyed on its own: destroy its GameObject (" + gameObject_->name() + ")");
        return;
    }
    destroyQueued_ = true;
    // Dead from here on, so this frame's remaining Update and LateUpdate checks skip it, while its
    // memory stays until the destroy queue is processed.
    MarkDead();
    Engine::Current().state().destroyComponents.push_back(this);
}

// The -1 marks a single call: RunInvokes reschedules entries whose repeat is 0 or more, so a
// repeat of 0 means again next frame, not once.
void Component::Invoke(std::string_view method, float delaySeconds) { InvokeRepeating(method, delaySeconds, -1.0f); }

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    const MethodInfo* m = type_ ? type_->FindMethod(method) : nullptr;
    if (!m) {
        Log::Error("Invoke: " + (type_ ? type_->name : std::string("component")) + " has no method " +
                   std::string(method));
        return;
    }
    EngineState& s = Engine::Current().state();
    InvokeEntry e;
    e.owner = this;
    // The entry keeps this pointer until it is erased, so the type's method data must stay in
    // place meanwhile.
    e.method = m;
    // At clock 10 with delay 2 and repeat 0.5 the call is due at 12, then 12.5, then 13. Later
    // times add to the previous due time, not to the clock, so late frames cause no drift.
    e.due = s.time + delaySeconds;
    e.repeat = repeatSeconds;
    s.invokes.push_back(std::move(e));
}

// A callable has no method name, so CancelInvoke by name and IsInvoking pass it over; CancelInvoke
// without a name does reach it.
void Component::Invoke(float delaySeconds, InplaceFunction<void()> call) {
    EngineState& s = Engine::Current().state();
    InvokeEntry e;
    e.owner = this;
    e.call = std::move(call);
    e.due = s.time + delaySeconds;
    s.invokes.push_back(std::move(e));
}

void Component::CancelInvoke() {
    // Entries are flagged, not erased, because this may be called from a method that RunInvokes is
    // running while it walks the same vector by index.
    for (InvokeEntry& e : Engine::Current().state().invokes)
        if (e.owner.get() == this) e.cancelled = true;
}

void Component::CancelInvoke(std::string_view method) {
    for (InvokeEntry& e : Engine::Current().state().invokes)
        if (e.owner.get() == this && e.method && e.method->name == method) e.cancelled = true;
}

// A single call is flagged as cancelled just before it runs, so inside its own method this is
// false; for a repeating call it is true there.
bool Component::IsInvoking(std::string_view method) const {
    for (const InvokeEntry& e : Engine::Current().state().invokes)
        if (!e.cancelled && e.owner.get() == this && e.method && e.method->name == method) return true;
    return false;
}

// Returns 0 when nothing is left running: the routine was empty, was refused, or ended during its
// first step.
RoutineId Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return 0;
    EngineState& s = Engine::Current().state();
    if (!IsAlive() || !gameObject_->activeInHierarchy()) {
        Log::Warning("A routine cannot start on an inactive object (" + gameObject_->name() + ")");
        return 0;
    }
    RoutineEntry e;
    e.owner = this;
    // From here the entry owns the coroutine, and whoever finishes it must destroy the handle.
    e.handle = routine.Release();
    e.id = s.nextRoutine++;
    // Listed before it first runs, so the routine can be stopped from within its own first step.
    s.routines.push_back(e);
    // The first step runs now, up to its first wait.
    std::size_t index = s.routines.size() - 1;
    Routine::Handle h = e.handle;
    s.routines[index].running = true;
    h.resume();
    // Looked up again by id, since the first step may have started other routines and moved the
    // vector's storage.
    for (RoutineEntry& r : s.routines)
        if (r.id == e.id) {
            r.running = false;
            if (h.done() || r.stopped) {
                h.destroy();
                // The emptied entry stays in place; RunRoutines erases entries without a handle.
                r.handle = {};
                return 0;
            }
        }
    return e.id;
}

void Component::StopRoutine(RoutineId id) {
    // Only a flag, because the routine may be stopping itself and a coroutine must not be
    // destroyed while it runs. The code that resumed it, or the next RunRoutines, destroys it.
    for (RoutineEntry& r : Engine::Current().state().routines)
        if (r.id == id && r.owner.get() == this) r.stopped = true;
}

void Component::StopAllRoutines() {
    if (!Engine::HasCurrent()) return;
    // Routines whose owner no longer resolves are stopped as well, whichever component started
    // them; RunRoutines would end those on its next pass anyway.
    for (RoutineEntry& r : Engine::Current().state().routines)
        if (r.owner.get() == this || (!r.owner && !r.stopped)) r.stopped = true;
}

}  // namespace eng
