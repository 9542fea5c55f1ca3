/*
 * Keeps the game's saved values in one store in memory and serves saves, loads and queries on it
 * by full key. Init fills the store from the file, or starts an empty one and decides what happens
 * to a file that cannot be read; that decision later controls whether SaveAll may write. A save
 * changes the store, writes the file at once if instantSave is on, and then refreshes the lists
 * shown for inspection. The state is static, and full keys are built in one shared buffer, so each
 * must be used up before the next is made.
 */
#include "src/saver/save_manager.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/io/data_folder_access.h"
#include "src/saver/currency_manager.h"
#include "src/saver/move_aside.h"
#include "src/saver/saver.h"

namespace ba {

// Null until Init or the first call of SaveData.
eng::EngineLocal<std::unique_ptr<DataSave>> SaveManager::data_;
// Stands in for the tag when a caller of FullKey passes an empty one.
eng::EngineLocal<std::string> SaveManager::currentTag_;
// Copies of the store's keys and values, refilled by RebuildInspection; changing them does not
// change the store.
eng::EngineLocal<SaveManager::Inspection> SaveManager::inspect_;
eng::EngineLocal<bool> SaveManager::instantSave{false};
// Set when the file on disk must not be overwritten. In this code only Init sets or lifts it, so
// clearing the store does not make saving possible again.
eng::EngineLocal<bool> SaveManager::saveBlocked_{false};
eng::EngineLocal<std::string> SaveManager::unreadable_;

// The save system's types with static fields, registered with its front
// (which every program that keeps data links), so that the console's ggv
// reads them before any of them is used.
const eng::RegisterAtStart<SaveManager> kSaveManagerType;
const eng::RegisterAtStart<Saver> kSaverType;
const eng::RegisterAtStart<CurrencyManager> kCurrencyManagerType;

namespace {

eng::EngineLocal<std::string> g_fullKey;  // FullKey's answer, kept between calls

std::string& Scratch() { return g_fullKey; }

// Assigns in place so that a steady store rebuilds without allocating.
template <class Row, class V>
void Put(std::vector<Row>& rows, std::size_t& n, const std::string& key, const V& value) {
    // Rows past n are left from the previous rebuild and are reused. The caller has to cut the
    // list to n afterwards, or old rows would remain at its end.
    if (n == rows.size()) rows.emplace_back();
    rows[n].key.assign(key);
    rows[n].data = value;
    ++n;
}

}  // namespace

namespace {

template <class Row>
std::string RowsText(const std::vector<Row>& rows) {
    // Gives text such as "[gold_p1=5; lives_p1=3]", or "[]" without rows. A length above 1 means
    // that a row already follows the bracket, so a separator is due.
    std::string out = "[";
    for (const Row& r : rows) {
        if (out.size() > 1) out += "; ";
        if constexpr (std::is_same_v<decltype(r.data), Vec3>)
            out += r.key + "=" + eng::FormatValue(eng::Vec3{r.data.x, r.data.y, r.data.z});
        else out += r.key + "=" + eng::StaticText(r.data);
    }
    return out + "]";
}

}  // namespace

// Most entries are lambdas that make their text from the current state when they are called;
// instantSave is handed over as the variable itself. Calling the SaveData entry creates an empty
// store if there is none yet.
void SaveManager::Reflect(eng::TypeBuilder<SaveManager>& t) {
    t.Name("ba.SaveManager")
        .Package("com.Morlo.Saver")
        .Static("SaveData", [] { return std::to_string(SaveData().EntryCount()) + " entries"; })
        .Static("CurrentTag", [] { return CurrentTag(); })
        .Static("instantSave", &SaveManager::instantSave)
        .Static("ShowBool", [] { return RowsText(ShowBools()); })
        .Static("ShowInt", [] { return RowsText(ShowInts()); })
        .Static("ShowLong", [] { return RowsText(ShowLongs()); })
        .Static("ShowFloat", [] { return RowsText(ShowFloats()); })
        .Static("ShowString", [] { return RowsText(ShowStrings()); })
        .Static("ShowVector3", [] { return RowsText(ShowVector3s()); })
        .Static("ShowArray", [] { return eng::StaticText(ShowArray()); })
        .Static("ShowDictionary", [] { return eng::StaticText(ShowDictionary()); });
}

// Joins key and tag with an underscore: "gold" and "p1" give "gold_p1". The answer is a view of
// the shared buffer and holds only until the next call. A tag must not be a view of an earlier
// answer, because the buffer is overwritten before the tag is appended.
std::string_view SaveManager::FullKey(std::string_view key, std::string_view tag) {
    std::string& s = Scratch();
    s.assign(key);
    s += '_';
    s += tag.empty() ? std::string_view(*currentTag_) : tag;
    return s;
}

// Never returns an empty pointer's target: the store is made on demand. The reference holds until
// Init, Clear or Erase puts a new object in place.
DataSave& SaveManager::SaveData() {
    if (!data_) data_ = std::make_unique<DataSave>();
    return *data_;
}

void SaveManager::Init() {
    // The outcome of an earlier run is dropped first, so Init can be called again, for example
    // once the file has become readable.
    saveBlocked_ = false;
    unreadable_->clear();
    try {
        data_ = std::make_unique<DataSave>(Saver::Load());
    } catch (const SaveFileError& e) {
        // The game goes on with an empty store whatever the reason; the branches below only settle
        // the fate of the file and whether saving stays allowed.
        data_ = std::make_unique<DataSave>();
        const std::filesystem::path file = Saver::FilePath();
        std::filesystem::path movedTo;
        std::string why;
        // Has to be tested first: BadKey is not Io either, so with a phrase other than the default
        // the next branch would take it and block saving.
        if (e.reason == SaveFileError::Reason::BadKey) {
            // The file may be fine; it is our pass phrase that is unusable (and saving is too).
            eng::Log::Error(std::string("Save file not read: ") + e.what() + "; starting with an empty store");
        } else if (e.reason != SaveFileError::Reason::Io && !Saver::UsesDefaultPassPhrase()) {
            // Without a checksum a wrong phrase looks like a damaged file;
            // the file is the player's profile, so it stays untouched.
            saveBlocked_ = true;
            *unreadable_ = "the save file " + file.string() + " cannot be read with the pass phrase in use (" +
                           e.what() + "); it is left as it is. Run with the pass phrase it was written with (" +
                           Saver::kKeyEnvironment + ")";
            eng::Log::Error("Save file not read: " + *unreadable_);
        } else if (!eng::DataFolderAccess::CanWrite()) {
            // Only the folder's writer may move its files.
            saveBlocked_ = true;
            // The file is neither moved nor replaced in this case.
            eng::Log::Error("Save file " + file.string() + " is unreadable (" + e.what() +
                            "); left as it is, starting with an empty store that is not saved");
        } else if (MoveAside(file, movedTo, why)) {
            // saveBlocked_ stays false here: the old file has left its name, so the next save can
            // write a new one there without losing it.
            eng::Log::Error("Save file " + file.string() + " is unreadable (" + e.what() + "); kept as " +
                            movedTo.string() +
                            ", starting with an empty store. To restore it, quit the game and "
                            "rename " +
                            movedTo.filename().string() + " back to " + file.filename().string() +
                            " (it reads only with the pass phrase it was written with)");
        } else {
            // The unreadable file still has its name, and a save would write over it.
            saveBlocked_ = true;
            eng::Log::Error("Save file " + file.string() + " is unreadable (" + e.what() +
                            ") and could not be moved aside (" + why +
                            "); saving is disabled so it is not overwritten");
        }
    }
    // Needed on both paths, since the store was replaced either way and the lists still show the
    // previous one.
    RebuildInspection();
}

// Returns true only if the file was asked for and Saver::SaveAsked reports success. The check of
// the folder comes first, so a run that may not write gets no message here, while a blocked one
// logs an error each time.
bool SaveManager::SaveAll() {
    // A run that may not write the folder was told so once; it saves nothing.
    if (!eng::DataFolderAccess::CanWrite()) return false;
    if (saveBlocked_) {
        eng::Log::Error(
            "Error while saving file: saving is disabled (an unreadable save file is in the way)\n  at "
            "ba::SaveManager::SaveAll");
        return false;
    }
    return Saver::SaveAsked(SaveData());
}

// Replaces only the store in memory; the inspection lists keep their rows until the next rebuild.
void SaveManager::Clear() { data_ = std::make_unique<DataSave>(); }

void SaveManager::Erase() {
    Clear();
    Saver::Clear();
}

// The common end of the Save overloads. The result of SaveAll is not passed on, so a caller of
// Save cannot tell from it whether the file was written.
void SaveManager::AfterSave() {
    if (instantSave) SaveAll();
    RebuildInspection();
}

void SaveManager::RebuildInspection() {
    const DataSave& d = SaveData();
    // The counters live outside the walk because several sections can feed one list: after two
    // bytes and one short, ni is 3 and the first int goes to row 3.
    std::size_t nb = 0, ni = 0, nl = 0, nf = 0, ns = 0, nv = 0;
    auto keysOf = [](const auto& map, std::vector<std::string>& out) {
        std::size_t n = 0;
        for (const auto& e : map) {
            if (n == out.size()) out.emplace_back();
            out[n++].assign(e.first);
        }
        // Cuts off names left from a rebuild when the store held more entries.
        out.resize(n);
    };
    // The watch lists by kind: the three integer sections share one.
    d.ForEachSection([&](const char*, const auto& map) {
        using V = typename std::remove_cvref_t<decltype(map)>::mapped_type;
        if constexpr (std::is_same_v<V, ArrayWrapper>) keysOf(map, inspect_->arrays);
        else if constexpr (std::is_same_v<V, DictionaryWrapper>) keysOf(map, inspect_->dictionaries);
        else
            for (const auto& [k, v] : map) {
                // bool and the 64-bit integer are tested before the general integral case, which
                // would otherwise take them too and cut a long down to 32 bits.
                if constexpr (std::is_same_v<V, bool>) Put(inspect_->bools, nb, k, v);
                else if constexpr (std::is_same_v<V, std::int64_t>) Put(inspect_->longs, nl, k, v);
                else if constexpr (std::is_integral_v<V>) Put(inspect_->ints, ni, k, static_cast<std::int32_t>(v));
                else if constexpr (std::is_same_v<V, float>) Put(inspect_->floats, nf, k, v);
                else if constexpr (std::is_same_v<V, std::string>) Put(inspect_->strings, ns, k, v);
                else Put(inspect_->vectors, nv, k, v);
            }
    });
    // Cut only after the whole walk: doing it per section would be too early for the integer list,
    // which three sections fill.
    inspect_->bools.resize(nb);
    inspect_->ints.resize(ni);
    inspect_->longs.resize(nl);
    inspect_->floats.resize(nf);
    inspect_->strings.resize(ns);
    inspect_->vectors.resize(nv);
}

void SaveManager::LogMissing(std::string_view fullKey) {
    eng::Log::Error(std::string("No existe Key: ").append(fullKey));
}

void SaveManager::ThrowWrongKind(std::string_view fullKey, const std::string& problem) {
    throw SaveKindError(std::string("Wrong kind for Key: ").append(fullKey).append(": ").append(problem));
}

// Each type writes to a map of its own, so saving one full key as an int and as a float leaves two
// separate entries. The view from FullKey is used up by Set before AfterSave runs.
#define BA_SAVE_SCALAR(Type, map)                                                    \
    void SaveManager::Save(std::string_view key, Type value, std::string_view tag) { \
        SaveData().map.Set(FullKey(key, tag), value);                                \
        AfterSave();                                                                 \
    }
BA_SAVE_SCALAR(std::uint8_t, byteSave)
BA_SAVE_SCALAR(std::int16_t, shortSave)
BA_SAVE_SCALAR(std::int32_t, intSave)
BA_SAVE_SCALAR(std::int64_t, longSave)
BA_SAVE_SCALAR(float, floatSave)
BA_SAVE_SCALAR(bool, boolSave)
#undef BA_SAVE_SCALAR

void SaveManager::Save(std::string_view key, std::string_view stringDato, std::string_view tag) {
    std::string_view full = FullKey(key, tag);
    // An existing text is overwritten in place, which can reuse its memory. Append is reached only
    // when Find found nothing, so the key does not get a second entry.
    if (std::string* s = SaveData().stringSave.Find(full)) s->assign(stringDato);
    else SaveData().stringSave.Append(full, std::string(stringDato));
    AfterSave();
}

void SaveManager::Save(std::string_view key, float x, float y, float z, std::string_view tag) {
    SaveData().vector3Save.Set(FullKey(key, tag), Vec3(x, y, z));
    AfterSave();
}

// Stored as a plain byte, so LoadByte and LoadBitFlag8 read the same entry.
void SaveManager::Save(std::string_view key, BitFlag8 bitFlag, std::string_view tag) {
    Save(key, bitFlag.GetByte(), tag);
}

// Looks only in the section of its own type: a value saved as an int is missing for LoadLong,
// which logs the full key and returns 0. The fallback is not stored.
#define BA_LOAD_SCALAR(Name, Type, map, fallback)                                    \
    Type SaveManager::Name(std::string_view key, std::string_view tag) {             \
        std::string_view full = FullKey(key, tag);                                   \
        if (const auto* v = SaveData().map.Find(full)) return static_cast<Type>(*v); \
        LogMissing(full);                                                            \
        return fallback;                                                             \
    }
BA_LOAD_SCALAR(LoadInt, std::int32_t, intSave, 0)
BA_LOAD_SCALAR(LoadByte, std::uint8_t, byteSave, 0)
BA_LOAD_SCALAR(LoadShort, std::int16_t, shortSave, 0)
BA_LOAD_SCALAR(LoadLong, std::int64_t, longSave, 0)
BA_LOAD_SCALAR(LoadFloat, float, floatSave, 0.0f)
BA_LOAD_SCALAR(LoadString, std::string, stringSave, std::string())
BA_LOAD_SCALAR(LoadBool, bool, boolSave, false)
BA_LOAD_SCALAR(LoadVector3, Vec3, vector3Save, Vec3())
#undef BA_LOAD_SCALAR

BitFlag8 SaveManager::LoadBitFlag8(std::string_view key, std::string_view tag) { return BitFlag8(LoadByte(key, tag)); }

bool SaveManager::HasKey(std::string_view key, std::string_view tag) { return SaveData().HasKey(FullKey(key, tag)); }
// The tag goes on as given here and in the other calls by tag; an empty one is not replaced by the
// current tag as in FullKey.
bool SaveManager::HasTag(std::string_view tag) { return SaveData().HasTag(tag); }
std::vector<std::string> SaveManager::GetKeysByTag(std::string_view tag) { return SaveData().GetKeysByTag(tag); }
void SaveManager::ResetAllByTag(std::string_view tag) { SaveData().ResetByTag(tag); }
// Like the other deletes and the reset, it does not go through AfterSave: the file is not written,
// even with instantSave on, and the inspection lists stay as they are until the next rebuild.
void SaveManager::DeleteKey(std::string_view key, std::string_view tag) { SaveData().DeleteKey(FullKey(key, tag)); }
void SaveManager::DeleteAllKeysByTag(std::string_view tag) { SaveData().DeleteAllKeysByTag(tag); }
void SaveManager::DeleteAllKeys() { SaveData().DeleteAllKeys(); }

}  // namespace ba
