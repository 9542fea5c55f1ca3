#pragma once
// The application's persistent data folder: where the save file, stored
// preferences and service records live. Each engine has its own: the one
// given to Set, else BUFFARENA_DATA_DIR, else ./buffarena-data. A program
// that wants a platform folder by default (the per-user preference path)
// puts it in BUFFARENA_DATA_DIR at start-up when that is unset.
// Naming a folder creates nothing: the first writer creates it when it takes
// the folder's writer lock (engine/io/data_folder_access.h), so a read-only
// inspection leaves no trace.
#include <filesystem>

namespace eng::DataFolder {

// The current engine's folder.
const std::filesystem::path& Path();
// The folder an engine starts with (needs no engine): BUFFARENA_DATA_DIR, else
// ./buffarena-data.
std::filesystem::path Default();
// How much the folder's writes are worth: a player's folder (Kept) gets
// every guarantee, each file flushed to disk; a folder a run made for
// itself and throws away at the end (Throwaway: the lab's matches, sim
// without a data folder) is written without flushing, since a crash loses
// it anyway.
enum class Durability { Kept, Throwaway };

// Sets the current engine's folder. Later calls replace it.
void Set(const std::filesystem::path& folder, Durability durability = Durability::Kept);
// Whether the current engine's folder is a throwaway one (false without an engine).
bool IsThrowaway();

}  // namespace eng::DataFolder
