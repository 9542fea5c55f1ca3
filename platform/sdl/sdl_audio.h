#pragma once
// The engine's audio on SDL2_mixer: effects on mixer channels, one music
// loop streamed. Without an audio device (headless, CI, a container) or in
// a build without SDL2_mixer it does not open, and the game plays silent:
// that is no error. SDL_AUDIODRIVER picks the driver as usual ("disk"
// writes the mixed sound to SDL_DISKAUDIOFILE, which tests listen to).
//
// The mix never clips: effects play with headroom (kEffectsGain) and a
// limiter on the mixed output holds every sample under kCeiling, pulling
// the level down at once on a peak and letting it back over kReleaseSeconds.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace ba::sdl {

class SdlAudio final : public eng::AudioBackend {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the device; false with the reason when there is none.
    bool Open(std::string& reason);
    bool isOpen() const { return open_; }

    bool Load(eng::SoundId id, const std::string& file, bool music) override;
    void PlayEffect(eng::SoundId id, float volume) override;
    void PlayMusic(eng::SoundId id) override;
    void StopMusic() override;
    void PauseMusic(bool paused) override;
    void SetMusicGain(float gain) override;

    static constexpr float kEffectsGain = 0.6f;
    static constexpr float kCeiling = 0.89f;  // of full scale: -1 dBFS
    static constexpr float kReleaseSeconds = 0.25f;

    // The limiter, on interleaved 16-bit samples at rate (exposed for tests).
    struct Limiter {
        float gain = 1.0f;
        float release = 0.0f;  // per sample, set from the rate
        void SetRate(int rate);
        void Process(std::int16_t* samples, int count, int channels);
    };

private:
    void Close();
    std::vector<void*> chunks_;  // Mix_Chunk* by clip id
    std::vector<void*> musics_;  // Mix_Music* by clip id
    bool open_ = false;
    bool musicHeld_ = false;
    Limiter limiter_;
    int channels_ = 2;
};

}  // namespace ba::sdl
