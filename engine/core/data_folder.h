#pragma once
// The application's persistent data folder: where the save file, stored
// preferences and service records live. The platform layer hands in its
// per-application folder; --data-dir or BUFFARENA_DATA_DIR override it.
#include <filesystem>

namespace eng::DataFolder {

// The folder in use; created on first use. Falls back to ./buffarena-data
// when nothing was set.
const std::filesystem::path& Path();
// Sets the folder (creating it). Later calls replace it.
void Set(const std::filesystem::path& folder);
// The platform's default, used unless BUFFARENA_DATA_DIR is set.
void SetPlatformDefault(const std::filesystem::path& folder);

}  // namespace eng::DataFolder
