#pragma once
// Every key the game keeps in the save file (through SaveManager, always with
// the empty tag) and in stored preferences. The tutorial flags are only ever
// tested for presence: whatever value they hold, a present key counts as done.
namespace ba::StoredKeys {

// Save file.
inline constexpr const char* CurrentRank = "CurrentRank";                      // 32-bit integer, default 0
inline constexpr const char* Username = "Username";                            // text, "AnonPlayer#NNNN"
inline constexpr const char* GamesWon = "GamesWon";                            // 32-bit integer, default 0
inline constexpr const char* GamesPlayed = "GamesPlayed";                      // 32-bit integer, default 0
inline constexpr const char* PlayerXP = "PlayerXP";                            // 32-bit float, default 0
inline constexpr const char* TutorialCompleted = "TutorialCompleted";          // boolean true, presence only
inline constexpr const char* NukeTutorialCompleted = "NukeTutorialCompleted";  // boolean true, presence only

// Stored preferences: the player's settings (32-bit integer, 1 on, 0 off;
// absent: on), written by the pause menu.
inline constexpr const char* SoundOn = "SoundOn";
inline constexpr const char* MusicOn = "MusicOn";
inline constexpr const char* HapticsOn = "HapticsOn";
// How a drag moves the buff area: 0 glide (absent: glide), 1 follow the finger.
inline constexpr const char* Controls = "Controls";
// Whether analytics may leave the device: 1 yes; 0 or absent: no (off until
// the player says so). Asked once, after the first match: then the second key
// is 1.
inline constexpr const char* ShareUsageData = "ShareUsageData";
inline constexpr const char* ShareUsageDataAsked = "ShareUsageDataAsked";

// Stored preferences (services front), followed by the day number 1, 3, 5 or 7.
inline constexpr const char* NotificationIdPrefix = "ID_NOTIFICATION_DAY_";      // 32-bit integer
inline constexpr const char* NotificationDatePrefix = "DATE_NOTIFICATION_DAY_";  // date-time text

}  // namespace ba::StoredKeys
