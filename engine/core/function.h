/*
 * Holds one callable of a type known only to the converting constructor, which leaves behind two
 * function pointers: one calls it, the other copies, moves or destroys it. Both are set or both
 * are null; null means empty, with nothing alive in the buffer. Copying, moving and assigning go
 * through these pointers.
 */
#pragma once
// A callable with its captures stored inline (no heap), for callbacks kept by
// events, tweens and delayed calls that must not allocate in a frame.
// Captures larger than Capacity fail to compile: capture less, or a pointer.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    // Its own type is excluded because this template would otherwise beat the copy constructor for
    // a non-const InplaceFunction and try to store the object inside itself.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction>>>
    InplaceFunction(F&& f) {  // NOLINT(google-explicit-constructor): used like std::function
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= Capacity, "callback captures too much for inline storage");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "callback over-aligned");
        new (storage_) Fn(std::forward<F>(f));
        invoke_ = [](void* s, Args... a) -> R { return (*static_cast<Fn*>(s))(std::forward<Args>(a)...); };
        // With move set, src is moved into dst and then destroyed. Otherwise a non-null src is
        // copied into dst, and a null src destroys dst. Moving and copying need a dst that holds
        // no live object.
        manage_ = [](void* dst, void* src, bool move) {
            if (move) {
                new (dst) Fn(std::move(*static_cast<Fn*>(src)));
                static_cast<Fn*>(src)->~Fn();
            } else if (src) {
                new (dst) Fn(*static_cast<const Fn*>(src));
            } else {
                static_cast<Fn*>(dst)->~Fn();
            }
        };
    }

    InplaceFunction(const InplaceFunction& o) { CopyFrom(o); }
    InplaceFunction(InplaceFunction&& o) noexcept { MoveFrom(o); }
    InplaceFunction& operator=(const InplaceFunction& o) {
        if (this != &o) {
            Reset();
            CopyFrom(o);
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const { return invoke_ != nullptr; }
    // Must not be called while empty. The cast lets a const wrapper run a callable that changes
    // its own captures.
    R operator()(Args... a) const { return invoke_(const_cast<unsigned char*>(storage_), std::forward<Args>(a)...); }

    void Reset() {
        if (manage_) manage_(storage_, nullptr, false);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

private:
    void CopyFrom(const InplaceFunction& o) {
        if (!o.invoke_) return;
        o.manage_(storage_, const_cast<unsigned char*>(o.storage_), false);
        invoke_ = o.invoke_;
        manage_ = o.manage_;
    }
    void MoveFrom(InplaceFunction& o) {
        if (!o.invoke_) return;
        o.manage_(storage_, o.storage_, true);
        invoke_ = o.invoke_;
        manage_ = o.manage_;
        // manage_ has already destroyed the source's callable, so the source must become empty or
        // its destructor would destroy it again.
        o.invoke_ = nullptr;
        o.manage_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    R (*invoke_)(void*, Args...) = nullptr;
    void (*manage_)(void* dst, void* src, bool move) = nullptr;
};

}  // namespace eng
