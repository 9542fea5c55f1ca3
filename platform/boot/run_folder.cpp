#include "platform/boot/run_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#include "engine/io/data_folder_access.h"

namespace ba {

RunFolder::RunFolder(const std::string& given, const char* prefix) {
    if (!given.empty()) {
        path_ = given;
        return;
    }
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    std::string tmpl = (temp / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(tmpl.data())) {
        path_ = tmpl;
        owned_ = true;
    } else {
        error_ = "cannot make a temporary data folder in " + temp.string() + ": " + std::strerror(errno);
    }
}

RunFolder::~RunFolder() {
    if (!owned_) return;
    eng::DataFolderAccess::Release(path_);  // nobody writes it any more
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    if (ec) eng::Log::Warning("Cannot remove the temporary data folder " + path_.string() + ": " + ec.message());
}

}  // namespace ba
