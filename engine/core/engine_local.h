#pragma once
// A value that each engine has its own of, declared like a static:
//
//     class LevelManager : public eng::Component {
//         static eng::EngineLocal<float> ADTimer;  // float LevelManager::ADTimer in each engine
//     };
//     LevelManager::ADTimer = eng::Time::time() + 40;  // the current engine's
//
// The value lives in the current engine (Engine::Current()), made on its
// first use there as a copy of the initial value given here (or made with
// T() when none is given) and freed with the engine after its objects. So two engines on
// two threads never share it, and a fresh engine starts from the initial
// value. Reads and writes go through ->, *, assignment and the conversion to
// T&, so call sites read as they would for a plain static.
#include <concepts>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/core/engine.h"

namespace eng {

namespace detail {
template <class T>
concept PointerLike = std::is_pointer_v<T> || requires(T& t) {
    t.operator->();
};
}  // namespace detail

template <class T>
class EngineLocal {
public:
    using value_type = T;
    static constexpr bool kEngineLocal = true;

    constexpr EngineLocal() = default;
    template <class... A>
    requires(sizeof...(A) > 0 && !(std::is_same_v<std::remove_cvref_t<A>, EngineLocal> || ...) &&
             std::constructible_from<T, A&&...> &&
             std::copy_constructible<T>) constexpr EngineLocal(A&&... initial)  // NOLINT(google-explicit-constructor):
                                                                                // stands in for a static
        : initial_(std::forward<A>(initial)...), copyInitial_(true) {}
    EngineLocal(const EngineLocal&) = delete;
    EngineLocal& operator=(const EngineLocal&) = delete;

    // The current engine's value.
    T& get() const {
        Engine& engine = Engine::Current();
        const std::size_t index = Index();
        if (void* p = engine.FindSlot(index)) return *static_cast<T*>(p);
        T* made = nullptr;
        if constexpr (std::is_copy_constructible_v<T>) made = copyInitial_ ? new T(initial_) : new T();
        else made = new T();
        engine.AdoptSlot(index, made, [](void* p) { delete static_cast<T*>(p); });
        return *made;
    }
    operator T&() const { return get(); }  // NOLINT(google-explicit-constructor)

    template <class U>
    requires std::assignable_from<T&, U&&> EngineLocal& operator=(U&& value) {
        get() = std::forward<U>(value);
        return *this;
    }

    // For a pointer-like value (a raw or smart pointer, a Ref) -> and * reach
    // what it points to; for any other value, the value itself.
    decltype(auto) operator->() const {
        if constexpr (detail::PointerLike<T>) return get();
        else return &get();
    }
    decltype(auto) operator*() const {
        if constexpr (detail::PointerLike<T>) return *get();
        else return get();
    }
    explicit operator bool() const requires detail::PointerLike<T> { return static_cast<bool>(get()); }

private:
    std::size_t Index() const { return detail::NumberedSlot(index_); }

    T initial_{};
    bool copyInitial_ = false;
    // Its slot in every engine, numbered on first use; read and written
    // atomically by NumberedSlot only.
    mutable std::size_t index_ = 0;
};

}  // namespace eng
