#pragma once
// Multicast events held in fields (OnDead, OnNuke, ...).
//
// - A handler added twice runs twice; Remove takes out one matching entry,
//   the most recently added one; raising an empty event does nothing;
//   handlers run synchronously in the order they were added.
// - Handlers are identified by (object, member function) or by (function
//   pointer). Lambdas are added with AddCallback, which returns a token for
//   RemoveCallback.
// - During a raise: a handler added runs from the next raise on; a handler
//   removed before its turn does not run in this raise.
// - Storage keeps its capacity, so adding and removing in a steady state
//   allocates nothing once the list has grown to its working size.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/core/function.h"

namespace eng {

template <class... Args>
class Event {
public:
    using Token = std::uint64_t;

    template <class T>
    void Add(T* object, void (T::*method)(Args...)) {
        Entry e;
        e.target = object;
        StoreKey(e, method);
        e.fn = [object, method](Args... a) { (object->*method)(a...); };
        entries_.push_back(std::move(e));
    }
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        Entry probe;
        probe.target = object;
        StoreKey(probe, method);
        RemoveMatching(probe);
    }
    void Add(void (*fn)(Args...)) {
        Entry e;
        e.target = reinterpret_cast<const void*>(fn);
        e.fn = fn;
        entries_.push_back(std::move(e));
    }
    void Remove(void (*fn)(Args...)) {
        Entry probe;
        probe.target = reinterpret_cast<const void*>(fn);
        RemoveMatching(probe);
    }
    template <class F>
    Token AddCallback(F&& f) {
        const Token token = ++nextToken_;
        Entry e;
        e.token = token;
        e.fn = std::forward<F>(f);
        entries_.push_back(std::move(e));
        return token;
    }
    void RemoveCallback(Token token) {
        for (std::size_t i = entries_.size(); i-- > 0;)
            if (entries_[i].token == token && !entries_[i].removed) {
                Erase(i);
                return;
            }
    }

    void Raise(Args... args) {
        if (entries_.empty()) return;
        std::size_t count = entries_.size();
        ++raising_;
        for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
            if (entries_[i].removed) continue;
            // Copy the callable: a handler may add to this event and move the storage.
            auto fn = entries_[i].fn;
            fn(args...);
        }
        if (--raising_ == 0 && dirty_) Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    std::size_t Count() const {
        std::size_t n = 0;
        for (const Entry& e : entries_) n += e.removed ? 0 : 1;
        return n;
    }
    bool Empty() const { return Count() == 0; }
    void Clear() {
        if (raising_) {
            for (Entry& e : entries_) e.removed = true;
            dirty_ = true;
        } else entries_.clear();
    }
    void Reserve(std::size_t n) { entries_.reserve(n); }

private:
    struct Entry {
        const void* target = nullptr;
        unsigned char key[sizeof(void(Event::*)())] = {};
        Token token = 0;
        bool removed = false;
        InplaceFunction<void(Args...), 32> fn;
    };

    template <class M>
    static void StoreKey(Entry& e, M method) {
        static_assert(sizeof(M) <= sizeof(e.key));
        std::memcpy(e.key, &method, sizeof(M));
    }
    static bool Same(const Entry& a, const Entry& b) {
        return a.token == 0 && a.target == b.target && std::memcmp(a.key, b.key, sizeof(a.key)) == 0;
    }
    void RemoveMatching(const Entry& probe) {
        for (std::size_t i = entries_.size(); i-- > 0;)
            if (!entries_[i].removed && Same(entries_[i], probe)) {
                Erase(i);
                return;
            }
    }
    void Erase(std::size_t i) {
        if (raising_) {
            entries_[i].removed = true;
            dirty_ = true;
        } else entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    void Compact() {
        std::size_t w = 0;
        for (std::size_t r = 0; r < entries_.size(); ++r)
            if (!entries_[r].removed) {
                if (w != r) entries_[w] = std::move(entries_[r]);
                ++w;
            }
        entries_.resize(w);
        dirty_ = false;
    }

    std::vector<Entry> entries_;
    Token nextToken_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace eng
