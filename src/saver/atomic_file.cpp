/*
 * Writes a sibling file and renames it over the target only after its data is flushed and its
 * descriptor closed. Failures after the file is created share one cleanup path, abandon, and
 * injected faults set errno so that they are reported like real ones.
 */
#include "src/saver/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/engine_local.h"

namespace ba {
namespace {

// Per engine, so that a test's fault stays in its own engine.
eng::EngineLocal<AtomicWriteStep> g_fault{AtomicWriteStep::None};

std::string Errno(const char* what, const std::filesystem::path& p) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

bool Fail(AtomicWriteStep step) {
    if (*g_fault != step) return false;
    errno = ENOSPC;
    return true;
}

// write may take fewer bytes than asked, so the loop advances by what was taken; an interrupted
// call is retried. Empty input succeeds at once.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t n) {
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

}  // namespace

void SetAtomicWriteFault(AtomicWriteStep step) { g_fault = step; }

bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, std::string& error) {
    std::filesystem::path tmp = target;
    // Staying in the target's folder keeps the rename within one file system.
    tmp += ".tmp";
    int fd = Fail(AtomicWriteStep::Create) ? -1 : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = Errno("cannot create", tmp);
        return false;
    }
    auto abandon = [&](const char* what) {
        // The message comes first because close and unlink may replace errno.
        error = Errno(what, tmp);
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    if (g_fault == AtomicWriteStep::PartialWrite) {
        WriteAll(fd, bytes.data(), bytes.size() / 2);
        errno = ENOSPC;
        return abandon("cannot write");
    }
    if (!WriteAll(fd, bytes.data(), bytes.size())) return abandon("cannot write");
    if (Fail(AtomicWriteStep::Flush) || ::fsync(fd) != 0) return abandon("cannot flush");
    if (::close(fd) != 0) {
        // The descriptor is spent even though close failed, so abandon must not close it again.
        fd = -1;
        return abandon("cannot close");
    }
    fd = -1;
    if (Fail(AtomicWriteStep::Rename) || std::rename(tmp.c_str(), target.c_str()) != 0) return abandon("cannot rename");
    // The rename itself reaches the disk with the folder's entry.
    std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so failing to open the folder does not change the result.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace ba
