#pragma once
// Builds one square tile of the navigation mesh with Recast, from the walkable ground and the
// obstacle boxes near it. Tiles share one grid: each is rasterised with a border of cells around it
// (the agent radius and a margin), so neighbouring tiles meet edge to edge and a tile can be built
// again alone when something in it changes.
#include <vector>

#include <glm/glm.hpp>

class rcContext;

namespace Engine {

class Transform;

namespace NavBuild {

struct ObstacleBox {
    glm::vec3 corners[8];  // bottom 0..3 then top 4..7, each face counter-clockwise seen from above
    glm::vec3 min{0.0f}, max{0.0f};
};

ObstacleBox MakeBox(const Transform& t, const glm::vec3& center, const glm::vec3& size);
ObstacleBox MakeAabb(const glm::vec3& mn, const glm::vec3& mx);

// The walkable faces (top faces of the surfaces), counter-clockwise seen from above.
struct Ground {
    std::vector<float> verts;
    std::vector<int> tris;
};

struct TileGrid {
    glm::vec3 origin{0.0f};  // the grid's minimum corner; y is the bottom of every tile
    float top = 0;           // the top of every tile
    float groundTop = 0;     // the highest walkable ground
    float cellSize = 0.1f;
    float cellHeight = 0.1f;
    int tileCells = 64;      // cells along a tile's side
    int borderCells = 0;
    int tilesX = 0, tilesZ = 0;
    float agentHeight = 2, agentRadius = 0.5f, agentMaxClimb = 0.4f, agentMaxSlope = 45;

    float tileWidth() const { return static_cast<float>(tileCells) * cellSize; }
    float border() const { return static_cast<float>(borderCells) * cellSize; }
    // The tiles whose built area (border included) meets the box, clamped to the grid; false when
    // none does.
    bool TilesTouching(const glm::vec3& mn, const glm::vec3& mx, int& x0, int& z0, int& x1, int& z1) const;
    // Whether a box is tall enough to be an obstacle (else agents climb over it).
    bool Blocks(const ObstacleBox& b) const { return b.max.y > groundTop + agentMaxClimb; }
};

struct TileData {
    unsigned char* data = nullptr;  // for dtNavMesh::addTile (owned by the caller: dtFree or give away)
    int size = 0;
    int polygons = 0;
};

// Builds tile (x, z). False (with the stage logged) when Recast fails; a tile with nothing walkable
// succeeds with no data.
bool BuildTile(rcContext& ctx, const TileGrid& grid, const Ground& ground, const std::vector<const ObstacleBox*>& obstacles,
               int x, int z, TileData& out);

}  // namespace NavBuild
}  // namespace Engine
