#include "engine/core/data_folder.h"

#include <cstdlib>

namespace eng::DataFolder {
namespace {
std::filesystem::path g_folder;
bool g_set = false;
}  // namespace

const std::filesystem::path& Path() {
    if (!g_set) {
        const char* env = std::getenv("BUFFARENA_DATA_DIR");
        g_folder = (env && *env) ? std::filesystem::path(env) : std::filesystem::path("buffarena-data");
        g_set = true;
    }
    return g_folder;
}

void Set(const std::filesystem::path& folder) {
    g_folder = folder;
    g_set = true;
}

void SetPlatformDefault(const std::filesystem::path& folder) {
    const char* env = std::getenv("BUFFARENA_DATA_DIR");
    Set((env && *env) ? std::filesystem::path(env) : folder);
}

}  // namespace eng::DataFolder
