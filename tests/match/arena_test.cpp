/*
 * Runs a started match for 40 seconds without placed units to check that both teams spawn and
 * units die.
 */
#include "tests/match/arena_fixture.h"

namespace ba::test {

TEST_F(ArenaTest, UnitsSpawnWalkAndFight) {
    LoadArena();
    Level().StartGame();
    RunFor(40.0f);
    EXPECT_GT(Spawner(Team::allies).totalSpawned, 5);
    EXPECT_GT(Spawner(Team::enemies).totalSpawned, 5);
    EXPECT_GT(Spawner(Team::allies).totalLost + Spawner(Team::enemies).totalLost, 0) << "nobody died in 40 s";
}

}  // namespace ba::test
