#pragma once
// Stored preferences: the engine's small typed key-value store, kept in
// "prefs.sqlite" in the data folder. Every change is written through at once
// (prepared statements; a key is only ever a bound value, never SQL).
// Each engine keeps its own open handle (on its own data folder), closed with
// the engine. A key holds one value of one kind; reading it as another kind
// gives the default, as does an absent key. Only the data folder's writer
// (engine/io/data_folder_access.h) changes the file; any other process reads
// an existing one and its changes go nowhere. Every failed write is logged
// and counted as a failed write of the folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace eng::PlayerPrefs {

int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
// Brings every change to disk (changes are already written through; this
// checkpoints the journal so the single file is complete).
void Save();
// Closes the database; the next call opens the data folder's file again
// (used when the data folder changes, and by tests).
void Close();
// The file in use (or that would be used).
std::filesystem::path FilePath();

}  // namespace eng::PlayerPrefs
