#pragma once
// The player's own replays: the newest few matches kept as replay files in
// the data folder's "replays" folder, named match-<UTC time>-<seed>-<n>.replay
// so that their names sort by age. Only files of that form are counted and
// removed; anything else there is the player's.
#include <filesystem>
#include <string>
#include <vector>

namespace ba {

inline constexpr int kKeptReplays = 10;

// The folder in a data folder (the current engine's when none is given).
std::filesystem::path PlayerReplaysFolder(const std::filesystem::path& dataFolder);
std::filesystem::path PlayerReplaysFolder();
// The name a session's replays start with, from the time now and its seed.
std::string PlayerReplayName(std::uint64_t seed);
// The player's replays in the folder, newest first.
std::vector<std::filesystem::path> PlayerReplays(const std::filesystem::path& folder);
// Removes all but the newest `keep`; false (with the reason) when one could
// not be removed.
bool KeepNewestReplays(const std::filesystem::path& folder, int keep, std::string& error);

}  // namespace ba
