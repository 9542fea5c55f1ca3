#pragma once
// The single instance of a component type in each engine, reached through a
// static field:
//
//     class LevelManager : public eng::Component {
//         static eng::SingleInstance<LevelManager> INS;
//     };
//     void LevelManager::Awake() {
//         if (!INS.Claim(*this)) return;  // a second instance destroyed its own object
//         ...
//     }
//     void LevelManager::OnDestroy() { INS.Release(*this); }
//
// It reads like a pointer (->, *, get(), a test for empty, comparison and
// conversion to T* or Ref<T>) and is empty or stale-safe: a destroyed
// instance reads as null at once. The handle lives in the current engine
// (see EngineLocal), so each engine has its own instance.
#include <cstddef>
#include <string>

#include "engine/core/engine_local.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng {

template <class T>
class SingleInstance {
public:
    constexpr SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Null without a current engine, as a Ref reads then.
    T* get() const { return Engine::HasCurrent() ? ref_.get().get() : nullptr; }
    operator T*() const { return get(); }              // NOLINT(google-explicit-constructor): reads as a pointer
    operator Ref<T>() const { return Ref<T>(get()); }  // NOLINT(google-explicit-constructor)
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const SingleInstance& a, T* b) { return a.get() == b; }
    friend bool operator==(const SingleInstance& a, const T* b) { return a.get() == b; }
    friend bool operator==(const SingleInstance& a, const Ref<T>& b) { return a.get() == b.get(); }
    friend bool operator==(const SingleInstance& a, std::nullptr_t) { return a.get() == nullptr; }

    SingleInstance& operator=(T* instance) {
        ref_.get() = instance;
        return *this;
    }
    SingleInstance& operator=(std::nullptr_t) {
        ref_.get() = nullptr;
        return *this;
    }

    // Takes the place for self unless another live instance holds it; then
    // self's scene object is destroyed (with a warning) and the answer is false.
    bool Claim(T& self) {
        T* holder = get();
        if (holder && holder != &self) {
            const TypeInfo* type = self.Type();
            Log::Warning((type ? type->name : std::string("A component")) +
                         ": a second instance destroys its own object");
            Object::Destroy(&self.gameObject());
            return false;
        }
        ref_.get() = &self;
        return true;
    }
    // Empties the place when self holds it.
    void Release(T& self) {
        if (get() == &self) ref_.get() = nullptr;
    }

private:
    EngineLocal<Ref<T>> ref_;
};

}  // namespace eng
