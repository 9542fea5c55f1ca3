#include "engine/io/player_prefs.h"

#include <sqlite3.h>

#include <string>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng::PlayerPrefs {
namespace {

enum Kind { kInt = 0, kFloat = 1, kString = 2 };

struct Db {
    sqlite3* db = nullptr;
    std::filesystem::path path;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;

    ~Db() { Close(); }
    void Close() {
        for (sqlite3_stmt** s : {&get, &set, &del, &delAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close(db);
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

// Opens (or re-opens after a change of data folder) the database; nullptr on failure.
Db* Open() {
    Db& d = State();
    std::filesystem::path want = FilePath();
    if (d.db && d.path == want) return &d;
    d.Close();
    if (sqlite3_open(want.c_str(), &d.db) != SQLITE_OK) {
        Log::Error("Stored preferences: cannot open " + want.string() + ": " + (d.db ? sqlite3_errmsg(d.db) : "out of memory"));
        d.Close();
        return nullptr;
    }
    sqlite3_busy_timeout(d.db, 1000);
    char* err = nullptr;
    if (sqlite3_exec(d.db,
                     "PRAGMA journal_mode=WAL;"
                     "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                     nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error(std::string("Stored preferences: cannot set up ") + want.string() + ": " + (err ? err : "?"));
        sqlite3_free(err);
        d.Close();
        return nullptr;
    }
    if (!Prepare(d.db, "SELECT kind, value FROM prefs WHERE key = ?1", &d.get) ||
        !Prepare(d.db, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value", &d.set) ||
        !Prepare(d.db, "DELETE FROM prefs WHERE key = ?1", &d.del) ||
        !Prepare(d.db, "DELETE FROM prefs", &d.delAll)) {
        d.Close();
        return nullptr;
    }
    d.path = want;
    return &d;
}

void BindKey(sqlite3_stmt* s, std::string_view key) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Runs fn(statement) on the row of key when it holds a value of kind k.
template <class F>
bool Read(std::string_view key, Kind k, F&& fn) {
    Db* d = Open();
    if (!d) return false;
    sqlite3_reset(d->get);
    BindKey(d->get, key);
    bool found = false;
    if (sqlite3_step(d->get) == SQLITE_ROW && sqlite3_column_int(d->get, 0) == k) {
        fn(d->get);
        found = true;
    }
    sqlite3_reset(d->get);
    sqlite3_clear_bindings(d->get);
    return found;
}

template <class Bind>
void Write(std::string_view key, Kind k, Bind&& bind) {
    Db* d = Open();
    if (!d) return;
    sqlite3_reset(d->set);
    BindKey(d->set, key);
    sqlite3_bind_int(d->set, 2, k);
    bind(d->set);
    if (sqlite3_step(d->set) != SQLITE_DONE)
        Log::Error(std::string("Stored preferences: cannot store a value: ") + sqlite3_errmsg(d->db));
    sqlite3_reset(d->set);
    sqlite3_clear_bindings(d->set);
}

void Exec(sqlite3_stmt* (Db::*which), std::string_view key, bool bindKey) {
    Db* d = Open();
    if (!d) return;
    sqlite3_stmt* s = d->*which;
    sqlite3_reset(s);
    if (bindKey) BindKey(s, key);
    if (sqlite3_step(s) != SQLITE_DONE)
        Log::Error(std::string("Stored preferences: cannot delete: ") + sqlite3_errmsg(d->db));
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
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
    Read(key, kFloat, [&](sqlite3_stmt* s) { v = static_cast<float>(sqlite3_column_double(s, 1)); });
    return v;
}

std::string GetString(std::string_view key, std::string_view defaultValue) {
    std::string v(defaultValue);
    Read(key, kString, [&](sqlite3_stmt* s) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        v.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    });
    return v;
}

void SetInt(std::string_view key, int value) {
    Write(key, kInt, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
}

void SetFloat(std::string_view key, float value) {
    Write(key, kFloat, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

void SetString(std::string_view key, std::string_view value) {
    Write(key, kString, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool HasKey(std::string_view key) {
    Db* d = Open();
    if (!d) return false;
    sqlite3_reset(d->get);
    BindKey(d->get, key);
    bool found = sqlite3_step(d->get) == SQLITE_ROW;
    sqlite3_reset(d->get);
    sqlite3_clear_bindings(d->get);
    return found;
}

void DeleteKey(std::string_view key) { Exec(&Db::del, key, true); }

void DeleteAll() { Exec(&Db::delAll, {}, false); }

void Save() {
    Db* d = Open();
    if (!d) return;
    if (sqlite3_wal_checkpoint_v2(d->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
        Log::Warning(std::string("Stored preferences: checkpoint failed: ") + sqlite3_errmsg(d->db));
}

void Close() { State().Close(); }

}  // namespace eng::PlayerPrefs
