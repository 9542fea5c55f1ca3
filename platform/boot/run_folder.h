#pragma once
// The data folder of one headless run: the one the caller named, or a fresh
// scratch folder (eng::ScratchFolders: ours alone, removed at the end with
// its writer lock given up, and on SIGINT or SIGTERM).
#include <filesystem>
#include <string>

namespace ba {

class RunFolder {
public:
    // given: the caller's folder ("" for a fresh one named
    // <prefix>-<process id>-XXXXXX in the system's temporary folder).
    // error() tells why none was made.
    RunFolder(const std::string& given, const char* prefix);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::filesystem::path path_;
    std::string error_;
    bool owned_ = false;
};

}  // namespace ba
