/*
 * Holds a run's data folder: a given path is used and left in place, one made here is removed by
 * the destructor.
 */
#include "platform/boot/run_folder.h"

#include "engine/core/log.h"
#include "engine/io/scratch_folders.h"

namespace ba {

RunFolder::RunFolder(const std::string& given, const char* prefix) {
    if (!given.empty()) {
        path_ = given;
        return;
    }
    path_ = eng::ScratchFolders::Make(prefix, &error_);
    // An empty path leaves nothing to remove.
    owned_ = !path_.empty();
}

RunFolder::~RunFolder() {
    if (!owned_) return;
    std::string why;
    if (!eng::ScratchFolders::Remove(path_, &why))
        eng::Log::Warning("Cannot remove the temporary data folder " + path_.string() + ": " + why);
}

}  // namespace ba
