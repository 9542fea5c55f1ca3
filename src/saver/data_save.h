#pragma once
// DataSave: the in-memory save store, ten typed maps from full keys
// (key + "_" + tag) to values, walked in insertion order. Its tag operations
// match by substring: a key belongs to tag t when it contains "_" + t.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/saver/ordered_map.h"
#include "src/saver/save_records.h"

namespace eng {
class BinaryWriter;
class BinaryReader;
}  // namespace eng

namespace ba {

class DataSave {
public:
    OrderedMap<bool> boolSave;
    OrderedMap<std::uint8_t> byteSave;
    OrderedMap<std::int16_t> shortSave;
    OrderedMap<std::int32_t> intSave;
    OrderedMap<std::int64_t> longSave;
    OrderedMap<float> floatSave;
    OrderedMap<std::string> stringSave;
    OrderedMap<Vec3> vector3Save;
    OrderedMap<ArrayWrapper> arraySave;
    OrderedMap<DictionaryWrapper> dictionarySave;

    // The ten sections, in the file's order, each with its name in the
    // store's JSON form: fn(name, map) for each. The one list of them; every
    // walk over the whole store goes through it.
    template <class F>
    void ForEachSection(F&& fn) {
        ForEachSectionOf(*this, fn);
    }
    template <class F>
    void ForEachSection(F&& fn) const {
        ForEachSectionOf(*this, fn);
    }

    bool HasKey(std::string_view key) const;
    bool HasTag(std::string_view tag) const;
    // Every matching key with each occurrence of "_" + tag removed, map by map.
    std::vector<std::string> GetKeysByTag(std::string_view tagToSearch) const;
    // Matching entries keep their keys and take their kind's empty value:
    // false, 0, 0.0, "", (0, 0, 0), or an empty array or dictionary of the
    // same element kind (a new list: an array's shared list is left alone).
    void ResetByTag(std::string_view tag);
    // Removes key from the first map (in map order) that holds it.
    void DeleteKey(std::string_view key);
    void DeleteAllKeysByTag(std::string_view tag);
    void DeleteAllKeys();
    std::size_t EntryCount() const;

    // The file's plaintext: ten sections in map order.
    void Serialize(eng::BinaryWriter& writer) const;
    // Reads the ten sections into this store, which must be empty. Throws
    // eng::BinaryReadError on truncated or malformed data and on a key held
    // twice in one section. Bytes after the last section are not read.
    void Deserialize(eng::BinaryReader& reader);

private:
    template <class Store, class F>
    static void ForEachSectionOf(Store& s, F& fn) {
        fn("bool", s.boolSave);
        fn("byte", s.byteSave);
        fn("short", s.shortSave);
        fn("int", s.intSave);
        fn("long", s.longSave);
        fn("float", s.floatSave);
        fn("string", s.stringSave);
        fn("vector3", s.vector3Save);
        fn("array", s.arraySave);
        fn("dictionary", s.dictionarySave);
    }

    void SaveBools(eng::BinaryWriter& writer) const;
    void SaveArray(eng::BinaryWriter& writer) const;
    void SaveDictionary(eng::BinaryWriter& writer) const;
    void LoadBools(eng::BinaryReader& reader);
    void LoadArray(eng::BinaryReader& reader);
    void LoadDictionary(eng::BinaryReader& reader);
};

// True when key contains "_" + tag (allocation-free).
bool KeyMatchesTag(std::string_view key, std::string_view tag);

}  // namespace ba
