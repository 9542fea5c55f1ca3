#include "engine/core/engine.h"

#include <algorithm>
#include <atomic>

#include "engine/core/engine_state.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/version.h"  // generated from version.h.in

namespace eng {
namespace {

// This thread's current engine, and every engine alive on this thread in the
// order made (the current one goes back to the last of them when it goes).
thread_local Engine* t_current = nullptr;
thread_local std::vector<Engine*> t_engines;

// The current engine, and the slot table handles check against.
void SetCurrent(Engine* engine) {
    t_current = engine;
    detail::currentSlots = engine ? &engine->state().slots : nullptr;
}

std::atomic<std::size_t> g_nextSlotIndex{1};

}  // namespace

std::size_t detail::NewSlotIndex() { return g_nextSlotIndex.fetch_add(1, std::memory_order_relaxed); }

// The compiler's atomic builtins rather than std::atomic_ref, which the
// browser build's standard library lacks; the same orders either way.
std::size_t detail::NumberedSlot(std::size_t& slot) {
    std::size_t i = __atomic_load_n(&slot, __ATOMIC_ACQUIRE);
    if (i != 0) return i;
    const std::size_t fresh = NewSlotIndex();
    if (__atomic_compare_exchange_n(&slot, &i, fresh, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) return fresh;
    return i;
}

EngineState::EngineState() { SeedRandom(random, 1); }

Engine::Engine(const EngineConfig& config) : config_(config), state_(MakeOwner<EngineState>()) {
    if (t_current) Log::Warning("A second Engine replaces the current one on this thread");
    t_engines.push_back(this);
    SetCurrent(this);
    Log::SetMainThread();
    EngineState& s = *state_;
    s.owned.reserve(config.reservedObjects);
    s.all.reserve(config.reservedObjects);
    s.updates.Reserve(config.reservedObjects);
    s.lateUpdates.Reserve(config.reservedObjects);
    s.startQueue.reserve(config.reservedObjects);
    s.destroyObjects.reserve(64);
    s.destroyComponents.reserve(64);
    s.deferred.reserve(256);
    s.routines.reserve(config.reservedRoutines);
    s.invokes.reserve(config.reservedRoutines);
    s.tweens = std::make_unique<TweenManager>(config.reservedTweens);
    slots_.reserve(64);
    slotOrder_.reserve(64);
}

Engine::~Engine() {
    Engine* const previous = t_current;
    SetCurrent(this);
    {
        EngineState& s = *state_;
        // Tear down like a quit: every object's components get OnDisable and OnDestroy.
        s.tweens->CancelAll();
        for (GameObject* go : s.all)
            if (go && go->IsAlive() && !go->transform().parent()) Object::Destroy(go);
        s.ProcessDestroys();
        for (RoutineEntry& r : s.routines)
            if (r.handle) r.handle.destroy();
        s.routines.clear();
        s.tweens.reset();
        // The world goes after the objects that lived in it.
        FreeSlots();
    }
    detail::currentSlots = nullptr;  // the table goes with the state
    state_.reset();
    std::erase(t_engines, this);
    // The one current before, unless that was this one: then the last made.
    if (previous != this) SetCurrent(previous);
    else SetCurrent(t_engines.empty() ? nullptr : t_engines.back());
    Log::ReleaseMainThread();
}

Engine::Scope::Scope(Engine& engine) : previous_(t_current) { SetCurrent(&engine); }
Engine::Scope::~Scope() { SetCurrent(previous_); }

void Engine::AdoptSlot(std::size_t index, void* value, void (*destroy)(void*)) {
    if (index >= slots_.size()) slots_.resize(index + 1);
    if (slots_[index].value) {
        // Made twice (a subsystem's constructor asked for itself): keep the first.
        destroy(value);
        return;
    }
    slots_[index] = {value, destroy};
    slotOrder_.push_back(index);
}

void Engine::FreeSlots() {
    // Last made, first freed; freeing one may still look up another.
    while (!slotOrder_.empty()) {
        const std::size_t index = slotOrder_.back();
        slotOrder_.pop_back();
        const detail::EngineSlot slot = slots_[index];
        slots_[index] = {};  // a lookup while it goes finds none (and makes a fresh one)
        slot.destroy(slot.value);
    }
}

Engine& Engine::Current() {
    if (!t_current) {
        Log::Error("No engine exists on this thread: create an eng::Engine first");
        std::abort();
    }
    return *t_current;
}

bool Engine::HasCurrent() { return t_current != nullptr; }
Engine* Engine::CurrentOrNull() { return t_current; }

TweenManager& Engine::tweens() { return *state_->tweens; }

const std::vector<GameObject*>& Engine::AllObjects() const { return state_->all; }

Engine::HookId Engine::AddFrameHook(FramePhase phase, FrameHookFn hook) {
    HookId id = state_->nextHook++;
    auto h = std::make_unique<FrameHook>();
    h->id = id;
    h->fn = std::move(hook);
    state_->hooks[static_cast<std::size_t>(phase)].hooks.push_back(std::move(h));
    return id;
}

void Engine::RemoveFrameHook(HookId id) {
    for (HookList& list : state_->hooks)
        if (state_->RemoveHook(list, id)) return;
}

bool EngineState::RemoveHook(HookList& list, Engine::HookId id) {
    auto& h = list.hooks;
    for (std::size_t i = 0; i < h.size(); ++i) {
        if (h[i]->id != id || h[i]->removed) continue;
        if (list.walking > 0) {
            // The hook may be the one running: it goes once the walk is over.
            h[i]->removed = true;
            list.dirty = true;
        } else {
            h.erase(h.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return true;
    }
    return false;
}

void EngineState::RunHooks(FramePhase phase) {
    HookList& list = hooks[static_cast<std::size_t>(phase)];
    // Hooks added by hooks wait for the next walk of this phase.
    const std::size_t count = list.hooks.size();
    ++list.walking;
    for (std::size_t i = 0; i < count; ++i) {
        FrameHook* h = list.hooks[i].get();  // re-read: the list may have grown
        if (!h->removed) h->fn();
    }
    if (--list.walking == 0 && list.dirty) {
        std::erase_if(list.hooks, [](const std::unique_ptr<FrameHook>& h) { return h->removed; });
        list.dirty = false;
    }
}

void Engine::Step(float unscaledDelta) {
    Scope scope(*this);
    EngineState& s = *state_;
    if (unscaledDelta < 0) unscaledDelta = 0;
    s.RunHooks(FramePhase::Input);
    Log::Pump();

    s.realtime += unscaledDelta;
    // Held clocks: a covered game stands still on both, a paused one on the scaled clock.
    const bool covered = s.covered;
    s.unscaledDeltaTime = covered ? 0.0f : unscaledDelta;
    s.deltaTime = covered || s.paused ? 0.0f : unscaledDelta * s.timeScale;
    s.unscaledTime += s.unscaledDeltaTime;
    s.time += s.deltaTime;
    ++s.frameCount;

    s.RunHooks(FramePhase::EarlyUpdate);
    if (covered) {
        s.ProcessDestroys();
        s.ProcessSceneLoads();
        return;
    }

    // Start: components added during a Start are started in the same pass.
    for (std::size_t i = 0; i < s.startQueue.size(); ++i) {
        Component* c = s.startQueue[i];
        if (c) c->startQueued_ = false;
        if (c && !c->started_ && c->IsActiveAndEnabled()) {
            c->started_ = true;
            c->Call(Lifecycle::Start);
        }
    }
    s.startQueue.clear();

    // Components added from here on wait for the next frame.
    // Started, enabled, alive and on an active object; written out rather
    // than IsActiveAndEnabled(), which is out of line, on the hottest loop.
    auto due = [](const Component* c) {
        return c->started_ && c->enabled_ && c->IsAlive() && c->gameObject().activeInHierarchy();
    };
    const std::uint64_t updateLimit = s.nextOrder;
    s.updates.Walk(updateLimit, [&](Component* c) {
        if (due(c)) c->Call(Lifecycle::Update);
    });

    s.RunRoutines();
    s.RunInvokes();
    s.tweens->Advance(s.deltaTime, s.unscaledDeltaTime);

    const std::uint64_t lateLimit = s.nextOrder;
    s.lateUpdates.Walk(lateLimit, [&](Component* c) {
        if (due(c)) c->Call(Lifecycle::LateUpdate);
    });
    s.RunHooks(FramePhase::LateUpdate);

    s.ProcessDestroys();
    s.ProcessSceneLoads();
}

void Engine::RunFor(float scaledSeconds) {
    Scope scope(*this);
    double end = state_->time + scaledSeconds;
    // A time scale of 0 would never reach the end: give up after a bound.
    for (int guard = 0; state_->time + 1e-6 < end && guard < 10'000'000; ++guard) Step();
}

void EngineState::RunInvokes() {
    const std::size_t count = invokes.size();
    bool anyDone = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (invokes[i].cancelled) {
            anyDone = true;
            continue;
        }
        if (invokes[i].due > time) continue;
        Component* c = invokes[i].owner.get();
        if (!c) {
            invokes[i].cancelled = true;
            anyDone = true;
            continue;
        }
        if (invokes[i].repeat >= 0) {
            invokes[i].due += std::max(invokes[i].repeat, 1e-4f);
        } else {
            invokes[i].cancelled = true;
            anyDone = true;
        }
        if (invokes[i].method) {
            invokes[i].method->invoke(*c);
        } else if (invokes[i].call) {
            auto call = invokes[i].call;  // the call may add invokes and move storage
            call();
        }
    }
    if (anyDone)
        invokes.erase(std::remove_if(invokes.begin(), invokes.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                      invokes.end());
}

void EngineState::RunRoutines() {
    const std::size_t count = routines.size();
    bool anyDone = false;
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& r = routines[i];
        if (!r.handle) {
            anyDone = true;
            continue;
        }
        Component* owner = r.owner.get();
        if (r.stopped || !owner || !owner->gameObject().activeInHierarchy()) {
            r.handle.destroy();
            r.handle = {};
            anyDone = true;
            continue;
        }
        auto& p = r.handle.promise();
        bool due = p.wait == WaitKind::None || p.wait == WaitKind::Frame ||
                   (p.wait == WaitKind::Scaled && time >= p.until) ||
                   (p.wait == WaitKind::Real && unscaledTime >= p.until);
        if (!due) continue;
        p.wait = WaitKind::None;
        Routine::Handle h = r.handle;
        routines[i].running = true;
        h.resume();  // may append to routines: re-index afterwards
        RoutineEntry& after = routines[i];
        after.running = false;
        if (h.done() || after.stopped) {
            h.destroy();
            after.handle = {};
            anyDone = true;
        }
    }
    if (anyDone)
        routines.erase(
            std::remove_if(routines.begin(), routines.end(), [](const RoutineEntry& e) { return !e.handle; }),
            routines.end());
}

void EngineState::EndDefer() {
    if (--deferDepth > 0) return;
    // Wake in creation order; waking may create more objects.
    for (std::size_t i = 0; i < deferred.size(); ++i)
        if (GameObject* go = deferred[i].get()) go->RefreshActivation();
    deferred.clear();
}

// --- Time and Application ---

float Time::time() { return static_cast<float>(Engine::Current().state().time); }
double Time::timeExact() { return Engine::Current().state().time; }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().state().unscaledTime); }
double Time::unscaledTimeExact() { return Engine::Current().state().unscaledTime; }
float Time::deltaTime() { return Engine::Current().state().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().state().unscaledDeltaTime; }
float Time::timeScale() { return Engine::Current().state().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Current().state().timeScale = std::max(0.0f, scale); }
std::int64_t Time::frameCount() { return Engine::Current().state().frameCount; }
double Time::realtimeSinceStartup() { return Engine::Current().state().realtime; }
bool Time::paused() { return Engine::Current().state().paused; }
void Time::SetPaused(bool paused) { Engine::Current().state().paused = paused; }

double RoutineScaledNow() { return Engine::Current().state().time; }
double RoutineRealNow() { return Engine::Current().state().unscaledTime; }

void Routine::promise_type::unhandled_exception() { Log::CurrentException(LogType::Exception, "Routine failed"); }

int Application::targetFrameRate() { return Engine::Current().state().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Current().state().targetFrameRate = fps; }
double Application::frameSeconds() {
    const int fps = targetFrameRate();
    return 1.0 / (fps > 0 ? fps : 60);
}
void Application::Quit() {
    EngineState& s = Engine::Current().state();
    if (s.quitRequested) return;
    s.quitRequested = true;
    s.quitting.Raise();
}
bool Application::quitRequested() { return Engine::Current().state().quitRequested; }
const char* Application::version() { return kVersion; }
bool Application::isFocused() { return Engine::Current().state().focused; }
Event<>& Application::quitting() { return Engine::Current().state().quitting; }
Event<bool>& Application::paused() { return Engine::Current().state().pausedEvent; }
Event<bool>& Application::focused() { return Engine::Current().state().focusChanged; }
void Application::NotifyPause(bool p) { Engine::Current().state().pausedEvent.Raise(p); }
bool Application::isCovered() { return Engine::Current().covered(); }
void Application::SetCovered(bool covered) { Engine::Current().SetCovered(covered); }
void Engine::SetCovered(bool covered) { state_->covered = covered; }
bool Engine::covered() const { return state_->covered; }
void Application::NotifyFocus(bool f) {
    EngineState& s = Engine::Current().state();
    s.focused = f;
    s.focusChanged.Raise(f);
}

}  // namespace eng
