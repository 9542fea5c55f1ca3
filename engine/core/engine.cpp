#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/engine_state.h"
#include "engine/core/log.h"
#include "engine/core/version.h"  // generated from version.h.in

namespace eng {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(const EngineConfig& config) : config_(config), state_(std::make_unique<EngineState>()) {
    if (g_current) Log::Warning("A second Engine replaces the current one");
    g_current = this;
    Log::SetMainThread();
    EngineState& s = *state_;
    s.owned.reserve(config.reservedObjects);
    s.all.reserve(config.reservedObjects);
    s.updatables.reserve(config.reservedObjects);
    s.lateUpdatables.reserve(config.reservedObjects);
    s.startQueue.reserve(config.reservedObjects);
    s.destroyObjects.reserve(64);
    s.destroyComponents.reserve(64);
    s.deferred.reserve(256);
    s.routines.reserve(config.reservedRoutines);
    s.invokes.reserve(config.reservedRoutines);
    s.tweens = std::make_unique<TweenManager>(config.reservedTweens);
}

Engine::~Engine() {
    EngineState& s = *state_;
    // Tear down like a quit: every object's components get OnDisable and OnDestroy.
    s.tweens->CancelAll();
    for (GameObject* go : s.all)
        if (go->IsAlive() && !go->transform().parent()) Object::Destroy(go);
    s.ProcessDestroys();
    for (RoutineEntry& r : s.routines)
        if (r.handle) r.handle.destroy();
    s.routines.clear();
    s.tweens.reset();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) {
        Log::Error("No engine exists: create an eng::Engine first");
        std::abort();
    }
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

TweenManager& Engine::tweens() { return *state_->tweens; }

const std::vector<GameObject*>& Engine::AllObjects() const { return state_->all; }

Engine::HookId Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    HookId id = state_->nextHook++;
    state_->hooks.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemoveFrameHook(HookId id) {
    auto& h = state_->hooks;
    h.erase(std::remove_if(h.begin(), h.end(), [id](const FrameHook& f) { return f.id == id; }), h.end());
}

void EngineState::RunHooks(FramePhase phase) {
    for (std::size_t i = 0; i < hooks.size(); ++i)
        if (hooks[i].phase == phase) hooks[i].fn();
}

void Engine::Step(float unscaledDelta) {
    EngineState& s = *state_;
    if (unscaledDelta < 0) unscaledDelta = 0;
    s.RunHooks(FramePhase::Input);
    Log::Pump();

    s.unscaledDeltaTime = unscaledDelta;
    s.deltaTime = unscaledDelta * s.timeScale;
    s.unscaledTime += unscaledDelta;
    s.time += s.deltaTime;
    ++s.frameCount;

    s.RunHooks(FramePhase::EarlyUpdate);

    // Start: components added during a Start are started in the same pass.
    for (std::size_t i = 0; i < s.startQueue.size(); ++i) {
        Component* c = s.startQueue[i];
        if (c) c->startQueued_ = false;
        if (c && !c->started_ && c->IsActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }
    s.startQueue.clear();

    const std::size_t updateCount = s.updatables.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        Component* c = s.updatables[i];
        if (c && c->started_ && c->IsActiveAndEnabled()) c->Update();
    }

    s.RunRoutines();
    s.RunInvokes();
    s.tweens->Advance(s.deltaTime, s.unscaledDeltaTime);

    const std::size_t lateCount = s.lateUpdatables.size();
    for (std::size_t i = 0; i < lateCount; ++i) {
        Component* c = s.lateUpdatables[i];
        if (c && c->started_ && c->IsActiveAndEnabled()) c->LateUpdate();
    }
    s.RunHooks(FramePhase::LateUpdate);

    s.ProcessDestroys();
    s.ProcessSceneLoads();
    s.RunHooks(FramePhase::Render);
}

void Engine::RunFor(float scaledSeconds) {
    double end = state_->time + scaledSeconds;
    // A time scale of 0 would never reach the end: give up after a bound.
    for (int guard = 0; state_->time + 1e-6 < end && guard < 10'000'000; ++guard) Step();
}

void EngineState::RunInvokes() {
    const std::size_t count = invokes.size();
    bool anyDone = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (invokes[i].cancelled) { anyDone = true; continue; }
        if (invokes[i].due > time) continue;
        Component* c = invokes[i].owner.get();
        if (!c) { invokes[i].cancelled = true; anyDone = true; continue; }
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
        if (!r.handle) { anyDone = true; continue; }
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
        routines.erase(std::remove_if(routines.begin(), routines.end(), [](const RoutineEntry& e) { return !e.handle; }),
                       routines.end());
}

void EngineState::EndDefer() {
    if (--deferDepth > 0) return;
    // Wake in creation order; waking may create more objects.
    for (std::size_t i = 0; i < deferred.size(); ++i)
        if (deferred[i]->IsAlive()) deferred[i]->RefreshActivation();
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

double RoutineScaledNow() { return Engine::Current().state().time; }
double RoutineRealNow() { return Engine::Current().state().unscaledTime; }

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Exception("Routine failed with an unknown exception");
    }
}

int Application::targetFrameRate() { return Engine::Current().state().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Current().state().targetFrameRate = fps; }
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
Event<bool>& Application::paused() { return Engine::Current().state().paused; }
Event<bool>& Application::focused() { return Engine::Current().state().focusChanged; }
void Application::NotifyPause(bool p) { Engine::Current().state().paused.Raise(p); }
void Application::NotifyFocus(bool f) {
    EngineState& s = Engine::Current().state();
    s.focused = f;
    s.focusChanged.Raise(f);
}

}  // namespace eng
