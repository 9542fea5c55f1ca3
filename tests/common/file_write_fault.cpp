/*
 * Holds one process-wide choice of failing step, which each wrapper compares with its own step
 * before it passes the call on. A chosen step keeps failing until SetFileWriteFault picks another
 * or None.
 */
#include "tests/common/file_write_fault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace ba::test {
namespace {

// Relaxed order is enough because no other data is published through this value.
std::atomic<FileWriteFault> g_chosen{FileWriteFault::None};

// True, with errno set as a full disk sets it, when this step is to fail.
bool Fails(FileWriteFault step) {
    if (g_chosen.load(std::memory_order_relaxed) != step) return false;
    errno = ENOSPC;
    return true;
}

// A descriptor that fstat cannot read counts as no folder, so its flush falls under Flush.
bool IsFolder(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void SetFileWriteFault(FileWriteFault fault) { g_chosen.store(fault, std::memory_order_relaxed); }

}  // namespace ba::test

// The linker sends the project's own calls of these functions here
// (-Wl,--wrap=NAME); __real_NAME is the system's.
extern "C" {
int __real_mkostemp(char* pattern, int flags);
int __real_open(const char* path, int flags, ...);
ssize_t __real_write(int fd, const void* data, size_t n);
int __real_fsync(int fd);
int __real_close(int fd);
int __real_rename(const char* from, const char* to);

int __wrap_mkostemp(char* pattern, int flags) {
    using ba::test::FileWriteFault;
    if (ba::test::Fails(FileWriteFault::Create)) return -1;
    return __real_mkostemp(pattern, flags);
}

int __wrap_open(const char* path, int flags, ...) {
    using ba::test::FileWriteFault;
    // The mode argument exists only with O_CREAT; reading it otherwise would be undefined. Opens
    // without O_CREAT never fail here, so reading stays possible under the Create fault.
    mode_t mode = 0;
    if (flags & O_CREAT) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
        if (ba::test::Fails(FileWriteFault::Create)) return -1;
    }
    return __real_open(path, flags, mode);
}

ssize_t __wrap_write(int fd, const void* data, size_t n) {
    using ba::test::FileWriteFault;
    if (ba::test::g_chosen.load(std::memory_order_relaxed) == FileWriteFault::PartialWrite) {
        // Of 7 bytes 3 are written, of 1 byte none. The caller sees plain failure though part of
        // the data is in the file; errno is set afterwards, as the real write may change it.
        if (n / 2 > 0) (void)__real_write(fd, data, n / 2);
        errno = ENOSPC;
        return -1;
    }
    return __real_write(fd, data, n);
}

int __wrap_fsync(int fd) {
    using ba::test::FileWriteFault;
    // The descriptor's kind tells the flush of a file's data from that of its folder, so each can
    // fail alone.
    if (ba::test::Fails(ba::test::IsFolder(fd) ? FileWriteFault::FolderFlush : FileWriteFault::Flush)) return -1;
    return __real_fsync(fd);
}

int __wrap_close(int fd) {
    using ba::test::FileWriteFault;
    if (ba::test::g_chosen.load(std::memory_order_relaxed) == FileWriteFault::Close) {
        __real_close(fd);  // the descriptor goes all the same, as after a real failed close
        errno = ENOSPC;
        return -1;
    }
    return __real_close(fd);
}

int __wrap_rename(const char* from, const char* to) {
    using ba::test::FileWriteFault;
    // Nothing is moved, so both names stay as they were.
    if (ba::test::Fails(FileWriteFault::Rename)) return -1;
    return __real_rename(from, to);
}
}
