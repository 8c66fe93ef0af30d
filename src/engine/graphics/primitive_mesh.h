#pragma once
// The low-poly shapes every model is built from, as plain vertex data (the renderer uploads it once).
// Sizes: box 1×1×1; sphere, cylinder and cone 1 across and 1 tall (the cone's base at y = -0.5);
// capsule 1 across and 2 tall; plane 1×1 at y = 0 facing +Y. All are centred on the origin, so a
// part's scale is its size in world units (a capsule's height is twice its y scale).
// Triangles wind counter-clockwise around their outward normal.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

enum class PrimitiveShape { Box, Cylinder, Sphere, Capsule, Cone, Plane };
constexpr int kPrimitiveShapeCount = 6;

std::optional<PrimitiveShape> ParsePrimitiveShape(std::string_view name);
std::string_view PrimitiveShapeName(PrimitiveShape shape);
// Half the size of the shape's bounding box.
glm::vec3 PrimitiveHalfExtents(PrimitiveShape shape);

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

MeshData BuildPrimitive(PrimitiveShape shape);

// A round tube through points (a hose, a cable); sides around, smooth normals, closed ends.
// Repeated points are skipped; fewer than two distinct points give an empty mesh.
void AppendTube(MeshData& out, const std::vector<glm::vec3>& points, float radius, int sides);

}  // namespace Engine
