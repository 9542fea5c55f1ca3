#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include "platform/sdl/alsa_quiet.h"

#if BA_HAVE_SDL_MIXER
#include <SDL2/SDL_mixer.h>
#endif

namespace ba::sdl {

#if BA_HAVE_SDL_MIXER

namespace {
constexpr int kChannels = 16;  // effects at once; a seventeenth waits for a free channel or is dropped
constexpr int kMusicVolume = MIX_MAX_VOLUME * 70 / 100;  // under the effects

template <class T>
T* At(std::vector<void*>& v, eng::SoundId id) {
    return id >= 0 && id < static_cast<int>(v.size()) ? static_cast<T*>(v[static_cast<std::size_t>(id)]) : nullptr;
}
}  // namespace

bool SdlAudio::Open(std::string* reason) {
    if (open_) return true;
    QuietAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (reason) *reason = SDL_GetError();
        return false;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        if (reason) *reason = std::string("no OGG decoder: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (reason) *reason = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_VolumeMusic(kMusicVolume);
    open_ = true;
    return true;
}

void SdlAudio::Close() {
    if (!open_) return;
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
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
}

void SdlAudio::PlayMusic(eng::SoundId id) {
    Mix_Music* music = At<Mix_Music>(musics_, id);
    if (!open_ || !music) return;
    Mix_FadeInMusic(music, -1, 400);
}

void SdlAudio::StopMusic() {
    if (open_) Mix_HaltMusic();
}

#else  // built without SDL2_mixer: the window is silent

bool SdlAudio::Open(std::string* reason) {
    if (reason) *reason = "built without SDL2_mixer";
    return false;
}
void SdlAudio::Close() {}
bool SdlAudio::Load(eng::SoundId, const std::string&, bool) { return false; }
void SdlAudio::PlayEffect(eng::SoundId, float) {}
void SdlAudio::PlayMusic(eng::SoundId) {}
void SdlAudio::StopMusic() {}

#endif

SdlAudio::~SdlAudio() { Close(); }

}  // namespace ba::sdl
