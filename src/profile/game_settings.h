#pragma once
// The player's settings: sound effects, music and vibration, each on or off,
// how a drag moves the buff area (Controls), and whether usage data may be shared. They live in stored preferences (not
// the save file: a settings change must never touch the profile) under the keys of StoredKeys, default on, and are
// written at every change. Load applies them to the audio; the match asks
// HapticsOn before every vibration.
#include <optional>
#include <string_view>

namespace ba {

// How the player's drag moves the buff area.
enum class ControlMode {
    Glide,   // the drag's last step is the area's velocity, held while a touch rests
    Follow,  // the area keeps its offset to the finger on the floor and moves 1:1 with it
};

const char* ControlModeName(ControlMode mode);   // "glide", "follow"
const char* ControlModeLabel(ControlMode mode);  // as the settings show it: "GLIDE", "FOLLOW FINGER"
std::optional<ControlMode> ControlModeNamed(std::string_view name);

}  // namespace ba

namespace ba::GameSettings {

bool SoundOn();
bool MusicOn();
bool HapticsOn();
void SetSoundOn(bool on);
void SetMusicOn(bool on);
void SetHapticsOn(bool on);
ControlMode Controls();
void SetControls(ControlMode mode);  // stored
// For headless runs: this engine plays with mode whatever is stored, and
// stores nothing (a run must not change a player's setting).
void OverrideControls(ControlMode mode);
// "Share anonymous usage data": off until the player turns it on. Asked
// once (UsageDataAsked), after the first match; the setting stays in the pause menu.
bool UsageDataShared();
void SetUsageDataShared(bool on);
bool UsageDataAsked();
void SetUsageDataAsked();

// Reads the stored settings and applies sound and music to the audio (at
// start-up, and again after the data folder changes).
void Load();

}  // namespace ba::GameSettings
