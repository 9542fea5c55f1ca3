#pragma once
// The engine's audio on SDL2_mixer: effects on mixer channels, one music
// loop streamed. Without an audio device (headless, CI, a container) or in
// a build without SDL2_mixer it does not open, and the game plays silent:
// that is no error. SDL_AUDIODRIVER picks the driver as usual ("disk"
// writes the mixed sound to SDL_DISKAUDIOFILE, which tests listen to).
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
    bool Open(std::string* reason);
    bool isOpen() const { return open_; }

    bool Load(eng::SoundId id, const std::string& file, bool music) override;
    void PlayEffect(eng::SoundId id, float volume) override;
    void PlayMusic(eng::SoundId id) override;
    void StopMusic() override;

private:
    void Close();
    std::vector<void*> chunks_;  // Mix_Chunk* by clip id
    std::vector<void*> musics_;  // Mix_Music* by clip id
    bool open_ = false;
};

}  // namespace ba::sdl
