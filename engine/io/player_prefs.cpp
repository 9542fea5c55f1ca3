#include "engine/io/player_prefs.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/data_folder_access.h"

namespace eng::PlayerPrefs {
namespace {

// These numbers are stored in the kind column, so changing one makes existing rows read as another
// kind.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

// The statements belong to db and live only as long as it does. On a read-only handle set, del and
// delAll stay null. Close keeps path and writable, which OpenForWriting relies on after a failed
// open.
struct Db {
    sqlite3* db = nullptr;
    std::filesystem::path path;
    bool writable = false;  // opened read-write, by the data folder's writer
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;

    ~Db() { Close(); }
    void Close() {
        // Statements go first: sqlite3_close refuses with SQLITE_BUSY while one is left.
        // Finalizing a null statement does nothing, so a half-opened handle can be closed the same
        // way.
        for (sqlite3_stmt** s : {&get, &set, &del, &delAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db && sqlite3_close(db) != SQLITE_OK)
            Log::Error(std::string("Stored preferences: cannot close ") + path.string() + ": " + sqlite3_errmsg(db));
        db = nullptr;
    }
};

// One handle per engine, closed with it.
Db& State() { return Engine::Current().Subsystem<Db>(); }

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out) {
    if (sqlite3_prepare_v2(db, sql, -1, out, nullptr) != SQLITE_OK) {
        Log::Error(std::string("Stored preferences: cannot prepare statement: ") + sqlite3_errmsg(db));
        return false;
    }
    return true;
}

// "file:<path>?immutable=1", the path's bytes that a URI gives a meaning
// to written as %XX.
std::string ImmutableUri(const std::filesystem::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

// Opens (or re-opens after a change of data folder or of the right to write
// it) the database; nullptr when there is none to use. A process that may not
// write the folder opens an existing file read-only and creates none.
Db* Open() {
    Db& d = State();
    const std::filesystem::path want = FilePath();
    const bool writable = DataFolderAccess::CanWrite();
    if (d.db && d.path == want && d.writable == writable) return &d;
    d.Close();
    d.path = want;
    d.writable = writable;
    if (!writable) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(want, ec)) return nullptr;
    }
    // A reader that may not write the folder opens the file as immutable: no
    // lock, no -wal or -shm file beside it (a plain read-only open of a WAL
    // database makes both). What a running game has not yet checkpointed is
    // not seen; an inspection shows what the file holds.
    const int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    const std::string name = writable ? want.string() : ImmutableUri(want);
    if (sqlite3_open_v2(name.c_str(), &d.db, flags, nullptr) != SQLITE_OK) {
        Log::Error("Stored preferences: cannot open " + want.string() + ": " +
                   (d.db ? sqlite3_errmsg(d.db) : "out of memory"));
        d.Close();
        return nullptr;
    }
    if (sqlite3_busy_timeout(d.db, 1000) != SQLITE_OK) Log::Warning("Stored preferences: no busy timeout");
    if (writable) {
        char* err = nullptr;
        if (sqlite3_exec(
                d.db,
                // A throwaway folder's preferences need not reach the disk,
                // nor survive a crash: the journal stays in memory (no -wal
                // and -shm files to make and remove for every match).
                DataFolder::IsThrowaway()
                    ? "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY;"
                      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
                    : "PRAGMA journal_mode=WAL;"
                      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                nullptr, nullptr, &err) != SQLITE_OK) {
            Log::Error(std::string("Stored preferences: cannot set up ") + want.string() + ": " + (err ? err : "?"));
            sqlite3_free(err);
            d.Close();
            return nullptr;
        }
    }
    const bool prepared =
        Prepare(d.db, "SELECT kind, value FROM prefs WHERE key = ?1", &d.get) &&
        (!writable ||
         (Prepare(d.db,
                  "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                  "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                  &d.set) &&
          Prepare(d.db, "DELETE FROM prefs WHERE key = ?1", &d.del) && Prepare(d.db, "DELETE FROM prefs", &d.delAll)));
    if (!prepared) {
        d.Close();
        return nullptr;
    }
    return &d;
}

// The database to change, or nullptr: none (the failure is logged and
// counted), or this process may not write the folder (said once already).
Db* OpenForWriting() {
    Db* d = Open();
    if (d && d->writable) return d;
    // Null with writable set means the open itself failed, which counts as a lost write. Without
    // the right to write, the change is dropped without being counted.
    if (!d && State().writable) DataFolderAccess::NoteWriteFailure();  // Open asked a moment ago
    return nullptr;
}

// The key is parameter 1 in each statement that takes one. SQLITE_TRANSIENT makes SQLite copy the
// bytes, and the explicit length means the view needs no terminator.
bool BindKey(sqlite3_stmt* s, std::string_view key) {
    return sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// A reset ends the statement's hold on the database but keeps its bindings, so those are cleared
// separately.
void Finish(sqlite3_stmt* s) {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
}

// A write that did not reach the database: logged and counted.
void WriteFailed(Db& d, const char* what) {
    Log::Error(std::string("Stored preferences: cannot ") + what + ": " + sqlite3_errmsg(d.db));
    DataFolderAccess::NoteWriteFailure();
}

// Runs fn(statement) on the row of key when it holds a value of kind k
// (any kind when k is negative).
template <class F>
bool Read(std::string_view key, int k, F&& fn) {
    // The key is the primary key, so one step finds the only row or none. A row of another kind is
    // no error: after SetFloat, GetInt sees kind 1 instead of 0, fn does not run and the default
    // stands. fn must copy what it needs, because Finish ends the life of column pointers.
    Db* d = Open();
    if (!d) return false;
    sqlite3_reset(d->get);
    bool found = false;
    if (!BindKey(d->get, key)) {
        Log::Error(std::string("Stored preferences: cannot look a key up: ") + sqlite3_errmsg(d->db));
    } else {
        const int rc = sqlite3_step(d->get);
        if (rc == SQLITE_ROW && (k < 0 || sqlite3_column_int(d->get, 0) == k)) {
            fn(d->get);
            found = true;
        } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            Log::Error(std::string("Stored preferences: cannot read: ") + sqlite3_errmsg(d->db));
        }
    }
    Finish(d->get);
    return found;
}

template <class Bind>
void Write(std::string_view key, Kind k, Bind&& bind) {
    Db* d = OpenForWriting();
    if (!d) return;
    sqlite3_reset(d->set);
    if (!BindKey(d->set, key) || sqlite3_bind_int(d->set, 2, k) != SQLITE_OK || !bind(d->set))
        WriteFailed(*d, "bind a value");
    else if (sqlite3_step(d->set) != SQLITE_DONE) WriteFailed(*d, "store a value");
    Finish(d->set);
}

void Exec(sqlite3_stmt*(Db::*which), std::string_view key, bool bindKey) {
    Db* d = OpenForWriting();
    if (!d) return;
    sqlite3_stmt* s = d->*which;
    sqlite3_reset(s);
    if (bindKey && !BindKey(s, key)) WriteFailed(*d, "bind a key");
    else if (sqlite3_step(s) != SQLITE_DONE) WriteFailed(*d, "delete");
    Finish(s);
}

}  // namespace

std::filesystem::path FilePath() { return DataFolder::Path() / "prefs.sqlite"; }

int GetInt(std::string_view key, int defaultValue) {
    int v = defaultValue;
    Read(key, kInt, [&](sqlite3_stmt* s) { v = static_cast<int>(sqlite3_column_int64(s, 1)); });
    return v;
}

float GetFloat(std::string_view key, float defaultValue) {
    float v = defaultValue;
    // Each float is exact as a double, so a finite value set by SetFloat comes back unchanged.
    Read(key, kFloat, [&](sqlite3_stmt* s) { v = static_cast<float>(sqlite3_column_double(s, 1)); });
    return v;
}

std::string GetString(std::string_view key, std::string_view defaultValue) {
    std::string v(defaultValue);
    Read(key, kString, [&](sqlite3_stmt* s) {
        // The text is asked for before its byte count, so the count fits the form returned. A view
        // with a null pointer is stored as SQL NULL and comes back here as null with 0 bytes,
        // giving an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        v.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    });
    return v;
}

void SetInt(std::string_view key, int value) {
    Write(key, kInt, [&](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 3, value) == SQLITE_OK; });
}

void SetFloat(std::string_view key, float value) {
    Write(key, kFloat,
          [&](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, static_cast<double>(value)) == SQLITE_OK; });
}

void SetString(std::string_view key, std::string_view value) {
    Write(key, kString, [&](sqlite3_stmt* s) {
        return sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    });
}

bool HasKey(std::string_view key) {
    // A negative kind matches any row, so the stored type does not matter.
    return Read(key, -1, [](sqlite3_stmt*) {});
}

void DeleteKey(std::string_view key) { Exec(&Db::del, key, true); }

void DeleteAll() { Exec(&Db::delAll, {}, false); }

void Save() {
    Db* d = OpenForWriting();
    if (!d) return;
    // A passive checkpoint copies what it can without waiting for other connections.
    if (sqlite3_wal_checkpoint_v2(d->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
        WriteFailed(*d, "bring the journal into the file");
}

void Close() { State().Close(); }

}  // namespace eng::PlayerPrefs
