/*
 * Builds the result-screen figures by summing counters that the spawners, bases and launchers keep
 * themselves, so it can be called during a match or after it without changing anything.
 */
#include "src/match/match_tally.h"

#include <vector>

#include "engine/core/engine.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/match/nuke_launcher.h"
#include "src/match/team_base.h"

namespace ba {

MatchTally TallyMatch(const LevelManager& level) {
    MatchTally t;
    auto side = [](Team team) { return ToInt(team) == 1 ? 1 : 0; };
    for (const auto& s : level.spawners)
        if (s) t.lost[side(s->team)] += s->totalLost;
    eng::Engine& engine = eng::Engine::Current();
    std::vector<TeamBase*> bases;
    // A base with side 0 and 3 arrivals adds 3 to breakIns[1].
    engine.FindObjectsOfType(bases);
    // A base counts the enemies that came in: they belong to the other side.
    for (const TeamBase* b : bases) t.breakIns[1 - side(b->baseTeam)] += b->arrivals;
    std::vector<NukeLauncher*> launchers;
    engine.FindObjectsOfType(launchers);
    for (const NukeLauncher* l : launchers) t.nukes[side(l->team)] += l->fired;
    // Before StartGame the duration stays 0.
    if (level.MatchStarted()) t.seconds = (level.gameOver ? level.endedAt : eng::Time::time()) - level.startedAt;
    return t;
}

}  // namespace ba
