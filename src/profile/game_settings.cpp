/*
 * Caches the player's choices per engine, backed by PlayerPrefs. The sound, music, haptics and
 * control getters go through Current, which reads the stored values on first use; their setters
 * update cache and storage together, and those for sound and music also tell eng::Audio. The usage
 * data answers bypass the cache.
 */
#include "src/profile/game_settings.h"

#include "engine/audio/audio.h"
#include "engine/core/engine_local.h"
#include "engine/io/player_prefs.h"
#include "src/profile/stored_keys.h"

namespace ba {

const char* ControlModeName(ControlMode mode) { return mode == ControlMode::Follow ? "follow" : "glide"; }
const char* ControlModeLabel(ControlMode mode) { return mode == ControlMode::Follow ? "FOLLOW FINGER" : "GLIDE"; }

// The match is exact, so "follow" is found and "FOLLOW" is not. A new mode must be added to this
// list as well as to the name functions.
std::optional<ControlMode> ControlModeNamed(std::string_view name) {
    for (ControlMode m : {ControlMode::Glide, ControlMode::Follow})
        if (name == ControlModeName(m)) return m;
    return std::nullopt;
}

}  // namespace ba

namespace ba::GameSettings {
namespace {

struct Values {
    bool loaded = false;
    bool sound = true, music = true, haptics = true;
    ControlMode controls = ControlMode::Glide;
    std::optional<ControlMode> overridden;
};

// Each engine reads its own data folder's preferences.
eng::EngineLocal<Values> g_values;

// The raw values, without triggering a read; Load needs them in that state.
Values& V() { return g_values; }

// A key that was never stored counts as on.
bool Read(const char* key) { return eng::PlayerPrefs::GetInt(key, 1) != 0; }

// Read once, then kept: the match asks at every base hit.
Values& Current() {
    Values& v = V();
    if (!v.loaded) {
        v.sound = Read(StoredKeys::SoundOn);
        v.music = Read(StoredKeys::MusicOn);
        v.haptics = Read(StoredKeys::HapticsOn);
        // Anything but the one known other value reads as the default.
        v.controls = eng::PlayerPrefs::GetInt(StoredKeys::Controls, 0) == 1 ? ControlMode::Follow : ControlMode::Glide;
        v.loaded = true;
    }
    return v;
}

void Write(const char* key, bool on) {
    eng::PlayerPrefs::SetInt(key, on ? 1 : 0);
    // Saved at every change, so a choice does not wait for a later save to be kept.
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

// No engine switch is set here; the choice takes effect wherever HapticsOn is asked.
void SetHapticsOn(bool on) {
    Current().haptics = on;
    Write(StoredKeys::HapticsOn, on);
}

ControlMode Controls() {
    const Values& v = Current();
    return v.overridden ? *v.overridden : v.controls;
}

void SetControls(ControlMode mode) {
    Values& v = Current();
    v.controls = mode;
    // Without this, Controls would go on returning the override instead of the mode just chosen.
    v.overridden.reset();
    eng::PlayerPrefs::SetInt(StoredKeys::Controls, mode == ControlMode::Follow ? 1 : 0);
    eng::PlayerPrefs::Save();
}

// Held in memory and not stored; it outranks the saved mode until SetControls is called, and Load
// keeps it.
void OverrideControls(ControlMode mode) { Current().overridden = mode; }

// Read afresh each time: asked rarely (an analytics event, a menu), and a
// consent must never lag behind what the player chose.
bool UsageDataShared() { return eng::PlayerPrefs::GetInt(StoredKeys::ShareUsageData, 0) == 1; }
void SetUsageDataShared(bool on) { Write(StoredKeys::ShareUsageData, on); }
// Kept apart from the answer, so a refusal (asked 1, shared 0) differs from a question not yet put
// (both 0).
bool UsageDataAsked() { return eng::PlayerPrefs::GetInt(StoredKeys::ShareUsageDataAsked, 0) == 1; }
void SetUsageDataAsked() { Write(StoredKeys::ShareUsageDataAsked, true); }

void Load() {
    const std::optional<ControlMode> overridden = V().overridden;
    // Clearing the flag makes the next Current call read the stored values again.
    V().loaded = false;
    Current().overridden = overridden;
    // Audio is told separately here because a fresh read changes just the cache.
    eng::Audio::SetSoundsOn(SoundOn());
    eng::Audio::SetMusicOn(MusicOn());
}

}  // namespace ba::GameSettings
