#pragma once
// The player's settings: sound effects, music and vibration, each on or off.
// They live in stored preferences (not the save file: a settings change must
// never touch the profile) under the keys of StoredKeys, default on, and are
// written at every change. Load applies them to the audio; the match asks
// HapticsOn before every vibration.
namespace ba::GameSettings {

bool SoundOn();
bool MusicOn();
bool HapticsOn();
void SetSoundOn(bool on);
void SetMusicOn(bool on);
void SetHapticsOn(bool on);

// Reads the stored settings and applies sound and music to the audio (at
// start-up, and again after the data folder changes).
void Load();

}  // namespace ba::GameSettings
