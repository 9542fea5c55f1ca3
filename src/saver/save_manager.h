#pragma once
// SaveManager: the one front through which the program persists values, by
// key and tag. Every key is held as the full key key + "_" + tag, where an
// empty tag stands for CurrentTag() ("Username" with no tag: "Username_").
// Everything lives in memory; the file is written by SaveAll (see
// ShowDataSaved for when). Each engine has its own store (a match of its own).
//
// A load of an absent key logs "No existe Key: " + full key and returns the
// kind's default; a load of a present key in another kind than the one
// stored logs the mismatch and returns the default the same way. Nothing
// here throws to its caller. Hot path: Save and Load of existing scalar keys allocate
// nothing once the inspection lists have grown to the store's size.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/engine_local.h"
#include "engine/core/reflection.h"
#include "src/saver/bit_flag.h"
#include "src/saver/data_save.h"

namespace ba {

// A map type that may hold a key more than once (std::multimap and the
// like): its insert answers a plain iterator, with no "was it new".
template <class Map>
concept AllowsRepeatedKeys = requires(Map& m, const typename Map::value_type& v) {
    { m.insert(v) } -> std::same_as<typename Map::iterator>;
};

// A typed load of an entry that holds another kind, or a value that does
// not convert: unlike an absent key, the caller is told by this exception.
class SaveKindError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SaveManager {
public:
    // Reads the save file into a new store. A file that exists but cannot be
    // read is logged, moved aside to "save.dat.unreadable-<UTC time>" (or
    // that name with "-1", "-2" ... when taken; nothing is ever replaced)
    // and the front starts with an empty store. A process that may not write
    // the data folder leaves the file where it is and saves nothing.
    // With a pass phrase other than the built-in one, a file that does not
    // decipher or read is never moved: it is most likely sound and the
    // phrase wrong. Init then leaves it, saves nothing and Unreadable()
    // says why; a run should stop there rather than play a new profile.
    static void Init();
    // Empty unless the last Init refused the file as above.
    static const std::string& Unreadable() { return unreadable_; }
    // True when the file now holds the store.
    static bool SaveAll();
    // A new empty store; the file and the inspection lists are not touched.
    static void Clear();
    // Clear, and the save file deleted (when this run may write the data folder).
    static void Erase();

    static DataSave& SaveData();
    static const std::string& CurrentTag() { return currentTag_; }
    static void SetCurrentGlobalTag(std::string_view newTag) { currentTag_->assign(newTag); }
    static eng::EngineLocal<bool> instantSave;

    // The static data of the front, as the inspection shows it.
    static void Reflect(eng::TypeBuilder<SaveManager>& t);

    static void Save(std::string_view key, std::uint8_t byteDato, std::string_view tag = {});
    static void Save(std::string_view key, std::int16_t shortDato, std::string_view tag = {});
    static void Save(std::string_view key, std::int32_t intDato, std::string_view tag = {});
    static void Save(std::string_view key, std::int64_t longDato, std::string_view tag = {});
    static void Save(std::string_view key, float floatDato, std::string_view tag = {});
    static void Save(std::string_view key, std::string_view stringDato, std::string_view tag = {});
    static void Save(std::string_view key, const char* stringDato, std::string_view tag = {}) {
        Save(key, std::string_view(stringDato), tag);
    }
    static void Save(std::string_view key, const std::string& stringDato, std::string_view tag = {}) {
        Save(key, std::string_view(stringDato), tag);
    }
    static void Save(std::string_view key, bool boolDato, std::string_view tag = {});
    static void Save(std::string_view key, float x, float y, float z, std::string_view tag = {});
    static void Save(std::string_view key, BitFlag8 bitFlag, std::string_view tag = {});
    // Shares the caller's list: later changes to it show in the store.
    template <SaveElement T>
    static void Save(std::string_view key, SharedList<T> array, std::string_view tag = {}) {
        DataSave& d = SaveData();
        d.arraySave.Set(FullKey(key, tag), ArrayWrapper::Of<T>(std::move(array)));
        AfterSave();
    }
    // Copies the elements.
    template <SaveElement T>
    static void Save(std::string_view key, const std::vector<T>& array, std::string_view tag = {}) {
        Save<T>(key, std::make_shared<std::vector<T>>(array), tag);
    }
    // Any map from texts to T that holds each key once; keys and values are
    // copied in its order. A multimap does not compile: the file holds a key
    // once per dictionary, and the reader refuses one given twice.
    template <class Map>
    requires SaveElement<typename Map::mapped_type> && std::is_convertible_v<typename Map::key_type, std::string> &&
        (!AllowsRepeatedKeys<Map>)static void Save(std::string_view key, const Map& dictionary,
                                                   std::string_view tag = {}) {
        using T = typename Map::mapped_type;
        DictionaryWrapper w = DictionaryWrapper::Empty(ElementKindOf<T>::value);
        auto& values = std::get<std::vector<T>>(w.values);
        for (const auto& [k, v] : dictionary) {
            w.keys.emplace_back(k);
            values.push_back(v);
        }
        SaveData().dictionarySave.Set(FullKey(key, tag), std::move(w));
        AfterSave();
    }

    static std::int32_t LoadInt(std::string_view key, std::string_view tag = {});
    static std::uint8_t LoadByte(std::string_view key, std::string_view tag = {});
    static std::int16_t LoadShort(std::string_view key, std::string_view tag = {});
    static std::int64_t LoadLong(std::string_view key, std::string_view tag = {});
    static float LoadFloat(std::string_view key, std::string_view tag = {});
    static std::string LoadString(std::string_view key, std::string_view tag = {});
    static bool LoadBool(std::string_view key, std::string_view tag = {});
    static Vec3 LoadVector3(std::string_view key, std::string_view tag = {});
    static BitFlag8 LoadBitFlag8(std::string_view key, std::string_view tag = {});
    // A copy of the stored elements; nullopt (and an error in the log) when
    // absent. Throws SaveKindError when the stored kind is not T.
    template <SaveElement T>
    static std::optional<std::vector<T>> LoadArray(std::string_view key, std::string_view tag = {});
    template <SaveElement T>
    static std::optional<std::vector<T>> LoadList(std::string_view key, std::string_view tag = {}) {
        return LoadArray<T>(key, tag);
    }
    // Each value converted to T: the numeric kinds, decimals among them (with
    // booleans and characters), convert among themselves when the value fits;
    // texts only to their own kind. nullopt (and an error in the log) when
    // absent; throws SaveKindError when a value does not convert. The map walks in the stored
    // order, so saving it again keeps that order.
    template <SaveElement T>
    static std::optional<OrderedMap<T>> LoadDictionary(std::string_view key, std::string_view tag = {});

    static bool HasKey(std::string_view key, std::string_view tag = {});
    static bool HasTag(std::string_view tag);
    static std::vector<std::string> GetKeysByTag(std::string_view tag);
    static void ResetAllByTag(std::string_view tag);
    static void DeleteKey(std::string_view key, std::string_view tag = {});
    static void DeleteAllKeysByTag(std::string_view tag);
    static void DeleteAllKeys();

    // The inspection lists: a read-only mirror of the store for debugging views.
    static const std::vector<ShowBool>& ShowBools() { return inspect_->bools; }
    static const std::vector<ShowInt>& ShowInts() { return inspect_->ints; }
    static const std::vector<ShowLong>& ShowLongs() { return inspect_->longs; }
    static const std::vector<ShowFloat>& ShowFloats() { return inspect_->floats; }
    static const std::vector<ShowString>& ShowStrings() { return inspect_->strings; }
    static const std::vector<ShowVector3>& ShowVector3s() { return inspect_->vectors; }
    static const std::vector<std::string>& ShowArray() { return inspect_->arrays; }
    static const std::vector<std::string>& ShowDictionary() { return inspect_->dictionaries; }

    // key + "_" + (tag, or CurrentTag when tag is empty). The view stays valid
    // until the next call.
    static std::string_view FullKey(std::string_view key, std::string_view tag);

private:
    struct Inspection {
        std::vector<ShowBool> bools;
        std::vector<ShowInt> ints;
        std::vector<ShowLong> longs;
        std::vector<ShowFloat> floats;
        std::vector<ShowString> strings;
        std::vector<ShowVector3> vectors;
        std::vector<std::string> arrays;
        std::vector<std::string> dictionaries;
    };
    static void AfterSave();
    static void RebuildInspection();
    static void LogMissing(std::string_view fullKey);
    [[noreturn]] static void ThrowWrongKind(std::string_view fullKey, const std::string& problem);

    // Each engine has its own store, tag and inspection lists (see EngineLocal).
    static eng::EngineLocal<std::unique_ptr<DataSave>> data_;
    static eng::EngineLocal<std::string> currentTag_;
    static eng::EngineLocal<Inspection> inspect_;
    // Set when an unreadable file could not be moved aside: saving would
    // destroy it, so SaveAll refuses for the rest of the run.
    static eng::EngineLocal<bool> saveBlocked_;
    static eng::EngineLocal<std::string> unreadable_;
};

namespace detail {
// Converts one stored value; nullptr when it did, else what stood in the way.
template <class To, class From>
const char* ConvertElement(const From& v, To& out);
}  // namespace detail

template <SaveElement T>
std::optional<std::vector<T>> SaveManager::LoadArray(std::string_view key, std::string_view tag) {
    std::string_view full = FullKey(key, tag);
    const ArrayWrapper* w = SaveData().arraySave.Find(full);
    if (!w) {
        LogMissing(full);
        return std::nullopt;
    }
    const auto* list = std::get_if<SharedList<T>>(&w->array);
    if (!list) {
        ThrowWrongKind(full, std::string("the stored array holds ")
                                 .append(KindTag(w->type()))
                                 .append(", not ")
                                 .append(KindTag(ElementKindOf<T>::value)));
        return std::nullopt;
    }
    return std::vector<T>(**list);
}

template <SaveElement T>
std::optional<OrderedMap<T>> SaveManager::LoadDictionary(std::string_view key, std::string_view tag) {
    std::string_view full = FullKey(key, tag);
    const DictionaryWrapper* w = SaveData().dictionarySave.Find(full);
    if (!w) {
        LogMissing(full);
        return std::nullopt;
    }
    OrderedMap<T> out;
    const char* problem = nullptr;
    std::size_t at = 0;
    std::visit(
        [&](const auto& values) {
            for (; at < w->keys.size() && at < values.size() && !problem; ++at) {
                T value{};
                problem = detail::ConvertElement(values[at], value);
                if (!problem) out.Set(w->keys[at], std::move(value));
            }
        },
        w->values);
    if (problem) {
        ThrowWrongKind(full, std::string("the stored value of \"")
                                 .append(w->keys[at - 1])
                                 .append("\" cannot be read as ")
                                 .append(KindTag(ElementKindOf<T>::value))
                                 .append(" (")
                                 .append(problem)
                                 .append(")"));
        return std::nullopt;
    }
    return out;
}

namespace detail {
template <class To, class From>
const char* ConvertElement(const From& v, To& out) {
    if constexpr (std::is_same_v<To, From>) {
        out = v;
        return nullptr;
    } else if constexpr (std::is_arithmetic_v<To> && std::is_arithmetic_v<From>) {
        // Through long double: exact for every value of these kinds.
        long double x = static_cast<long double>(v);
        if constexpr (std::is_integral_v<To>) {
            if constexpr (std::is_floating_point_v<From>) {
                if (!(x == x)) return "it is not a number";
                x = std::nearbyint(x);  // to nearest, ties to even
            }
            if constexpr (std::is_same_v<To, bool>) {
                out = x != 0;
                return nullptr;
            }
            if (x < static_cast<long double>(std::numeric_limits<To>::min()) ||
                x > static_cast<long double>(std::numeric_limits<To>::max()))
                return "it does not fit";
            out = static_cast<To>(x);
        } else {
            out = static_cast<To>(x);
        }
        return nullptr;
    } else if constexpr (std::is_same_v<From, eng::Decimal> && std::is_arithmetic_v<To>) {
        if constexpr (std::is_floating_point_v<To>) {
            out = static_cast<To>(v.ToLongDouble());
        } else if constexpr (std::is_same_v<To, bool>) {
            out = (v.lo | v.mid | v.hi) != 0;
        } else {
            std::optional<std::int64_t> i = v.RoundToInt64();  // to nearest, ties to even
            if (!i || *i < static_cast<std::int64_t>(std::numeric_limits<To>::min()) ||
                (*i > 0 && static_cast<std::uint64_t>(*i) > static_cast<std::uint64_t>(std::numeric_limits<To>::max())))
                return "it does not fit";
            out = static_cast<To>(*i);
        }
        return nullptr;
    } else if constexpr (std::is_same_v<To, eng::Decimal> && std::is_arithmetic_v<From>) {
        if constexpr (std::is_integral_v<From>) {
            out = eng::Decimal::FromInteger(static_cast<std::int64_t>(v));
        } else {
            std::optional<eng::Decimal> d =
                eng::Decimal::FromReal(static_cast<double>(v), std::is_same_v<From, float> ? 7 : 15);
            if (!d) return "it does not fit";
            out = *d;
        }
        return nullptr;
    } else {
        return "texts convert only to texts";
    }
}
}  // namespace detail

}  // namespace ba
