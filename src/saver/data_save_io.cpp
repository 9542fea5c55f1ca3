// The store's serialization: the plaintext of the save file.
#include <algorithm>

#include "engine/io/binary_reader.h"
#include "engine/io/binary_writer.h"
#include "src/saver/bit_flag.h"
#include "src/saver/data_save.h"

namespace ba {
namespace {

using eng::BinaryReader;
using eng::BinaryReadError;
using eng::BinaryWriter;

void WriteCount(BinaryWriter& w, std::size_t n) { w.WriteInt32(static_cast<std::int32_t>(n)); }

// A count that the remaining bytes can hold (every entry takes at least
// minBytes), so a damaged count can never make us reserve or loop wildly.
std::size_t ReadCount(BinaryReader& r, std::size_t minBytes) {
    std::int32_t n = r.ReadInt32();
    if (n < 0) throw BinaryReadError("negative count");
    // Dividing the remaining bytes avoids a product that could overflow: with 100 bytes left and
    // minBytes 6, a count of 16 passes and 17 throws. minBytes must not be 0.
    if (static_cast<std::size_t>(n) > r.Remaining() / minBytes) throw BinaryReadError("unexpected end of data");
    return static_cast<std::size_t>(n);
}

// The exact type picks the encoding at compile time and nothing in the output marks it, so
// ReadValue must keep a matching branch for each type here. The static_assert depends on T, so it
// fires only when a type without a branch is used.
template <class T>
void WriteValue(BinaryWriter& w, const T& v) {
    if constexpr (std::is_same_v<T, bool>) w.WriteBool(v);
    else if constexpr (std::is_same_v<T, char16_t>) w.WriteChar(v);
    else if constexpr (std::is_same_v<T, std::uint8_t>) w.WriteUInt8(v);
    else if constexpr (std::is_same_v<T, std::int16_t>) w.WriteInt16(v);
    else if constexpr (std::is_same_v<T, std::int32_t>) w.WriteInt32(v);
    else if constexpr (std::is_same_v<T, std::int64_t>) w.WriteInt64(v);
    else if constexpr (std::is_same_v<T, float>) w.WriteSingle(v);
    else if constexpr (std::is_same_v<T, double>) w.WriteDouble(v);
    else if constexpr (std::is_same_v<T, eng::Decimal>) w.WriteDecimal(v);
    else if constexpr (std::is_same_v<T, std::string>) w.WriteString(v);
    else if constexpr (std::is_same_v<T, Vec3>) {
        w.WriteSingle(v.x);
        w.WriteSingle(v.y);
        w.WriteSingle(v.z);
    } else static_assert(sizeof(T) == 0, "no encoding");
}

template <class T>
T ReadValue(BinaryReader& r) {
    if constexpr (std::is_same_v<T, bool>) return r.ReadBool();
    else if constexpr (std::is_same_v<T, char16_t>) return r.ReadChar();
    else if constexpr (std::is_same_v<T, std::uint8_t>) return r.ReadUInt8();
    else if constexpr (std::is_same_v<T, std::int16_t>) return r.ReadInt16();
    else if constexpr (std::is_same_v<T, std::int32_t>) return r.ReadInt32();
    else if constexpr (std::is_same_v<T, std::int64_t>) return r.ReadInt64();
    else if constexpr (std::is_same_v<T, float>) return r.ReadSingle();
    else if constexpr (std::is_same_v<T, double>) return r.ReadDouble();
    else if constexpr (std::is_same_v<T, eng::Decimal>) return r.ReadDecimal();
    else if constexpr (std::is_same_v<T, std::string>) return r.ReadString();
    else if constexpr (std::is_same_v<T, Vec3>) {
        // Separate statements fix the order x, y, z; as constructor arguments the reads could run
        // in any order.
        float x = r.ReadSingle();
        float y = r.ReadSingle();
        float z = r.ReadSingle();
        return Vec3(x, y, z);
    } else static_assert(sizeof(T) == 0, "no encoding");
}

template <class V>
void WriteSection(BinaryWriter& w, const OrderedMap<V>& m) {
    WriteCount(w, m.size());
    for (const auto& [key, value] : m) {
        w.WriteString(key);
        WriteValue(w, value);
    }
}

// TryAdd keeps the first entry and refuses the second, which ends the load here instead of letting
// one value silently win.
template <class V>
void AddUnique(OrderedMap<V>& m, std::string key, V value) {
    if (!m.TryAdd(std::move(key), std::move(value))) throw BinaryReadError("a key appears twice in one section");
}

template <class V>
void ReadSection(BinaryReader& r, OrderedMap<V>& m) {
    // An entry takes at least one byte of key and one of value, hence 2. The check also bounds the
    // Reserve below by the input's size.
    std::size_t n = ReadCount(r, 2);
    m.Reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::string key = r.ReadString();
        V value = ReadValue<V>(r);
        AddUnique(m, std::move(key), std::move(value));
    }
}

// Reads n elements of kind index I into a new list (the variant alternative I).
template <class List, std::size_t I = 0>
List ReadList(BinaryReader& r, std::size_t kind, std::size_t n) {
    if constexpr (I + 1 < std::variant_size_v<List>)
        if (kind != I) return ReadList<List, I + 1>(r, kind, n);
    using Alt = std::variant_alternative_t<I, List>;
    if constexpr (requires { typename Alt::element_type; }) {
        using Vec = typename Alt::element_type;
        auto list = std::make_shared<Vec>();
        list->reserve(std::min(n, r.Remaining()));
        for (std::size_t i = 0; i < n; ++i) list->push_back(ReadValue<typename Vec::value_type>(r));
        return List(std::in_place_index<I>, std::move(list));
    } else {
        Alt list;
        list.reserve(std::min(n, r.Remaining()));
        for (std::size_t i = 0; i < n; ++i) list.push_back(ReadValue<typename Alt::value_type>(r));
        return List(std::in_place_index<I>, std::move(list));
    }
}

// Packed values i .. i+W-1 of values into one flag set.
template <class Flags>
Flags Pack(const std::vector<bool>& values, std::size_t first) {
    Flags f;
    // The second bound is for a last block that is only part full: with 70 values and first = 64,
    // k stops after 5.
    for (std::size_t k = 0; k < static_cast<std::size_t>(Flags::W) && first + k < values.size(); ++k)
        if (values[first + k]) f.SetBit(static_cast<int>(k));
    return f;
}

}  // namespace

// Booleans, arrays and dictionaries have a layout of their own; every other
// section is keys and values one after the other.
void DataSave::Serialize(BinaryWriter& writer) const {
    // Nothing in the output marks where a section starts or which one it is, so the order of this
    // walk is part of the format.
    ForEachSection([&](const char*, const auto& map) {
        using V = typename std::remove_cvref_t<decltype(map)>::mapped_type;
        if constexpr (std::is_same_v<V, bool>) SaveBools(writer);
        else if constexpr (std::is_same_v<V, ArrayWrapper>) SaveArray(writer);
        else if constexpr (std::is_same_v<V, DictionaryWrapper>) SaveDictionary(writer);
        else WriteSection(writer, map);
    });
}

// A throw midway leaves the entries read so far in the store, so a caller must not take it for a
// complete one after a failure. The store must start empty because a key already present would
// count as a duplicate.
void DataSave::Deserialize(BinaryReader& reader) {
    ForEachSection([&](const char*, auto& map) {
        using V = typename std::remove_cvref_t<decltype(map)>::mapped_type;
        if constexpr (std::is_same_v<V, bool>) LoadBools(reader);
        else if constexpr (std::is_same_v<V, ArrayWrapper>) LoadArray(reader);
        else if constexpr (std::is_same_v<V, DictionaryWrapper>) LoadDictionary(reader);
        else ReadSection(reader, map);
    });
}

// Keys first, then the values packed into the narrowest flag set that holds
// them (one byte even for none), or 64-bit blocks beyond 64 values.
void DataSave::SaveBools(BinaryWriter& w) const {
    const std::size_t n = boolSave.size();
    WriteCount(w, n);
    // Keys and values are gathered in one walk, so flag i belongs to the i-th key written.
    std::vector<bool> values;
    values.reserve(n);
    for (const auto& [key, value] : boolSave) {
        w.WriteString(key);
        values.push_back(value);
    }
    // The width is not stored but follows from n: 8 values take one byte, 9 take two, 33 take
    // eight, and 65 take two 64-bit blocks. LoadBools repeats these limits, so both must change
    // together.
    if (n <= 8) w.WriteUInt8(Pack<BitFlag8>(values, 0).GetByte());
    else if (n <= 16) w.WriteUInt16(Pack<BitFlag16>(values, 0).GetShort());
    else if (n <= 32) w.WriteUInt32(Pack<BitFlag32>(values, 0).GetInt());
    else if (n <= 64) w.WriteUInt64(Pack<BitFlag64>(values, 0).GetLong());
    else
        for (std::size_t b = 0; b * 64 < n; ++b) w.WriteUInt64(Pack<BitFlag64>(values, b * 64).GetLong());
}

void DataSave::LoadBools(BinaryReader& r) {
    const std::size_t n = ReadCount(r, 1);
    std::vector<std::string> keys;
    keys.reserve(n);
    for (std::size_t i = 0; i < n; ++i) keys.push_back(r.ReadString());
    std::vector<std::uint64_t> blocks;
    // Widening to 64 bits keeps the bit positions, so one lookup serves all widths. For n = 0 this
    // still consumes the byte that SaveBools writes; skipping it would shift every later section.
    if (n <= 8) blocks.push_back(r.ReadUInt8());
    else if (n <= 16) blocks.push_back(r.ReadUInt16());
    else if (n <= 32) blocks.push_back(r.ReadUInt32());
    else
        for (std::size_t b = 0; b * 64 < n; ++b) blocks.push_back(r.ReadUInt64());
    boolSave.Reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Entry 69 is bit 5 of block 1: 69 / 64 = 1 and 69 % 64 = 5.
        bool value = BitFlag64(blocks[i / 64]).CheckBit(static_cast<int>(i % 64));
        AddUnique(boolSave, std::move(keys[i]), value);
    }
}

void DataSave::SaveArray(BinaryWriter& w) const {
    WriteCount(w, arraySave.size());
    for (const auto& entry : arraySave) {
        const ArrayWrapper& wrapper = entry.second;
        w.WriteString(entry.first);
        std::visit(
            [&](const auto& list) {
                WriteCount(w, list->size());
                w.WriteString(KindTag(wrapper.type()));
                // WriteValue goes by exact type, so the cast turns a proxy element, such as
                // std::vector<bool> hands out, into the plain value type.
                for (const auto& v : *list)
                    WriteValue(w, static_cast<typename std::decay_t<decltype(*list)>::value_type>(v));
            },
            wrapper.array);
    }
}

// An entry of an unknown kind tag is dropped; its elements cannot be sized,
// so the writer of such a file wrote none and the next entry follows.
void DataSave::LoadArray(BinaryReader& r) {
    // Six bytes are the least an entry takes: one for the key, four for the element count and one
    // for the tag.
    const std::size_t count = ReadCount(r, 6);
    for (std::size_t i = 0; i < count; ++i) {
        std::string key = r.ReadString();
        std::int32_t n = r.ReadInt32();
        std::string tag = r.ReadString();
        // A negative count fails even under an unknown tag. The upper bound waits until after the
        // skip, because an unknown kind's count may be positive with no elements behind it.
        if (n < 0) throw BinaryReadError("negative element count");
        auto kind = KindFromTag(tag);
        if (!kind) continue;
        if (static_cast<std::size_t>(n) > r.Remaining()) throw BinaryReadError("unexpected end of data");
        // The kind's number serves as the variant index, so the kinds and the alternatives of
        // ArrayList must keep the same order.
        ArrayWrapper wrapper{ReadList<ArrayList>(r, static_cast<std::size_t>(*kind), static_cast<std::size_t>(n))};
        AddUnique(arraySave, std::move(key), std::move(wrapper));
    }
}

void DataSave::SaveDictionary(BinaryWriter& w) const {
    WriteCount(w, dictionarySave.size());
    for (const auto& entry : dictionarySave) {
        const DictionaryWrapper& dict = entry.second;
        w.WriteString(entry.first);
        WriteCount(w, dict.keys.size());
        w.WriteString(KindTag(dict.dictionaryType()));
        std::visit(
            [&](const auto& values) {
                using T = typename std::decay_t<decltype(values)>::value_type;
                // Looping over the keys writes exactly the count announced above; values beyond
                // the last key are left out.
                for (std::size_t i = 0; i < dict.keys.size(); ++i) {
                    w.WriteString(dict.keys[i]);
                    // A record built in code with fewer values than keys writes the
                    // kind's empty value rather than reading past its list.
                    WriteValue(w, i < values.size() ? static_cast<T>(values[i]) : T{});
                }
            },
            dict.values);
    }
}

void DataSave::LoadDictionary(BinaryReader& r) {
    const std::size_t count = ReadCount(r, 6);
    for (std::size_t i = 0; i < count; ++i) {
        std::string key = r.ReadString();
        std::int32_t n = r.ReadInt32();
        std::string tag = r.ReadString();
        if (n < 0) throw BinaryReadError("negative entry count");
        // Unlike in LoadArray, this bound comes before the kind is known: even an unknown kind has
        // n strings to read, each at least one byte.
        if (static_cast<std::size_t>(n) > r.Remaining()) throw BinaryReadError("unexpected end of data");
        auto kind = KindFromTag(tag);
        if (!kind) {
            // Pairs of an unknown kind are read as keys without values; consuming them brings the
            // reader to the next entry.
            for (std::int32_t k = 0; k < n; ++k) r.ReadString();
            continue;
        }
        // The pairs fill a map, so a pair key may appear only once.
        DictionaryWrapper dict = DictionaryWrapper::Empty(*kind);
        std::vector<std::string> pairKeys;
        pairKeys.reserve(std::min(static_cast<std::size_t>(n), r.Remaining()));
        std::visit(
            [&](auto& values) {
                using T = typename std::decay_t<decltype(values)>::value_type;
                OrderedMap<bool> seen;
                for (std::int32_t k = 0; k < n; ++k) {
                    std::string pairKey = r.ReadString();
                    T value = ReadValue<T>(r);
                    // TryAdd gets a copy of pairKey, so the text is still whole for the move into
                    // pairKeys below.
                    if (!seen.TryAdd(pairKey, true)) throw BinaryReadError("a dictionary key appears twice");
                    pairKeys.push_back(std::move(pairKey));
                    values.push_back(std::move(value));
                }
            },
            dict.values);
        // Keys and values grew in step, so index i means the same pair in both, as SaveDictionary
        // expects.
        dict.keys = std::move(pairKeys);
        AddUnique(dictionarySave, std::move(key), std::move(dict));
    }
}

}  // namespace ba
