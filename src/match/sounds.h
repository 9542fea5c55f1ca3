#pragma once
// The game's sound cues and its two music loops. Each cue is a clip of
// assets/audio (made by scripts/make_sounds); the clips are registered on
// the first call, so a cue played during a match never allocates. Whether
// anything is heard is the player's setting (GameSettings) and the
// platform's (eng::Audio).
namespace ba::Sounds {

enum class Cue {
    Shot,
    Hit,
    Death,
    BaseHit,
    Spawn,
    NukeReady,
    NukeBlast,
    Tap,
    Victory,
    Defeat,
    RankUp,
};
inline constexpr int kCueCount = 11;

void Play(Cue cue, float volume = 1.0f);
// The loop of the screens around a match (login, matchmaking, game over).
void MenuMusic();
// The loop of a match in play.
void MatchMusic();

}  // namespace ba::Sounds
