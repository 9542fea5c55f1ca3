#pragma once
// What happened in a match, for the result screen: units each side lost,
// units each side brought into the other's base, nukes each side fired and
// how long the match ran (game seconds, pauses and slow motion as the game
// clock counts them). Indexed by Team value.
namespace ba {

class LevelManager;

struct MatchTally {
    int lost[2] = {0, 0};
    int breakIns[2] = {0, 0};
    int nukes[2] = {0, 0};
    float seconds = 0;
};

// Counts the arena's spawners, bases and launchers now; the duration runs to
// the game over, or to now while the match goes on.
MatchTally TallyMatch(const LevelManager& level);

}  // namespace ba
