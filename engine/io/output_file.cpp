#include "engine/io/output_file.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <system_error>

#include "engine/io/file_write.h"

namespace eng::OutputFile {

bool IsStdout(std::string_view path) { return path == "-"; }

namespace {

// The reason a file cannot be written at path now, or empty.
std::string WhyNotWritable(const std::filesystem::path& path) {
    if (IsStdout(path.native())) return {};
    if (path.empty()) return "no file name given";
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return path.string() + " is a folder";
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, ec))
        return "cannot write " + path.string() + ": no folder " + folder.string();
    // The file itself is written later as a new file renamed over the name:
    // what counts is that the folder takes a new file. The name is never
    // opened, so a link standing there (dangling or not) is not followed.
    if (!eng::CanCreateFileIn(folder)) return "cannot write " + path.string() + ": " + std::strerror(errno);
    return {};
}

}  // namespace

bool CheckWritable(const std::filesystem::path& path, std::string& problem) {
    std::string why = WhyNotWritable(path);
    if (why.empty()) return true;
    problem = std::move(why);
    return false;
}

bool Write(const std::string& path, std::string_view text, std::ostream& out, std::string& error) {
    if (IsStdout(path)) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) error = "cannot write to standard output";
        return static_cast<bool>(out);
    }
    // Whole or not at all: a full disk leaves the old file, never half a report.
    std::string why;
    if (eng::WriteFileAtomically(path, text, why, eng::kSharedFile)) return true;
    error = "cannot write " + path + ": " + why;
    return false;
}

}  // namespace eng::OutputFile
