/*
 * Keeps three on/off settings in a cache per engine, backed by PlayerPrefs. Getters go through
 * Current, which reads the preferences once; setters change the cache, save at once and, for sound
 * and music, tell the audio. Load drops the cache so that the getters read again, then applies
 * sound and music.
 */
#include "src/profile/game_settings.h"

#include "engine/audio/audio.h"
#include "engine/core/engine_local.h"
#include "engine/io/player_prefs.h"
#include "src/profile/stored_keys.h"

namespace ba::GameSettings {
namespace {

struct Values {
    bool loaded = false;
    bool sound = true, music = true, haptics = true;
};

// Each engine reads its own data folder's preferences.
eng::EngineLocal<Values> g_values;

Values& V() { return g_values; }

// A key that was never written reads as 1, so settings start on; any stored value other than 0
// counts as on.
bool Read(const char* key) { return eng::PlayerPrefs::GetInt(key, 1) != 0; }

// Read once, then kept: the match asks at every base hit.
Values& Current() {
    Values& v = V();
    if (!v.loaded) {
        v.sound = Read(StoredKeys::SoundOn);
        v.music = Read(StoredKeys::MusicOn);
        v.haptics = Read(StoredKeys::HapticsOn);
        v.loaded = true;
    }
    return v;
}

void Write(const char* key, bool on) {
    eng::PlayerPrefs::SetInt(key, on ? 1 : 0);
    eng::PlayerPrefs::Save();
}

}  // namespace

bool SoundOn() { return Current().sound; }
bool MusicOn() { return Current().music; }
bool HapticsOn() { return Current().haptics; }

void SetSoundOn(bool on) {
    Current().sound = on;
    Write(StoredKeys::SoundOn, on);
    eng::Audio::SetSoundsOn(on);
}

void SetMusicOn(bool on) {
    Current().music = on;
    Write(StoredKeys::MusicOn, on);
    eng::Audio::SetMusicOn(on);
}

void SetHapticsOn(bool on) {
    Current().haptics = on;
    Write(StoredKeys::HapticsOn, on);
}

void Load() {
    V().loaded = false;
    eng::Audio::SetSoundsOn(SoundOn());
    eng::Audio::SetMusicOn(MusicOn());
}

}  // namespace ba::GameSettings
