/*
 * Stores the data folder choice per engine, as a Folder subsystem that Path, Set and IsThrowaway
 * share.
 */
#include "engine/core/data_folder.h"

#include <cstdlib>

#include "engine/core/engine.h"

namespace eng::DataFolder {
namespace {

struct Folder {
    std::filesystem::path path;
    bool set = false;
    Durability durability = Durability::Kept;
};

}  // namespace

std::filesystem::path Default() {
    const char* env = std::getenv("BUFFARENA_DATA_DIR");
    // A variable that is set but empty counts as unset.
    return (env && *env) ? std::filesystem::path(env) : std::filesystem::path("buffarena-data");
}

const std::filesystem::path& Path() {
    Folder& f = Engine::Current().Subsystem<Folder>();
    // The default is worked out once and kept, so changing the environment after the first call
    // has no effect on this engine.
    if (!f.set) {
        f.path = Default();
        f.set = true;
    }
    return f.path;
}

void Set(const std::filesystem::path& folder, Durability durability) {
    Folder& f = Engine::Current().Subsystem<Folder>();
    f.path = folder;
    f.set = true;
    f.durability = durability;
}

bool IsThrowaway() {
    // HasCurrent comes first because Engine::Current aborts when there is no engine.
    return Engine::HasCurrent() && Engine::Current().Subsystem<Folder>().durability == Durability::Throwaway;
}

}  // namespace eng::DataFolder
