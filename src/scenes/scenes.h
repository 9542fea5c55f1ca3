#pragma once
// The game's scenes by build index: 0 the arena, 1 the user interface.
namespace ba {

void RegisterGameScenes();

}  // namespace ba
