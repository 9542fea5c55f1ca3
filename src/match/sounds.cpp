#include "src/match/sounds.h"

#include <array>

#include "engine/audio/audio.h"

namespace ba::Sounds {
namespace {

constexpr std::array<const char*, kCueCount> kNames = {"shot",       "hit",        "death", "base_hit",
                                                       "spawn",      "nuke_ready", "nuke_blast", "tap",
                                                       "victory",    "defeat",     "rank_up"};

eng::SoundId Id(Cue cue) {
    static const std::array<eng::SoundId, kCueCount> ids = [] {
        std::array<eng::SoundId, kCueCount> a{};
        for (int i = 0; i < kCueCount; ++i) a[static_cast<std::size_t>(i)] = eng::Audio::Clip(kNames[static_cast<std::size_t>(i)]);
        return a;
    }();
    return ids[static_cast<std::size_t>(cue)];
}

}  // namespace

void Play(Cue cue, float volume) { eng::Audio::Play(Id(cue), volume); }

void MenuMusic() {
    static const eng::SoundId id = eng::Audio::MusicClip("music_menu");
    eng::Audio::PlayMusic(id);
}

void MatchMusic() {
    static const eng::SoundId id = eng::Audio::MusicClip("music_match");
    eng::Audio::PlayMusic(id);
}

const char* ClipName(Cue cue) { return kNames[static_cast<std::size_t>(cue)]; }
int PlayCount(Cue cue) { return eng::Audio::playCount(Id(cue)); }

}  // namespace ba::Sounds
