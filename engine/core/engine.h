#pragma once
// The engine: owns every scene object, runs the frame loop and keeps the
// clocks. One Engine exists at a time (Engine::Current()); tests make a fresh
// one per case.
//
// One frame (Step), in this order:
//   1. frame hooks of phase Input (the input model reads its source)
//   2. the log stream delivers messages queued from other threads
//   3. clocks advance (scaled by the time scale)
//   4. frame hooks of phase EarlyUpdate (e.g. the UI event system)
//   5. Start of every component that is due to start
//   6. Update of every enabled component on an active object
//   7. timed routines and delayed calls that are due resume
//   8. tweens advance
//   9. LateUpdate, then frame hooks of phase LateUpdate (physics sync, crowd)
//  10. destroyed objects and components go (OnDisable, OnDestroy, freed)
//  11. requested scene loads are carried out
//  12. frame hooks of phase Render (the platform draws)
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/function.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace eng {

class TweenManager;
struct EngineState;

enum class FramePhase { Input, EarlyUpdate, LateUpdate, Render };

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

    static Engine& Current();
    static bool HasCurrent();

    // One frame of unscaledDelta real seconds.
    void Step(float unscaledDelta);
    void Step() { Step(config_.fixedDeltaTime); }
    // Steps fixed frames until the scaled clock has advanced by seconds.
    void RunFor(float scaledSeconds);

    using HookId = std::uint32_t;
    HookId AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(HookId id);

    TweenManager& tweens();
    const EngineConfig& config() const { return config_; }

    // Every live component of type T on an active object (includeInactive: all).
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;

    // Internal: used by GameObject, Component and SceneManager.
    EngineState& state() { return *state_; }
    const std::vector<GameObject*>& AllObjects() const;

private:
    EngineConfig config_;
    std::unique_ptr<EngineState> state_;
};

// The clocks, read anywhere during a frame.
struct Time {
    static float time();              // scaled seconds since start
    static float unscaledTime();      // real seconds since start
    static float deltaTime();         // scaled seconds of this frame
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // clamped to >= 0
    static std::int64_t frameCount();
    static double timeExact();        // scaled, in double precision
    static double unscaledTimeExact();
};

// Application-wide state and events.
struct Application {
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);  // -1: platform default
    static void Quit();                       // raises quitting, then stops the platform loop
    static bool quitRequested();
    static const char* version();  // the project version CMake was configured with
    static bool isFocused();

    static Event<>& quitting();
    static Event<bool>& paused();   // true: paused, false: resumed
    static Event<bool>& focused();  // true: gained, false: lost
    // Called by the platform layer.
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
};

template <class T>
void Engine::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (GameObject* go : AllObjects()) {
        if (!go->IsAlive() || (!includeInactive && !go->activeInHierarchy())) continue;
        for (const auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) out.push_back(t);
    }
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (GameObject* go : AllObjects()) {
        if (!go->IsAlive() || (!includeInactive && !go->activeInHierarchy())) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace eng
