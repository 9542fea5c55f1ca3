#pragma once
// The engine: owns every scene object and everything of its world, runs the
// frame loop and keeps the clocks.
//
// Each thread has its own current engine (Engine::Current()): the one it made
// last, or the one whose Step is running. Two engines on two threads run side
// by side sharing only what never changes once made or is locked: the log
// sink, the registry of reflected types and the shader property ids. An
// engine belongs to the thread that made it.
//
// Other modules keep their per-engine state as subsystems (Subsystem<T>()):
// physics, navigation, input, render and UI each make theirs on first use in
// an engine, install their frame hooks then, and are freed with the engine
// after its objects are destroyed, so components torn down with the scene
// still find them. Game code keeps its per-engine values in EngineLocal (see
// engine_local.h).
//
// One frame (Step), in this order:
//   1. frame hooks of phase Input (the input model reads its source)
//   2. the log stream delivers messages queued from threads that run no engine
//   3. clocks advance (scaled by the time scale)
//   4. frame hooks of phase EarlyUpdate (collider sync, the UI event system,
//      the simulated services)
//   5. Start of every component that is due to start (a component added
//      during a Start starts in the same pass)
//   6. Update of every enabled component on an active object, in the order
//      the components were added (AddComponent, across all objects)
//   7. timed routines and delayed calls that are due resume
//   8. tweens advance
//   9. LateUpdate, then frame hooks of phase LateUpdate (the navigation crowd)
//  10. destroyed objects and components go (OnDisable, OnDestroy, freed)
//  11. requested scene loads are carried out
// The platform draws after Step returns (the window loop calls RenderFrame).
// While the application is covered (Application::SetCovered) a frame does
// 1, 2, 4, 10 and 11 only, with both clocks held.
//
// Update and LateUpdate walk only the components that are enabled on an
// active object (update_list.h), so pooled, inactive objects cost nothing.
// Their order is the order the components were added, whatever was disabled
// or deactivated in between: a re-enabled component keeps its place. During
// a walk, a component enabled after the walk's position is still called in
// it, one before it waits for the next frame, and one added during the walk
// (not yet started) starts in the next frame.
//
// Frame hooks of one phase run in the order they were added. A hook added
// while hooks are running first runs at the next walk of its phase; a hook
// removed while they run is not called again, and no other hook loses its
// turn. An exception escaping a component's lifecycle call is logged with
// the component's type and its object's name, that component is disabled for
// good, and the frame goes on.
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/function.h"
#include "engine/core/owner.h"

namespace eng {

class GameObject;
class TweenManager;
struct EngineState;

enum class FramePhase { Input, EarlyUpdate, LateUpdate };
inline constexpr int kFramePhaseCount = 3;

namespace detail {
// A per-engine value of another module, type-erased.
struct EngineSlot {
    void* value = nullptr;
    void (*destroy)(void*) = nullptr;
};
// Numbers subsystem types and engine-local values, process-wide: indices
// only, never data. Starts at 1.
std::size_t NewSlotIndex();
// *slot's index, numbered with NewSlotIndex on its first use (0 is not yet
// numbered). Threads may race to number it: the first number stays.
std::size_t NumberedSlot(std::size_t& slot);
template <class T>
std::size_t SubsystemIndex() {
    static const std::size_t index = NewSlotIndex();
    return index;
}
}  // namespace detail

struct EngineConfig {
    // Fixed step in seconds used by Step() without an argument (headless runs, tests).
    float fixedDeltaTime = 1.0f / 30.0f;
    std::size_t reservedObjects = 1024;
    std::size_t reservedTweens = 512;
    std::size_t reservedRoutines = 256;
};

class Engine {
public:
    explicit Engine(const EngineConfig& config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // This thread's current engine; logs an error and aborts when there is none.
    static Engine& Current();
    static bool HasCurrent();
    static Engine* CurrentOrNull();

    // One frame of unscaledDelta real seconds.
    void Step(float unscaledDelta);
    void Step() { Step(config_.fixedDeltaTime); }
    // Steps fixed frames until the scaled clock has advanced by seconds.
    void RunFor(float scaledSeconds);

    using HookId = std::uint32_t;
    using FrameHookFn = InplaceFunction<void(), 64>;
    HookId AddFrameHook(FramePhase phase, FrameHookFn hook);
    void RemoveFrameHook(HookId id);

    TweenManager& tweens();
    const EngineConfig& config() const { return config_; }

    // This engine covered or not (see Application::SetCovered, which acts on
    // the current engine): for a platform that knows its engine. A plain
    // flag: call it on the engine's own thread, as every call into it.
    void SetCovered(bool covered);
    bool covered() const;

    // This engine's T, made on first use (with T(Engine&) when T has such a
    // constructor, else T()) and freed with the engine, after its objects, in
    // the reverse order of making. A lookup is an array index.
    template <class T>
    T& Subsystem();
    // This engine's T, or null when it was not made yet.
    template <class T>
    T* FindSubsystem() const {
        return static_cast<T*>(FindSlot(detail::SubsystemIndex<T>()));
    }

    // Every live component of type T on an active object (includeInactive: all).
    // Defined in game_object.h, which a caller includes.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;

    // Internal: used by GameObject, Component and SceneManager.
    EngineState& state() { return *state_; }
    const std::vector<GameObject*>& AllObjects() const;

    // Internal: the slots behind Subsystem and EngineLocal.
    void* FindSlot(std::size_t index) const { return index < slots_.size() ? slots_[index].value : nullptr; }
    void AdoptSlot(std::size_t index, void* value, void (*destroy)(void*));

    // Makes an engine this thread's current one for as long as it lives, then
    // puts back the one before.
    class Scope {
    public:
        explicit Scope(Engine& engine);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Engine* previous_;
    };

private:
    void FreeSlots();

    EngineConfig config_;
    Owner<EngineState> state_;
    std::vector<detail::EngineSlot> slots_;
    std::vector<std::size_t> slotOrder_;  // indices in the order they were made
};

template <class T>
T& Engine::Subsystem() {
    const std::size_t index = detail::SubsystemIndex<T>();
    if (void* p = FindSlot(index)) return *static_cast<T*>(p);
    T* made;
    if constexpr (std::is_constructible_v<T, Engine&>) made = new T(*this);
    else made = new T();
    AdoptSlot(index, made, [](void* p) { delete static_cast<T*>(p); });
    return *made;
}

// The clocks, read anywhere during a frame.
struct Time {
    static float time();          // scaled seconds since start
    static float unscaledTime();  // real seconds since start
    static float deltaTime();     // scaled seconds of this frame
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // clamped to >= 0
    static std::int64_t frameCount();
    static double timeExact();  // scaled, in double precision
    static double unscaledTimeExact();
    // Real seconds of every frame stepped, also those the clocks were held
    // in (see Application::SetCovered): for what runs outside the game,
    // such as a simulated service's own timers.
    static double realtimeSinceStartup();

    // A paused game: the scaled clock holds (delta time 0) while the real
    // clock runs, so menus on real time still animate. Independent of the
    // time scale, which slow motion may be tweening meanwhile.
    static bool paused();
    static void SetPaused(bool paused);
};

// Application-wide state and events.
struct Application {
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);  // -1: platform default
    static void Quit();                       // raises quitting, then stops the platform loop
    static bool quitRequested();
    static const char* version();  // the project version CMake was configured with
    static bool isFocused();

    // Something outside the game covers the screen (a full-screen ad, as a
    // phone's ad activity does): while covered neither clock advances and no
    // component, timed routine, delayed call or tween runs, so the game
    // resumes exactly where it was. Input, the EarlyUpdate hooks (the UI
    // event system, the services), destruction, scene loads already asked
    // for and drawing go on, so the cover itself can be used and closed.
    static bool isCovered();
    static void SetCovered(bool covered);

    static Event<>& quitting();
    static Event<bool>& paused();   // true: paused, false: resumed
    static Event<bool>& focused();  // true: gained, false: lost
    // Called by the platform layer.
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
};

}  // namespace eng
