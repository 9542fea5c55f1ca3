#pragma once
// Timed routines: C++20 coroutines that wait between steps.
//
//     eng::Routine Blink(Light* l) {
//         for (;;) { l->Toggle(); co_await eng::WaitSeconds(0.5f); }
//     }
//     RoutineId id = component->StartRoutine(Blink(light));
//
// A routine runs its first step at once, inside StartRoutine, and resumes in
// the frame loop after every component's Update. Waits count scaled game
// time (WaitSeconds), unscaled time (WaitRealSeconds) or one frame.
#include <coroutine>
#include <cstdint>
#include <exception>

#include "engine/core/routine_id.h"

namespace eng {

enum class WaitKind { None, Frame, Scaled, Real };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;  // due time on the clock of the wait
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

// The clocks a wait reads; set by the engine each frame.
double RoutineScaledNow();
double RoutineRealNow();

struct WaitSeconds {
    // Spelled out: clang 14 cannot build an aggregate from parentheses.
    constexpr explicit WaitSeconds(float s) noexcept : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Scaled;
        h.promise().until = RoutineScaledNow() + seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    constexpr explicit WaitRealSeconds(float s) noexcept : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Real;
        h.promise().until = RoutineRealNow() + seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::Frame; }
    void await_resume() const noexcept {}
};

}  // namespace eng
