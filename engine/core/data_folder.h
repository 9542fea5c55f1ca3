#pragma once
// The application's persistent data folder: where the save file, stored
// preferences and service records live. The platform layer hands in its
// per-application folder; --data-dir or BUFFARENA_DATA_DIR override it.
// Naming a folder creates nothing: the first writer creates it when it takes
// the folder's writer lock (engine/io/data_folder_access.h), so a read-only
// inspection leaves no trace.
#include <filesystem>

namespace eng::DataFolder {

// The folder in use. Falls back to BUFFARENA_DATA_DIR, then ./buffarena-data,
// when nothing was set.
const std::filesystem::path& Path();
// Sets the folder. Later calls replace it.
void Set(const std::filesystem::path& folder);
// The platform's default, used unless BUFFARENA_DATA_DIR is set.
void SetPlatformDefault(const std::filesystem::path& folder);

}  // namespace eng::DataFolder
