#include "engine/io/file_write.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {
namespace {

// Temporary files carry the program's own prefix: a sweep of stale ones
// (DataFolderAccess) can then never take another program's file.
constexpr std::string_view kTempPrefix = ".buffarena-";
constexpr std::string_view kTempInfix = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;

std::string Reason(const std::string& what, const std::filesystem::path& p) {
    return what + " " + p.string() + ": " + std::strerror(errno);
}

// Writes all n bytes, through short writes and interruptions.
bool WriteAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

// The process's umask. Linux shows it in /proc/self/status; elsewhere it is
// read once by setting it (not again, while other threads may create files).
mode_t Umask() {
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found) return static_cast<mode_t>(mask);
    }
    static const mode_t once = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return once;
}

std::string TemporaryName(const std::filesystem::path& folder, const std::filesystem::path& target) {
    std::string tmp = (folder / (std::string(kTempPrefix) + target.filename().string())).string();
    tmp += kTempInfix;
    tmp.append(kTempSuffixLength, 'X');
    return tmp;
}

}  // namespace

bool CanCreateFileIn(const std::filesystem::path& folder) {
    std::string tmp = TemporaryName(folder, "check");
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(tmp.c_str());
    return true;
}

bool IsTemporaryFileName(std::string_view name) {
    if (name.size() <= kTempPrefix.size() + kTempInfix.size() + kTempSuffixLength) return false;
    if (name.substr(0, kTempPrefix.size()) != kTempPrefix) return false;
    std::size_t at = name.size() - kTempSuffixLength - kTempInfix.size();
    if (name.substr(at, kTempInfix.size()) != kTempInfix) return false;
    for (char c : name.substr(name.size() - kTempSuffixLength))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view text, std::string& error, int mode) {
    return WriteFileAtomically(target, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, error, mode);
}

bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, std::string& error,
                         int mode) {
    const std::filesystem::path folder = FolderOf(target);
    // mkostemp creates with O_CREAT | O_EXCL (mode 0600): a name that exists,
    // a symlink included, is never opened, and every writer gets its own file.
    std::string tmp = TemporaryName(folder, target);
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Reason("cannot create a temporary file in", folder);
        return false;
    }
    auto abandon = [&](const char* what) {
        error = Reason(what, target);
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    const mode_t wanted = static_cast<mode_t>(mode) & ~Umask();
    if (wanted != kPrivateFile && ::fchmod(fd, wanted) != 0) return abandon("cannot set the permissions of");
    if (!WriteAll(fd, reinterpret_cast<const char*>(bytes.data()), bytes.size())) return abandon("cannot write");
    if (::fsync(fd) != 0) return abandon("cannot flush");
    // A close can report what the flush did not (network file systems).
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon("cannot close");
    if (std::rename(tmp.c_str(), target.c_str()) != 0) return abandon("cannot replace");
    // The rename reaches the disk with the folder's entry. File systems that
    // cannot flush a folder say EINVAL; there is nothing more to do there.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = dfd >= 0 && (::fsync(dfd) == 0 || errno == EINVAL);
    if (!flushed) error = Reason("wrote the new file but cannot flush the folder", folder);
    if (dfd >= 0) ::close(dfd);
    return flushed;
}

// ---- AppendFile ---------------------------------------------------------------

AppendFile::~AppendFile() { Close(); }

void AppendFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

bool AppendFile::Open(const std::filesystem::path& file, std::string& error) {
    Close();
    path_ = file;
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason("cannot open", file);
        return false;
    }
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        if (statted) errno = EINVAL;
        error = Reason("not a regular file:", file);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(st.st_size);
    if (size_ > 0) {
        char last = '\n';
        int rfd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (rfd >= 0) {
            if (::pread(rfd, &last, 1, static_cast<off_t>(size_ - 1)) != 1) last = '\n';
            ::close(rfd);
        }
        if (last != '\n' && !Append("\n", error)) {
            Close();
            return false;
        }
    }
    return true;
}

bool AppendFile::Append(std::string_view bytes, std::string& error) {
    if (fd_ < 0) {
        errno = EBADF;
        error = Reason("not open:", path_);
        return false;
    }
    if (WriteAll(fd_, bytes.data(), bytes.size())) {
        size_ += bytes.size();
        return true;
    }
    error = Reason("cannot append to", path_);
    // Whatever part of the record made it in is taken out again.
    if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) error += " (and cannot cut off the partial record)";
    return false;
}

}  // namespace eng
