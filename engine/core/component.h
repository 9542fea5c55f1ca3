#pragma once
// Components: the behaviour attached to scene objects.
//
// Lifecycle, in order: Awake (at creation, or at first activation when the
// object starts inactive), OnEnable (each time it becomes enabled and active
// in the hierarchy), Start (once, before its first Update), Update (each
// frame while enabled and active), LateUpdate (after every Update of the
// frame), OnDisable, OnDestroy (at the end of the frame it was destroyed in).
// Disabling a component stops its Update; enabling resumes it. Apart from
// these, OnTransformParentChanged comes right after the object's parent
// changed (also while the object is inactive or not yet awake), for what a
// component derives from its parents.
//
// An exception escaping any of these calls does not escape the frame: it is
// logged as an error with the component's type and its object's name, and the
// component is disabled for good (OnDisable, when it had OnEnable, so it can
// let go of what it holds; OnDestroy still comes with its object; no further
// Start, Update, LateUpdate or OnEnable).
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/function.h"
#include "engine/core/object.h"
#include "engine/core/routine_id.h"

namespace eng {

class GameObject;
class Transform;
struct TypeInfo;

enum class Lifecycle : std::uint8_t {
    Awake,
    OnEnable,
    Start,
    Update,
    LateUpdate,
    OnDisable,
    OnDestroy,
    OnTransformParentChanged,
};
const char* LifecycleName(Lifecycle step);

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    // Turning on a component that failed (see above) logs a warning and does nothing.
    void SetEnabled(bool on);
    // True once a lifecycle call of this component threw.
    bool faulted() const { return faulted_; }
    // Enabled and its object active in the hierarchy (and not destroyed).
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // The reflected type of this component (registered at AddComponent).
    const TypeInfo* Type() const { return type_; }

    // Delayed calls on the scaled game clock, in seconds; due at the first
    // frame whose clock has reached them (step 7 of a frame). By name: a
    // method declared in this component's reflected type (see reflection.h);
    // an unknown name logs an error and schedules nothing. repeatSeconds < 0:
    // once. They stop with the component (CancelInvoke, or its destruction).
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void Invoke(float delaySeconds, InplaceFunction<void()> call);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Timed routines (engine/core/routine.h) owned by this component: they stop when it is destroyed
    // or its object is deactivated (as with StopAllRoutines).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    // A component with nothing to do for a while (an effect that is not
    // playing) may leave the Update walk and come back to it: it keeps its
    // place in the order, and one resumed during a walk is still called in
    // that walk when its place lies ahead. Being enabled again resumes it too.
    void PauseUpdate();
    void ResumeUpdate();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTransformParentChanged() {}

private:
    friend class GameObject;
    friend class Engine;
    friend struct EngineState;
    friend class UpdateList;
    void RequestDestroy() override;
    // Whether T may override Update or LateUpdate. An override this class
    // cannot see (a protected or private one) counts as one; a type that
    // certainly keeps the empty step stays off that step's list.
    template <class T>
    static constexpr bool MayUpdate() {
        if constexpr (requires { &T::Update; }) return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        else return true;
    }
    template <class T>
    static constexpr bool MayLateUpdate() {
        if constexpr (requires { &T::LateUpdate; })
            return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        else return true;
    }
    // Runs one lifecycle step under the error policy above; false when it threw.
    bool Call(Lifecycle step);
    void Fault(Lifecycle step);

    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint64_t order_ = 0;                   // when it was added, engine-wide: the order of Update and LateUpdate
    std::int32_t listSlot_[2] = {-1, -1};       // places in the Update and LateUpdate lists (update_list.h)
    std::int32_t startSlot_ = -1;               // place in the start queue while queued
    bool updates_ = true, lateUpdates_ = true;  // may override Update, LateUpdate
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;     // in the engine's start queue
    bool enableNotified_ = false;  // OnEnable sent and OnDisable not yet
    bool destroyQueued_ = false;
    bool faulted_ = false;
};

inline bool Component::Call(Lifecycle step) {
    try {
        switch (step) {
            case Lifecycle::Awake: Awake(); break;
            case Lifecycle::OnEnable: OnEnable(); break;
            case Lifecycle::Start: Start(); break;
            case Lifecycle::Update: Update(); break;
            case Lifecycle::LateUpdate: LateUpdate(); break;
            case Lifecycle::OnDisable: OnDisable(); break;
            case Lifecycle::OnDestroy: OnDestroy(); break;
            case Lifecycle::OnTransformParentChanged: OnTransformParentChanged(); break;
        }
        return true;
    } catch (...) {
        Fault(step);
        return false;
    }
}

}  // namespace eng
