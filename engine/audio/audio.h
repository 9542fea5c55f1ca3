#pragma once
// Sound effects and music for game code, played by clip through the
// platform's mixer (an AudioBackend). No backend, or a platform without
// audio (headless runs, CI, a build without a mixer), is no error: the calls
// are then counted and nothing is heard.
//
//     static const eng::SoundId shot = eng::Audio::Clip("shot");  // once: allocates
//     eng::Audio::Play(shot);                                     // per event: never allocates
//
// A clip named "shot" is the resource "audio/shot.ogg". One clip plays at
// most once per kMinRepeatSeconds of real time: a volley of shots in one
// frame is one sound. Effects obey soundsOn, the music loop musicOn; both are
// the player's settings, applied by the game. Clips, settings and the
// backend belong to the current engine: every call needs one.
#include <string>
#include <string_view>

namespace eng {

using SoundId = int;  // -1: none
inline constexpr SoundId kNoSound = -1;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Loads the file for clip id (music: a loop streamed by the music
    // channel); false when it cannot be read or decoded.
    virtual bool Load(SoundId id, const std::string& file, bool music) = 0;
    virtual void PlayEffect(SoundId id, float volume) = 0;  // volume in [0, 1]
    virtual void PlayMusic(SoundId id) = 0;                 // loops until StopMusic or another PlayMusic
    virtual void StopMusic() = 0;
};

struct Audio {
    static constexpr double kMinRepeatSeconds = 0.06;

    // The clip of that name (the same id for the same name), registered on
    // first use and loaded by the backend now or when one is installed. A
    // missing file is logged once; its clip stays silent.
    static SoundId Clip(std::string_view name);
    static SoundId MusicClip(std::string_view name);
    static const std::string& ClipName(SoundId id);  // empty for an unknown id

    // volume is clamped to [0, 1]; kNoSound or an unknown id plays nothing.
    static void Play(SoundId id, float volume = 1.0f);
    // Starts the loop unless it is the one already playing; it is remembered
    // while the music is off and starts when it is turned on.
    static void PlayMusic(SoundId id);
    static void StopMusic();
    static SoundId currentMusic();

    static bool soundsOn();
    static void SetSoundsOn(bool on);
    static bool musicOn();
    static void SetMusicOn(bool on);

    // Not owned; null: silent. Loads every registered clip into it.
    static void SetBackend(AudioBackend* backend);
    static AudioBackend* backend();

    // Effects actually played (heard, if a backend is there) since the start, per clip.
    static int playCount(SoundId id);
};

}  // namespace eng
