#pragma once
// A map from texts to values that walks in insertion order (the order the
// save file writes and the tag queries answer in). Lookups by string_view do
// not allocate; replacing a value keeps its place.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ba {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class V>
class OrderedMap {
public:
    using Entry = std::pair<std::string, V>;
    using key_type = std::string;
    using mapped_type = V;
    using value_type = Entry;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

    bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }
    V* Find(std::string_view key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V& at(std::string_view key) const {
        if (const V* v = Find(key)) return *v;
        throw std::out_of_range("no entry " + std::string(key));
    }
    // Same entries in the same order.
    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }
    // Replaces the value of key in place, or appends the entry.
    V& Set(std::string_view key, V value) {
        if (V* v = Find(key)) return *v = std::move(value);
        return Append(key, std::move(value));
    }
    // Adds a key known to be absent (see TryAdd for file input).
    V& Append(std::string_view key, V value) {
        index_.emplace(std::string(key), entries_.size());
        entries_.emplace_back(std::string(key), std::move(value));
        return entries_.back().second;
    }
    // False (and nothing added) when the key is already held.
    bool TryAdd(std::string key, V value) {
        auto [it, inserted] = index_.try_emplace(key, entries_.size());
        if (!inserted) return false;
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }
    bool Erase(std::string_view key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        std::size_t at = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [k, i] : index_)
            if (i > at) --i;
        return true;
    }
    // Removes every entry whose key satisfies pred, in one pass; returns the count.
    template <class Pred>
    std::size_t EraseIf(Pred pred) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < entries_.size(); ++r) {
            if (pred(std::string_view(entries_[r].first))) continue;
            if (w != r) entries_[w] = std::move(entries_[r]);
            ++w;
        }
        std::size_t removed = entries_.size() - w;
        if (removed == 0) return 0;
        entries_.resize(w);
        index_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
        return removed;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    void Reserve(std::size_t n) {
        entries_.reserve(n);
        index_.reserve(n);
    }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>> index_;
};

}  // namespace ba
