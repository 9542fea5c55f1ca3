#include "src/saver/move_aside.h"

#include <chrono>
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

bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo, std::string& error) {
    const std::string base = file.string() + ".unreadable-" + UtcStamp();
    movedTo = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(movedTo, ec) && n < 100; ++n) movedTo = base + "-" + std::to_string(n);
    if (g_fail) ec = std::make_error_code(std::errc::read_only_file_system);
    else std::filesystem::rename(file, movedTo, ec);
    if (ec) error = ec.message();
    return !ec;
}

}  // namespace ba
