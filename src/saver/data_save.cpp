/*
 * Each store-wide operation here runs one generic lambda over the ten maps through ForEachMap, so
 * none of them names a map itself. Tag matching goes through KeyMatchesTag, except in
 * GetKeysByTag, which needs the positions of the matches to cut them out. The walk has no early
 * exit, so the lookups and DeleteKey carry a flag that makes the remaining maps do nothing.
 */
#include "src/saver/data_save.h"

#include <tuple>

namespace ba {
namespace {

// Calls fn on each of the ten maps, in map order.
template <class Store, class F>
void ForEachMap(Store& s, F&& fn) {
    s.ForEachSection([&fn](const char*, auto& map) { fn(map); });
}

// The wrappers need the old value only for its element kind, which the empty one keeps.
template <class V>
V EmptyLike(const V& v) {
    if constexpr (std::is_same_v<V, ArrayWrapper>) return ArrayWrapper::Empty(v.type());
    else if constexpr (std::is_same_v<V, DictionaryWrapper>) return DictionaryWrapper::Empty(v.dictionaryType());
    else return V{};
}

}  // namespace

// Tries each underscore: in "a_b_gold", tag "gold" fails at the first and matches at the second. A
// prefix is enough, so "coins_golden" matches too.
bool KeyMatchesTag(std::string_view key, std::string_view tag) {
    for (std::size_t at = key.find('_'); at != std::string_view::npos; at = key.find('_', at + 1))
        if (key.substr(at + 1, tag.size()) == tag && key.size() - at - 1 >= tag.size()) return true;
    return false;
}

bool DataSave::HasKey(std::string_view key) const {
    bool found = false;
    ForEachMap(*this, [&](const auto& m) { found = found || m.Contains(key); });
    return found;
}

bool DataSave::HasTag(std::string_view tag) const {
    bool found = false;
    ForEachMap(*this, [&](const auto& m) {
        for (const auto& e : m) {
            if (found) return;
            found = KeyMatchesTag(e.first, tag);
        }
    });
    return found;
}

std::vector<std::string> DataSave::GetKeysByTag(std::string_view tagToSearch) const {
    std::string p(1, '_');  // built by append: g++ 12 -O3 warns falsely on "_" + string
    p.append(tagToSearch);
    std::vector<std::string> out;
    ForEachMap(*this, [&](const auto& m) {
        for (const auto& e : m) {
            const std::string& k = e.first;
            if (k.find(p) == std::string::npos) continue;
            std::string stripped;
            std::size_t from = 0;
            // With tag "t", "a_tb_t" yields "a", then "b" from position 3, then an empty rest:
            // "ab".
            for (std::size_t at = k.find(p); at != std::string::npos; at = k.find(p, from)) {
                stripped.append(k, from, at - from);
                from = at + p.size();
            }
            stripped.append(k, from);
            out.push_back(std::move(stripped));
        }
    });
    return out;
}

void DataSave::ResetByTag(std::string_view tag) {
    ForEachMap(*this, [&](auto& m) {
        for (auto& e : m)
            if (KeyMatchesTag(e.first, tag)) e.second = EmptyLike(e.second);
    });
}

// The same key held by a later map stays there.
void DataSave::DeleteKey(std::string_view key) {
    bool done = false;
    ForEachMap(*this, [&](auto& m) {
        if (!done) done = m.Erase(key);
    });
}

void DataSave::DeleteAllKeysByTag(std::string_view tag) {
    ForEachMap(*this, [&](auto& m) { m.EraseIf([&](std::string_view k) { return KeyMatchesTag(k, tag); }); });
}

void DataSave::DeleteAllKeys() {
    ForEachMap(*this, [](auto& m) { m.Clear(); });
}

std::size_t DataSave::EntryCount() const {
    std::size_t n = 0;
    ForEachMap(*this, [&](const auto& m) { n += m.size(); });
    return n;
}

}  // namespace ba
