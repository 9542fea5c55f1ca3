#include "engine/core/data_folder.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng::DataFolder {
namespace {

struct Folder {
    std::filesystem::path path;
    bool set = false;
};

void Create(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    if (ec) Log::Error("Cannot create data folder " + p.string() + ": " + ec.message());
}

}  // namespace

std::filesystem::path Default() {
    const char* env = std::getenv("BUFFARENA_DATA_DIR");
    return (env && *env) ? std::filesystem::path(env) : std::filesystem::path("buffarena-data");
}

const std::filesystem::path& Path() {
    Folder& f = Engine::Current().Subsystem<Folder>();
    if (!f.set) {
        f.path = Default();
        f.set = true;
        Create(f.path);
    }
    return f.path;
}

void Set(const std::filesystem::path& folder) {
    Folder& f = Engine::Current().Subsystem<Folder>();
    f.path = folder;
    f.set = true;
    Create(f.path);
}

}  // namespace eng::DataFolder
