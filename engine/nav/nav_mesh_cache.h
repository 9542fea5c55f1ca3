#pragma once
// Navigation meshes shared across the process: a mesh built once for a
// floor, its obstacles and the settings the build reads is handed to every
// engine that asks for the same again, on any thread. The mesh is only read
// after its build (queries and crowds read tiles and polygons, never change
// them), so engines share it without locks; each engine keeps its own query
// and crowd, which hold all per-use state.
#include <memory>
#include <span>

#include "engine/nav/nav_mesh.h"

class dtNavMesh;

namespace eng {

using SharedNavMesh = std::shared_ptr<const dtNavMesh>;

// The mesh for these inputs, built now or taken from an earlier build; null
// after logging why when it cannot be built.
SharedNavMesh SharedNavMeshFor(const Rect& floor, float floorY, std::span<const NavObstacle> obstacles,
                               const NavMeshSettings& settings);

// Builds so far that found their mesh ready (tests, benchmarks).
int SharedNavMeshHits();

}  // namespace eng
