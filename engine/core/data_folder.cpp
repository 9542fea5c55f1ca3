#include "engine/core/data_folder.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace eng::DataFolder {
namespace {
std::filesystem::path g_folder;
bool g_set = false;

void Create(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    if (ec) Log::Error("Cannot create data folder " + p.string() + ": " + ec.message());
}
}  // namespace

const std::filesystem::path& Path() {
    if (!g_set) {
        const char* env = std::getenv("BUFFARENA_DATA_DIR");
        g_folder = (env && *env) ? std::filesystem::path(env) : std::filesystem::path("buffarena-data");
        g_set = true;
        Create(g_folder);
    }
    return g_folder;
}

void Set(const std::filesystem::path& folder) {
    g_folder = folder;
    g_set = true;
    Create(g_folder);
}

void SetPlatformDefault(const std::filesystem::path& folder) {
    const char* env = std::getenv("BUFFARENA_DATA_DIR");
    Set((env && *env) ? std::filesystem::path(env) : folder);
}

}  // namespace eng::DataFolder
