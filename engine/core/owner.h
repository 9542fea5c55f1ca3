#pragma once
// The sole owner of one heap object, for the engine's central headers.
// std::unique_ptr would do the same, but under C++20 its header brings the
// stream library with it (for operator<<), about 10,000 lines in every file
// that includes game_object.h. Use std::unique_ptr everywhere else.
#include <type_traits>
#include <utility>

namespace eng {

template <class T>
class Owner {
public:
    Owner() = default;
    explicit Owner(T* p) noexcept : p_(p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Owner(Owner<U>&& o)
    noexcept : p_(o.release()) {}  // NOLINT(google-explicit-constructor): as unique_ptr's
    Owner(Owner&& o) noexcept : p_(o.release()) {}
    Owner& operator=(Owner&& o) noexcept {
        reset(o.release());
        return *this;
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    ~Owner() { delete p_; }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    // Gives the object up to the caller, who deletes it.
    [[nodiscard]] T* release() noexcept { return std::exchange(p_, nullptr); }
    void reset(T* p = nullptr) noexcept { delete std::exchange(p_, p); }

private:
    T* p_ = nullptr;
};

// Makes a T owned by the result, as std::make_unique does.
template <class T, class... A>
Owner<T> MakeOwner(A&&... args) {
    return Owner<T>(new T(std::forward<A>(args)...));
}

}  // namespace eng
