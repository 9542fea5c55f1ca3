#pragma once
// The one identifier analytics carry: a random install id, made once from
// the system's entropy (never the game's generator, which a seed fixes) and
// kept in stored preferences; never tied to the player's name or profile.
// And the name of the file that keeps the records not yet sent.
#include <string>

namespace ba::collector {

inline constexpr const char kInstallIdKey[] = "AnalyticsInstallId";
inline constexpr const char kQueueFileName[] = "analytics-queue.json";

// 32 hex digits.
std::string NewInstallId();
// This install's id from stored preferences, made and stored the first time.
std::string StoredInstallId();

}  // namespace ba::collector
