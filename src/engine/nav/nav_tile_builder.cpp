/*
 * Turns ground triangles and obstacle boxes into one tile of Detour data by way of the Recast
 * steps. MakeBox and MakeAabb produce boxes in one shared corner order, which BuildTile relies on
 * for faces and footprints. TilesTouching finds the tiles a box can alter, using the same origin,
 * tile width and border as BuildTile, so the two must be changed together.
 */
#include "engine/nav/nav_tile_builder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace Engine::NavBuild {

namespace {

// Lets unique_ptr free Recast objects with Recast's own functions, so every early return in
// BuildTile releases them.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};

// Detour's default filter passes a polygon only when its flags share a bit with the include mask,
// so one left at 0 would not be found.
constexpr unsigned short kWalkFlag = 1;

// Starts inside out, with min at the largest float and max at its negative, so the first corner
// replaces both.
void Bounds(ObstacleBox& box) {
    box.min = glm::vec3(std::numeric_limits<float>::max());
    box.max = -box.min;
    for (const glm::vec3& c : box.corners) {
        box.min = glm::min(box.min, c);
        box.max = glm::max(box.max, c);
    }
}

}  // namespace

// Corners 0 to 3 go round the bottom and 4 to 7 round the top in the same order. Each is
// transformed by itself, so a turned box keeps its true footprint, while min and max enclose it
// along the world axes.
ObstacleBox MakeBox(const Transform& t, const glm::vec3& center, const glm::vec3& size) {
    ObstacleBox box{};
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 local[4] = {{-h.x, 0, -h.z}, {-h.x, 0, h.z}, {h.x, 0, h.z}, {h.x, 0, -h.z}};
    for (int i = 0; i < 4; ++i) {
        box.corners[i] = t.TransformPoint(center + local[i] + glm::vec3(0, -h.y, 0));
        box.corners[i + 4] = t.TransformPoint(center + local[i] + glm::vec3(0, h.y, 0));
    }
    Bounds(box);
    return box;
}

// Must keep the corner order of MakeBox, since BuildTile indexes both kinds alike.
ObstacleBox MakeAabb(const glm::vec3& mn, const glm::vec3& mx) {
    ObstacleBox box{};
    const glm::vec3 c[4] = {{mn.x, 0, mn.z}, {mn.x, 0, mx.z}, {mx.x, 0, mx.z}, {mx.x, 0, mn.z}};
    for (int i = 0; i < 4; ++i) {
        box.corners[i] = {c[i].x, mn.y, c[i].z};
        box.corners[i + 4] = {c[i].x, mx.y, c[i].z};
    }
    Bounds(box);
    return box;
}

bool TileGrid::TilesTouching(const glm::vec3& mn, const glm::vec3& mx, int& x0, int& z0, int& x1, int& z1) const {
    if (tilesX <= 0 || tilesZ <= 0) return false;
    const float w = tileWidth(), b = border();
    // A tile reads the cells of its border too: a box within a border's reach of a tile changes it.
    x0 = static_cast<int>(std::floor((mn.x - b - origin.x) / w));
    // Floor, not a plain cast: with w = 10, an upper edge 3 units left of the origin gives -0.3,
    // which must become -1 to be rejected; a cast would give tile 0.
    z0 = static_cast<int>(std::floor((mn.z - b - origin.z) / w));
    x1 = static_cast<int>(std::floor((mx.x + b - origin.x) / w));
    z1 = static_cast<int>(std::floor((mx.z + b - origin.z) / w));
    if (x1 < 0 || z1 < 0 || x0 >= tilesX || z0 >= tilesZ) return false;
    x0 = std::max(x0, 0);
    z0 = std::max(z0, 0);
    x1 = std::min(x1, tilesX - 1);
    z1 = std::min(z1, tilesZ - 1);
    return true;
}

// A true result does not promise data: a tile without walkable ground succeeds and leaves out as
// it was reset. False means a stage failed and was logged.
bool BuildTile(rcContext& ctx, const TileGrid& grid, const Ground& ground, const std::vector<const ObstacleBox*>& obstacles,
               int x, int z, TileData& out) {
    out = {};
    auto fail = [&](const char* stage) {
        Log::Error("Navigation mesh tile ({}, {}) failed: {}", x, z, stage);
        return false;
    };
    const float cs = grid.cellSize, ch = grid.cellHeight;
    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = grid.agentMaxSlope;
    // Recast wants whole cells, so each value is rounded to the strict side: height and radius up,
    // climb down. A radius of 0.5 with cells of 0.2 is 2.5, so 3 cells; a climb of 0.45 with 0.1
    // high cells is 4.
    cfg.walkableHeight = static_cast<int>(std::ceil(grid.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(grid.agentMaxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(grid.agentRadius / cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cs * 6.0f;
    cfg.detailSampleMaxError = ch;
    cfg.tileSize = grid.tileCells;
    cfg.borderSize = grid.borderCells;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    const float w = grid.tileWidth(), b = grid.border();
    // The box is widened by the border on each side: with w = 10, b = 1 and origin 0, tile 2 spans
    // 19 to 31 in x. The overlap lets erosion and regions see what lies beyond the tile's edge.
    const glm::vec3 tmin{grid.origin.x + static_cast<float>(x) * w - b, grid.origin.y, grid.origin.z + static_cast<float>(z) * w - b};
    const glm::vec3 tmax{grid.origin.x + static_cast<float>(x + 1) * w + b, grid.top,
                         grid.origin.z + static_cast<float>(z + 1) * w + b};
    rcVcopy(cfg.bmin, &tmin.x);
    rcVcopy(cfg.bmax, &tmax.x);

    // The ground's faces and the faces of the boxes that reach into this tile.
    std::vector<float> verts = ground.verts;
    std::vector<int> tris = ground.tris;
    std::vector<unsigned char> areas(tris.size() / 3, RC_WALKABLE_AREA);
    {
        // Steep ground is not walkable whatever the surface says.
        const int nverts = static_cast<int>(verts.size() / 3);
        for (size_t i = 0; i < areas.size(); ++i) {
            // Recast only sets the area of shallow triangles and leaves steep ones alone, so each
            // starts at 0 (not walkable) instead of the walkable default above.
            unsigned char a = 0;
            rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, &tris[i * 3], 1, &a);
            areas[i] = a;
        }
    }
    for (const ObstacleBox* box : obstacles) {
        // Taken before the corners are added: with 30 vertices present, the box's corner 0 becomes
        // index 30.
        const int base = static_cast<int>(verts.size() / 3);
        for (const glm::vec3& c : box->corners) verts.insert(verts.end(), {c.x, c.y, c.z});
        const int faces[6][4] = {{4, 5, 6, 7}, {0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        for (const auto& f : faces) {
            tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
            areas.insert(areas.end(), {RC_NULL_AREA, RC_NULL_AREA});
        }
    }
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(areas.size());

    std::unique_ptr<rcHeightfield, Deleter<rcHeightfield, rcFreeHeightField>> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("heightfield");
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
        return fail("rasterize");
    // This filter can make a span walkable again when it lies within the climb of walkable ground
    // below, so the footprints are cleared only after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, Deleter<rcCompactHeightfield, rcFreeCompactHeightfield>> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compact heightfield");
    // The compact heightfield holds all that the later steps need, so the larger one is freed
    // early.
    solid.reset();
    // The ground inside an obstacle's footprint is not walkable even where the box is hollow.
    for (const ObstacleBox* box : obstacles) {
        float poly[12];
        for (int i = 0; i < 4; ++i) rcVcopy(&poly[i * 3], &box->corners[i].x);
        // The range begins one climb below the box, so ground slightly under its base is cleared
        // too: a base at 0.2 with a climb of 0.4 starts at -0.2.
        rcMarkConvexPolyArea(&ctx, poly, 4, box->min.y - grid.agentMaxClimb, box->max.y, RC_NULL_AREA, *chf);
    }
    // Erosion follows the footprints so that the agent radius is kept from boxes as well as from
    // edges. The distance field must come after it, because the regions are grown from that field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erode");
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");

    std::unique_ptr<rcContourSet, Deleter<rcContourSet, rcFreeContourSet>> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return fail("contours");
    if (cset->nconts == 0) return true;  // nothing walkable here
    std::unique_ptr<rcPolyMesh, Deleter<rcPolyMesh, rcFreePolyMesh>> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygon mesh");
    std::unique_ptr<rcPolyMeshDetail, Deleter<rcPolyMeshDetail, rcFreePolyMeshDetail>> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("detail mesh");
    if (pmesh->npolys == 0) return true;
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = kWalkFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = grid.agentHeight;
    params.walkableRadius = grid.agentRadius;
    params.walkableClimb = grid.agentMaxClimb;
    params.tileX = x;
    params.tileY = z;
    params.tileLayer = 0;
    // The polygon mesh's bounds already leave out the border; those in cfg include it and would
    // shift the tile.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // Detour allocates out.data, so it has to be released with dtFree or by a dtNavMesh that was
    // given ownership of the tile.
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return fail("detour data (too many vertices?)");
    out.polygons = pmesh->npolys;
    return true;
}

}  // namespace Engine::NavBuild
