#pragma once
// Writing files so that nothing a reader meets is ever half written.
//
// WriteFileAtomically replaces a whole file: a temporary file with a unique
// name beside the target (created exclusively, so it never follows a
// symlink or reuses another writer's file), written, flushed to disk and
// closed with every step checked, then renamed over the target, and the
// folder flushed. A crash, a full disk or a second writer at any moment
// leaves the old file or the new one, never a mix and never an empty file.
//
// AppendFile adds records to the end of a log file, each whole or not at all.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace eng {

// False with a message when any step fails. The temporary file is removed
// then, and the target is untouched, except after a failed flush of the
// folder: the new file is in place but may not survive a power cut.
// The file gets permissions `mode` less the process's umask: the owner's
// alone unless asked (kSharedFile for pictures and reports the user hands on).
inline constexpr int kPrivateFile = 0600;
inline constexpr int kSharedFile = 0644;
bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, std::string& error,
                         int mode = kPrivateFile);
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view text, std::string& error,
                         int mode = kPrivateFile);

// True when a new file can be made in folder: one of the temporary files
// above is created exclusively and removed again (errno tells why not).
bool CanCreateFileIn(const std::filesystem::path& folder);

// True for the names of WriteFileAtomically's temporary files
// (".buffarena-<target name>.tmp-" and six letters or digits).
bool IsTemporaryFileName(std::string_view fileName);

class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens the file for appending, creating it; never through a symlink.
    // When its last line was left unfinished (a crash mid-record), a line
    // break is added first so that the next record starts a line of its own.
    bool Open(const std::filesystem::path& file, std::string& error);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::filesystem::path& Path() const { return path_; }
    // Bytes in the file, as this writer knows it.
    std::uint64_t Size() const { return size_; }
    // Writes bytes at the end in one piece, handed to the system at once (no
    // buffer of ours to lose). On a failure the file is cut back to its
    // former length, so no partial record stays behind.
    bool Append(std::string_view bytes, std::string& error);

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::filesystem::path path_;
};

}  // namespace eng
