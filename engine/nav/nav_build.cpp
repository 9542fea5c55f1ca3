/*
 * Turns a flat rectangle and a set of boxes into one single-tile Detour mesh. The floor goes
 * through Recast as two triangles: they become a heightfield, boxes are cut out, the rest is
 * shrunk by the agent's radius, then traced into contours and polygons that Detour packs into one
 * block. Each stage reads what the one before it made, so the order is fixed. Intermediate objects
 * sit in unique_ptrs and go on any early return. A failed stage is logged through Fail and ends
 * the build with null.
 */
#include "engine/nav/nav_build.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/log.h"

namespace eng {
namespace {

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Detour's query filter rejects a polygon whose flags are all zero, so walkable ones need at least
// one bit.
constexpr unsigned short kWalkableFlag = 1;

// Its result is thrown away in "return Fail(...), nullptr", which logs the step and then yields
// null.
bool Fail(const char* step) {
    Log::Error(std::string("NavMesh build failed: ") + step);
    return false;
}

}  // namespace

dtNavMesh* BuildNavMeshData(const Rect& floor, float floorY, std::span<const NavObstacle> obstacles,
                            const NavMeshSettings& s) {
    const float x0 = floor.x, z0 = floor.y, x1 = floor.x + floor.width, z1 = floor.y + floor.height;
    // The winding makes both triangle normals point up (+Y). Reversed, the slope test would find
    // no walkable triangle and the mesh would be empty.
    const float verts[] = {x0, floorY, z0, x0, floorY, z1, x1, floorY, z1, x1, floorY, z0};
    const int tris[] = {0, 1, 2, 0, 2, 3};
    unsigned char triAreas[2] = {0, 0};

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = 45.0f;
    // Height and radius round up and climb rounds down, so whole cells never promise more room
    // than the agent has: a radius of 0.5 with cells of 0.3 becomes 2 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells, not world units: with cells of 0.25, 64 cells are 4 square units.
    // Smaller isolated islands are dropped.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = 1.0f * cfg.ch;
    cfg.bmin[0] = x0;
    cfg.bmin[1] = floorY - 1.0f;
    cfg.bmin[2] = z0;
    cfg.bmax[0] = x1;
    cfg.bmax[1] = floorY + s.agentHeight + 1.0f;
    cfg.bmax[2] = z1;
    // Checked before Recast converts the size to ints.
    if (!(static_cast<double>(floor.width) / cfg.cs * (static_cast<double>(floor.height) / cfg.cs) <= 16e6)) {
        // The test is negated so that NaN ends here too. A floor of 1000 by 1000 with cells of
        // 0.25 gives exactly 16 million and still passes.
        Fail("floor too large for the cell size (over 16 million cells)");
        return nullptr;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("heightfield"), nullptr;
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, 4, tris, 2, triAreas);
    if (!rcRasterizeTriangles(&ctx, verts, 4, tris, triAreas, 2, *solid, cfg.walkableClimb))
        return Fail("rasterize"), nullptr;
    // This filter can make spans walkable again, so it runs before the two that take them away.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail("compact heightfield"), nullptr;
    // The compact field holds all that later stages need; letting the solid one go now lowers peak
    // memory.
    solid.reset();

    // Obstacles are cut out before the erosion, so the agent radius keeps
    // agents off their sides as it keeps them off the floor's edge.
    for (const NavObstacle& o : obstacles) {
        if (!std::isfinite(o.center.x) || !std::isfinite(o.center.y) || !std::isfinite(o.center.z) ||
            !std::isfinite(o.halfExtents.x) || !std::isfinite(o.halfExtents.y) || !std::isfinite(o.halfExtents.z) ||
            !std::isfinite(o.yawDegrees)) {
            Log::Error("NavMesh build: an obstacle with a non-finite position or size is left out");
            continue;
        }
        // With the floor at 0 and an agent height of 2, a box whose underside is at 2.5 is
        // skipped, while one at exactly 2 is still cut.
        if (o.center.y - std::fabs(o.halfExtents.y) > floorY + s.agentHeight) continue;  // overhead: nothing to cut
        float rad = o.yawDegrees * 3.14159265358979f / 180.0f;
        float c = std::cos(rad), sn = std::sin(rad);
        float hx = std::fabs(o.halfExtents.x), hz = std::fabs(o.halfExtents.z);
        // Footprint corners, counter-clockwise seen from above.
        const float lx[4] = {-hx, hx, hx, -hx}, lz[4] = {-hz, -hz, hz, hz};
        float poly[12];
        // Turns each corner about the vertical axis: at a yaw of 90 degrees the corner (2, 1)
        // lands at (1, -2), so the long side now runs along z.
        for (int i = 0; i < 4; ++i) {
            poly[i * 3 + 0] = o.center.x + lx[i] * c + lz[i] * sn;
            poly[i * 3 + 1] = floorY;
            poly[i * 3 + 2] = o.center.z - lx[i] * sn + lz[i] * c;
        }
        rcMarkConvexPolyArea(&ctx, poly, 4, floorY - 1.0f, o.center.y + std::fabs(o.halfExtents.y) + 1.0f, RC_NULL_AREA,
                             *chf);
    }
    // After this the mesh covers where an agent's centre may be, so later searches can treat the
    // agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("erode"), nullptr;
    // rcBuildRegions grows its regions from these distances, so they must exist first.
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail("distance field"), nullptr;
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Fail("regions"), nullptr;

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return Fail("contours"), nullptr;
    std::unique_ptr<rcPolyMesh, PolyDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return Fail("polygons"), nullptr;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    // Heights are sampled from the compact field, which therefore has to live until here.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return Fail("detail mesh"), nullptr;
    if (pmesh->npolys == 0) return Fail("no walkable area is left (floor too small or covered)"), nullptr;

    // Recast leaves the flags at zero, and without this step no query would find a polygon.
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = kWalkableFlag;
    }

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return Fail("Detour mesh data"), nullptr;
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh) {
        dtFree(data);
        return Fail("Detour mesh allocation"), nullptr;
    }
    // With DT_TILE_FREE_DATA the mesh owns data only once init succeeds; until then it has to be
    // freed by hand.
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        return Fail("Detour mesh init"), nullptr;
    }
    return mesh;
}

}  // namespace eng
