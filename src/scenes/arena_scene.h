#pragma once
// The arena scene (build index 0), built in code from the tuning data in the
// resource "arena": floor and obstacles (and the navigation mesh on them),
// both bases, spawners with their unit pools, buff areas, nuke launchers,
// the drag input, the AI opponent, the camera and the match controller.
#include <string>

namespace eng {
class Scene;
}

namespace ba {

// The resource the arena reads; tests and tools may point it elsewhere.
void SetArenaResource(std::string resourcePath);
const std::string& ArenaResource();

// Builds the arena into scene, every component's tuning fields read from the
// resource by the scene data loader. A bad value is logged and its field
// keeps its value; a file that is missing, is not JSON, or lacks the two
// teams is logged and leaves the scene empty (nothing crashes, no match
// starts).
void BuildArenaScene(eng::Scene& scene);

// The physics layers of the arena: "Character" (units) and "Floor" (drag ray).
inline constexpr const char* kFloorLayer = "Floor";

}  // namespace ba
