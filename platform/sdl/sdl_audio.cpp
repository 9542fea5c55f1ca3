/*
 * Plays effects and music through SDL_mixer and runs a limiter over the finished mix. Open must
 * succeed before Load has any effect, and a clip must be loaded before it can play; until then the
 * calls do nothing. Loaded clips sit in two tables indexed by sound id, which Close frees. The
 * limiter runs on the audio thread, the other methods on the caller's. Without SDL_mixer, stubs
 * keep the same interface.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/alsa_quiet.h"

#if BA_HAVE_SDL_MIXER
#include <SDL2/SDL_mixer.h>
#endif

namespace ba::sdl {

// The step is exponential: at 44100 Hz it is 1 - exp(-3 / 11025), about 0.00027 of the remaining
// distance per frame. A rate of zero or less counts as 44100, which avoids a division by zero.
void SdlAudio::Limiter::SetRate(int rate) {
    // Back to full level in about kReleaseSeconds (to 1/e in a third of it).
    release = 1.0f - std::exp(-3.0f / (kReleaseSeconds * static_cast<float>(rate > 0 ? rate : 44100)));
}

// gain carries over between calls, so a release continues smoothly across buffers. Samples left
// over after the last whole frame stay untouched.
void SdlAudio::Limiter::Process(std::int16_t* samples, int count, int channels) {
    constexpr float kFull = 32768.0f, kMost = kCeiling * kFull;
    if (channels < 1) channels = 1;
    for (int i = 0; i + channels <= count; i += channels) {
        // One gain for all channels of a frame, so the stereo image holds.
        float peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(static_cast<float>(samples[i + c])));
        gain += (1.0f - gain) * release;
        // Tested after the release step, so recovery cannot lift a peak over the ceiling. A peak
        // of 32768 at gain 1 sets gain to 0.89 and comes out near 29164.
        if (peak * gain > kMost) gain = kMost / peak;
        for (int c = 0; c < channels; ++c)
            samples[i + c] = static_cast<std::int16_t>(std::lrint(static_cast<float>(samples[i + c]) * gain));
    }
}

#if BA_HAVE_SDL_MIXER

namespace {
constexpr int kChannels = 16;  // effects at once; a seventeenth waits for a free channel or is dropped
constexpr int kMusicVolume = MIX_MAX_VOLUME * 50 / 100;  // under the effects

// Null for a negative id, an id past the table's end or a clip that never loaded.
template <class T>
T* At(std::vector<void*>& v, eng::SoundId id) {
    return id >= 0 && id < static_cast<int>(v.size()) ? static_cast<T*>(v[static_cast<std::size_t>(id)]) : nullptr;
}
}  // namespace

bool SdlAudio::Open(std::string& reason) {
    if (open_) return true;
    QuietAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    // From here each failure undoes the steps before it in reverse, leaving open_ false so that
    // Close has nothing to do.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        reason = std::string("no OGG decoder: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        reason = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_VolumeMusic(kMusicVolume);
    int rate = 44100, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    // The device may run at another rate or channel count than requested, and the limiter needs
    // the real ones before its callback is installed.
    Mix_QuerySpec(&rate, &format, &channels);
    limiter_.SetRate(rate);
    channels_ = channels;
    // Runs on the audio thread after every channel and the music are mixed.
    Mix_SetPostMix(
        [](void* self, Uint8* stream, int bytes) {
            auto* a = static_cast<SdlAudio*>(self);
            a->limiter_.Process(reinterpret_cast<std::int16_t*>(stream), bytes / 2, a->channels_);
        },
        this);
    open_ = true;
    musicHeld_ = false;
    return true;
}

// The callback goes first because it uses this object, then playback stops before the clips it
// reads are freed.
void SdlAudio::Close() {
    if (!open_) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (void* c : chunks_)
        if (c) Mix_FreeChunk(static_cast<Mix_Chunk*>(c));
    for (void* m : musics_)
        if (m) Mix_FreeMusic(static_cast<Mix_Music*>(m));
    chunks_.clear();
    musics_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

bool SdlAudio::Load(eng::SoundId id, const std::string& file, bool music) {
    if (!open_ || id < 0) return false;
    const auto index = static_cast<std::size_t>(id);
    // Both tables grow together, so one size check covers both. A slot already filled is kept,
    // while a failed load leaves null and can be tried again.
    if (chunks_.size() <= index) {
        chunks_.resize(index + 1, nullptr);
        musics_.resize(index + 1, nullptr);
    }
    if (music) {
        if (!musics_[index]) musics_[index] = Mix_LoadMUS(file.c_str());
        return musics_[index] != nullptr;
    }
    if (!chunks_[index]) chunks_[index] = Mix_LoadWAV(file.c_str());
    return chunks_[index] != nullptr;
}

void SdlAudio::PlayEffect(eng::SoundId id, float volume) {
    Mix_Chunk* chunk = At<Mix_Chunk>(chunks_, id);
    if (!open_ || !chunk) return;
    // With all channels busy this returns -1 and the effect is dropped. Volume stays with a
    // channel, so each play sets it anew: 1.0 becomes 76 of 128.
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(volume * kEffectsGain * MIX_MAX_VOLUME));
}

void SdlAudio::PlayMusic(eng::SoundId id) {
    Mix_Music* music = At<Mix_Music>(musics_, id);
    if (!open_ || !music) return;
    Mix_FadeInMusic(music, -1, 400);
    if (musicHeld_) Mix_PauseMusic();  // a track chosen under an ad waits for it
}

void SdlAudio::PauseMusic(bool paused) {
    // Kept even when no track is playing, so that PlayMusic can start the next one paused. Open
    // clears it.
    musicHeld_ = paused;
    if (!open_) return;
    if (paused) Mix_PauseMusic();
    else Mix_ResumeMusic();
}

void SdlAudio::SetMusicGain(float gain) {
    if (open_) Mix_VolumeMusic(static_cast<int>(static_cast<float>(kMusicVolume) * std::clamp(gain, 0.0f, 1.0f)));
}

void SdlAudio::StopMusic() {
    if (open_) Mix_HaltMusic();
}

#else  // built without SDL2_mixer: the window is silent

bool SdlAudio::Open(std::string& reason) {
    reason = "built without SDL2_mixer";
    return false;
}
void SdlAudio::Close() {}
bool SdlAudio::Load(eng::SoundId, const std::string&, bool) { return false; }
void SdlAudio::PlayEffect(eng::SoundId, float) {}
void SdlAudio::PlayMusic(eng::SoundId) {}
void SdlAudio::StopMusic() {}
void SdlAudio::PauseMusic(bool) {}
void SdlAudio::SetMusicGain(float) {}

#endif

SdlAudio::~SdlAudio() { Close(); }

}  // namespace ba::sdl
