/*
 * Keeps one data folder path per engine, filled in from Default on the first Path call unless Set
 * came earlier.
 */
#include "engine/core/data_folder.h"

#include <cstdlib>

#include "engine/core/engine.h"

namespace eng::DataFolder {
namespace {

struct Folder {
    std::filesystem::path path;
    bool set = false;
};

}  // namespace

std::filesystem::path Default() {
    const char* env = std::getenv("BUFFARENA_DATA_DIR");
    return (env && *env) ? std::filesystem::path(env) : std::filesystem::path("buffarena-data");
}

const std::filesystem::path& Path() {
    Folder& f = Engine::Current().Subsystem<Folder>();
    // Once filled, the path stays until Set replaces it; later changes to the environment variable
    // have no effect.
    if (!f.set) {
        f.path = Default();
        f.set = true;
    }
    return f.path;
}

void Set(const std::filesystem::path& folder) {
    Folder& f = Engine::Current().Subsystem<Folder>();
    f.path = folder;
    f.set = true;
}

}  // namespace eng::DataFolder
