#pragma once
// Recast build of a navigation mesh from a flat floor and box obstacles.
#include <span>

#include "engine/nav/nav_mesh.h"

class dtNavMesh;

namespace eng {

// A ready Detour mesh (free it with dtFreeNavMesh), or null after logging why.
dtNavMesh* BuildNavMeshData(const Rect& floor, float floorY, std::span<const NavObstacle> obstacles,
                            const NavMeshSettings& settings);

}  // namespace eng
