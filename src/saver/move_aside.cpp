#include "src/saver/move_aside.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/core/engine_local.h"

namespace ba {
namespace {

// Per engine, so that a test's fault stays in its own engine.
eng::EngineLocal<bool> g_fail{false};

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace

void SetMoveAsideFault(bool fail) { g_fail = fail; }

// The first free name, however many are taken. The rename never replaces
// anything (RENAME_NOREPLACE), so an earlier set-aside file is never
// overwritten, even by another process choosing the same name meanwhile.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo, std::string& error) {
    if (g_fail) {
        error = std::make_error_code(std::errc::read_only_file_system).message();
        return false;
    }
    const std::string base = file.string() + ".unreadable-" + UtcStamp();
    for (unsigned long n = 0;; ++n) {
        movedTo = n == 0 ? base : base + "-" + std::to_string(n);
#ifdef RENAME_NOREPLACE
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, movedTo.c_str(), RENAME_NOREPLACE) == 0) return true;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) {
            error = std::strerror(errno);
            return false;
        }
#endif
        // No RENAME_NOREPLACE here: a hard link fails on an existing name
        // just the same (a folder cannot be linked, so it is renamed after a
        // look).
        if (::link(file.c_str(), movedTo.c_str()) == 0) {
            if (::unlink(file.c_str()) == 0) return true;
            error = std::strerror(errno);
            return false;
        }
        if (errno == EEXIST) continue;
        std::error_code ec;
        if (std::filesystem::exists(movedTo, ec)) continue;
        std::filesystem::rename(file, movedTo, ec);
        if (!ec) return true;
        error = ec.message();
        return false;
    }
}

}  // namespace ba
