#pragma once
// Internal state of the engine, shared by its .cpp files. Not for game code.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/tween.h"
#include "engine/core/update_list.h"

namespace eng {

struct RoutineEntry {
    Ref<Component> owner;
    Routine::Handle handle;
    RoutineId id = 0;
    bool stopped = false;
    bool running = false;
};

struct InvokeEntry {
    Ref<Component> owner;
    const MethodInfo* method = nullptr;  // by name, or
    InplaceFunction<void()> call;        // a callable
    double due = 0;
    float repeat = -1;  // < 0: once
    bool cancelled = false;
};

struct FrameHook {
    Engine::HookId id;
    Engine::FrameHookFn fn;
    bool removed = false;  // removed during a walk; dropped once no walk runs
};

// The hooks of one phase. Each hook has its own allocation, so that the hook
// being called stays where it is while it adds hooks and the list grows.
struct HookList {
    std::vector<std::unique_ptr<FrameHook>> hooks;
    int walking = 0;  // walks of this list in progress (a hook may step the engine)
    bool dirty = false;
};

// xoshiro128** state of the engine's one random generator.
struct RandomState {
    std::uint64_t seed = 1;
    std::uint32_t s[4] = {};
};
void SeedRandom(RandomState& state, std::uint64_t seed);

struct SceneRecipe {
    std::string name;
    SceneBuilder builder;
};

struct PendingLoad {
    int buildIndex;
    LoadSceneMode mode;
    bool unload;
};

struct EngineState {
    EngineState();

    // First, so that it goes last: every object below gives its slot back.
    SlotTable slots;
    RandomState random;

    // Objects, in creation order; owned here. The two lists are parallel
    // (GameObject::allIndex_); destroyed ones leave null until the end of
    // ProcessDestroys.
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> all;
    // The components of Update and LateUpdate: those enabled on an active
    // object, in order of their order keys (nextOrder at AddComponent).
    UpdateList updates{0};
    UpdateList lateUpdates{1};
    std::uint64_t nextOrder = 1;
    std::vector<Component*> startQueue;  // null: freed while queued
    std::vector<GameObject*> destroyObjects;
    std::vector<Component*> destroyComponents;
    bool needsCompaction = false;

    // Objects created while a scene or template is being built wake up
    // together once it is complete.
    int deferDepth = 0;
    std::vector<Ref<GameObject>> deferred;  // one destroyed meanwhile reads as null

    std::vector<RoutineEntry> routines;
    RoutineId nextRoutine = 1;
    std::vector<InvokeEntry> invokes;

    std::array<HookList, kFramePhaseCount> hooks;
    Engine::HookId nextHook = 1;

    std::unique_ptr<TweenManager> tweens;

    // Clocks.
    double time = 0, unscaledTime = 0, realtime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    bool paused = false;
    bool covered = false;
    std::int64_t frameCount = 0;

    // Scenes.
    std::map<int, SceneRecipe> recipes;
    std::vector<std::unique_ptr<Scene>> scenes;  // every scene ever made (handles stay valid)
    Scene* active = nullptr;
    Scene* persistent = nullptr;
    std::vector<PendingLoad> pendingLoads;
    std::uint64_t nextSceneSerial = 1;
    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*> sceneUnloaded;

    // Application.
    int targetFrameRate = -1;
    bool quitRequested = false;
    bool focused = true;
    Event<> quitting;
    Event<bool> pausedEvent;
    Event<bool> focusChanged;

    Scene* DefaultScene();
    void BeginDefer() { ++deferDepth; }
    void EndDefer();
    void DestroyNow(GameObject* go);
    // Takes a component that is about to be freed off every list.
    void Forget(Component* c);
    // OnEnable is due, or OnDisable: the component joins or leaves the
    // per-frame lists. It joins before its OnEnable runs, so that an OnEnable
    // that disables it again leaves it off them.
    void MarkEnabled(Component* c) {
        c->enableNotified_ = true;
        if (c->updates_) updates.Add(c);
        if (c->lateUpdates_) lateUpdates.Add(c);
    }
    void MarkDisabled(Component* c) {
        c->enableNotified_ = false;
        updates.Remove(c);
        lateUpdates.Remove(c);
    }
    void ProcessDestroys();
    void RunRoutines();
    void RunInvokes();
    void RunHooks(FramePhase phase);
    bool RemoveHook(HookList& list, Engine::HookId id);
    // Queues a component for its Start, once, however often it is toggled before.
    void QueueStart(Component* c) {
        if (c->started_ || c->startQueued_) return;
        c->startQueued_ = true;
        c->startSlot_ = static_cast<std::int32_t>(startQueue.size());
        startQueue.push_back(c);
    }
    void ProcessSceneLoads();
    void LoadNow(int buildIndex, LoadSceneMode mode);
    void UnloadNow(Scene* scene);
};

}  // namespace eng
