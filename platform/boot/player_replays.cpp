/*
 * Names, lists and prunes the replay files of a data folder, with the file name as the only index.
 * PlayerReplayName writes the time so that names sort by age, PlayerReplays filters and sorts by
 * name, and KeepNewestReplays deletes from the end of that list. A change to the name's form must
 * therefore suit all three.
 */
#include "platform/boot/player_replays.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "engine/core/data_folder.h"

namespace ba {

namespace {

constexpr std::string_view kPrefix = "match-";
constexpr std::string_view kExtension = ".replay";

bool IsPlayerReplay(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    // The strict comparison wants at least one character between prefix and extension: 6 + 7 = 13,
    // so "match-.replay" is refused.
    return name.size() > kPrefix.size() + kExtension.size() && name.starts_with(kPrefix) && name.ends_with(kExtension);
}

}  // namespace

std::filesystem::path PlayerReplaysFolder(const std::filesystem::path& dataFolder) { return dataFolder / "replays"; }
std::filesystem::path PlayerReplaysFolder() { return PlayerReplaysFolder(eng::DataFolder::Path()); }

std::string PlayerReplayName(std::uint64_t seed) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    char ms[8];
    // Zero padding keeps the width fixed, which sorting by name relies on: 09:05:02.045 UTC with
    // seed 5 ends in "-090502045-5".
    std::snprintf(ms, sizeof ms, "%03d", static_cast<int>(millis));
    return std::string(kPrefix) + stamp + ms + "-" + std::to_string(seed);
}

std::vector<std::filesystem::path> PlayerReplays(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && IsPlayerReplay(entry.path())) files.push_back(entry.path());
    // Names hold the time (then the seed and the match): the newest sort last.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.filename() > b.filename(); });
    return files;
}

bool KeepNewestReplays(const std::filesystem::path& folder, int keep, std::string& error) {
    const std::vector<std::filesystem::path> files = PlayerReplays(folder);
    // With keep 10 and 12 files, indices 10 and 11 go, the two oldest. A negative keep counts as 0
    // and removes them all.
    for (std::size_t i = static_cast<std::size_t>(std::max(keep, 0)); i < files.size(); ++i) {
        std::error_code ec;
        // A file already gone returns false without an error code, which is no failure.
        if (!std::filesystem::remove(files[i], ec) && ec) {
            error = "cannot remove the old replay " + files[i].string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace ba
