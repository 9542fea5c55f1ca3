#include "src/match/sounds.h"

#include <array>

#include "engine/audio/audio.h"
#include "engine/core/engine_local.h"

namespace ba::Sounds {
namespace {

constexpr std::array<const char*, kCueCount> kNames = {
    "shot", "hit", "death", "base_hit", "spawn", "nuke_ready", "nuke_blast", "tap", "victory", "defeat", "rank_up"};

// The mix: each cue's level, so that a match's loudest moment (a nuke's
// blast, mastered to -1 dBFS) sits at most 4 dB over the battle's median
// level (shots, hits and the music) and the mixer never needs to clip.
constexpr std::array<float, kCueCount> kLevels = {1.0f, 1.0f, 1.0f, 0.8f, 1.0f, 0.9f, 0.4f, 1.0f, 0.9f, 0.9f, 0.9f};

// The clips of one engine, registered at its first cue.
struct Clips {
    bool made = false;
    std::array<eng::SoundId, kCueCount> cues{};
    eng::SoundId menu = eng::kNoSound, match = eng::kNoSound;
};
eng::EngineLocal<Clips> g_clips;

Clips& Made() {
    Clips& c = g_clips;
    if (!c.made) {
        for (int i = 0; i < kCueCount; ++i)
            c.cues[static_cast<std::size_t>(i)] = eng::Audio::Clip(kNames[static_cast<std::size_t>(i)]);
        c.menu = eng::Audio::MusicClip("music_menu");
        c.match = eng::Audio::MusicClip("music_match");
        c.made = true;
    }
    return c;
}

eng::SoundId Id(Cue cue) { return Made().cues[static_cast<std::size_t>(cue)]; }

}  // namespace

void Play(Cue cue, float volume) { eng::Audio::Play(Id(cue), volume * kLevels[static_cast<std::size_t>(cue)]); }

void MenuMusic() { eng::Audio::PlayMusic(Made().menu); }
void MatchMusic() { eng::Audio::PlayMusic(Made().match); }

}  // namespace ba::Sounds
