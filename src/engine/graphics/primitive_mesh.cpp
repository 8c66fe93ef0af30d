/*
 * Generates triangle meshes for the primitive shapes and for tubes along a list of points.
 * BuildPrimitive and AppendTube both write through a Builder, which appends vertices with their
 * normals and returns the indices that triangles are made from. Triangles run counter-clockwise
 * seen from outside, and each helper has to keep that order. Where flat and curved surfaces meet,
 * positions are repeated with another normal so the edge stays sharp.
 */
#include "engine/graphics/primitive_mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace Engine {

namespace {

constexpr int kRoundSides = 16;   // around cylinders, cones, spheres and capsules
constexpr int kSphereRings = 10;  // from pole to pole

// Appends to a mesh it does not own, which must outlive it. Indices count from the start of that
// mesh, so a Builder can add to one that already has content.
class Builder {
public:
    explicit Builder(MeshData& m) : _m(m) {}
    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n) {
        _m.vertices.push_back({p, n});
        return static_cast<std::uint32_t>(_m.vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { _m.indices.insert(_m.indices.end(), {a, b, c}); }
    // Quad a b c d counter-clockwise seen from outside.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat face: corners counter-clockwise seen from outside.
    void Face(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
        // The normal comes from the first three corners, so the fourth has to lie in the same
        // plane. Each face gets four vertices of its own, which keeps the edges of a box hard.
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        // The compiler may evaluate the Vertex calls in any order. That changes only where the
        // vertices are stored, as each index still reaches its own corner.
        Quad(Vertex(a, n), Vertex(b, n), Vertex(c, n), Vertex(d, n));
    }
    // A flat disc at height y facing up (+1) or down (-1).
    void Disc(float y, float radius, float facing, int sides) {
        const glm::vec3 n(0, facing, 0);
        const std::uint32_t centre = Vertex({0, y, 0}, n);
        std::vector<std::uint32_t> rim;
        for (int i = 0; i < sides; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
            rim.push_back(Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, n));
        }
        for (int i = 0; i < sides; ++i) {
            // The rim has no repeated closing vertex, so the index wraps: with 16 sides, the last
            // slice joins 15 to 0.
            const std::uint32_t a = rim[static_cast<size_t>(i)], b = rim[static_cast<size_t>((i + 1) % sides)];
            // Angle grows from +X towards +Z: seen from above (+Y) that runs clockwise.
            if (facing > 0) Triangle(centre, b, a);
            else Triangle(centre, a, b);
        }
    }

private:
    MeshData& _m;
};

glm::vec3 Around(float angle) { return {std::cos(angle), 0.0f, std::sin(angle)}; }

void BuildBox(Builder& b) {
    const float h = 0.5f;
    // Each face's corners counter-clockwise seen from outside.
    b.Face({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // +X
    b.Face({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // -X
    b.Face({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // +Y
    b.Face({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // -Y
    b.Face({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // +Z
    b.Face({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -Z
}

// Side wall between two heights with smooth normals; radii may differ (a cone when top is 0).
void BuildWall(Builder& b, float y0, float r0, float y1, float r1, int sides) {
    // For the cone, (0.5 - 0) / 1 = 0.5, so the normal at angle 0 is (1, 0.5, 0) before
    // normalising, at right angles to the wall's direction (-0.5, 1, 0). Equal radii give 0 and a
    // level normal. The two heights must differ, or this divides by zero.
    const float slope = (r0 - r1) / (y1 - y0);  // the normal leans up on a narrowing wall
    std::vector<std::uint32_t> bottom, top;
    // Runs one step past the last side, so the final column repeats the first position and the
    // quads can use k + 1 without wrapping.
    for (int i = 0; i <= sides; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        const glm::vec3 n = glm::normalize(Around(a) + glm::vec3(0, slope, 0));
        bottom.push_back(b.Vertex(Around(a) * r0 + glm::vec3(0, y0, 0), n));
        top.push_back(b.Vertex(Around(a) * r1 + glm::vec3(0, y1, 0), n));
    }
    for (int i = 0; i < sides; ++i) {
        const size_t k = static_cast<size_t>(i);
        b.Quad(bottom[k], top[k], top[k + 1], bottom[k + 1]);
    }
}

// Rings of a sphere of radius r between two latitudes (radians, -pi/2 south .. pi/2 north),
// its centre lifted by yOffset (capsule halves).
void BuildSphereBand(Builder& b, float r, float lat0, float lat1, int rings, float yOffset, int sides) {
    std::vector<std::vector<std::uint32_t>> grid;
    std::vector<bool> pole;
    for (int j = 0; j <= rings; ++j) {
        const float lat = lat0 + (lat1 - lat0) * static_cast<float>(j) / static_cast<float>(rings);
        // The latitude is a rounded float, so the pole is recognised within a small tolerance
        // instead of by equality.
        const bool atPole = std::abs(std::abs(lat) - glm::half_pi<float>()) < 1e-5f;
        // Exactly on the axis at the poles, so no sliver triangles point the wrong way.
        const float c = atPole ? 0.0f : std::cos(lat), sn = atPole ? (lat > 0 ? 1.0f : -1.0f) : std::sin(lat);
        std::vector<std::uint32_t> row;
        for (int i = 0; i <= sides; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
            // Already unit length, because c and sn are the cosine and sine of one latitude and
            // Around() is a level unit vector.
            const glm::vec3 n = Around(a) * c + glm::vec3(0, sn, 0);
            row.push_back(b.Vertex(n * r + glm::vec3(0, yOffset, 0), n));
        }
        grid.push_back(std::move(row));
        pole.push_back(atPole);
    }
    for (size_t j = 0; j + 1 < grid.size(); ++j) {
        for (size_t i = 0; i < static_cast<size_t>(sides); ++i) {
            // At a pole the whole row shares one point, so one triangle of each quad would have no
            // area and is left out. A full sphere has 10 * 16 quads, which is 320 triangles less
            // 16 at each pole, or 288.
            if (!pole[j + 1]) b.Triangle(grid[j][i], grid[j + 1][i], grid[j + 1][i + 1]);
            if (!pole[j]) b.Triangle(grid[j][i], grid[j + 1][i + 1], grid[j][i + 1]);
        }
    }
}

}  // namespace

std::optional<PrimitiveShape> ParsePrimitiveShape(std::string_view name) {
    // The cast needs the enumerators to run from 0 without gaps up to kPrimitiveShapeCount. Names
    // are matched exactly, case included.
    for (int i = 0; i < kPrimitiveShapeCount; ++i) {
        const auto s = static_cast<PrimitiveShape>(i);
        if (PrimitiveShapeName(s) == name) return s;
    }
    return std::nullopt;
}

std::string_view PrimitiveShapeName(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box: return "box";
        case PrimitiveShape::Cylinder: return "cylinder";
        case PrimitiveShape::Sphere: return "sphere";
        case PrimitiveShape::Capsule: return "capsule";
        case PrimitiveShape::Cone: return "cone";
        case PrimitiveShape::Plane: return "plane";
    }
    return "box";
}

// Has to agree with the sizes in BuildPrimitive, since ModelPart::LocalMatrix uses the y value to
// keep the bottom of a partly filled part in place.
glm::vec3 PrimitiveHalfExtents(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Capsule: return {0.5f, 1.0f, 0.5f};
        case PrimitiveShape::Plane: return {0.5f, 0.0f, 0.5f};
        default: return glm::vec3(0.5f);
    }
}

MeshData BuildPrimitive(PrimitiveShape shape) {
    MeshData m;
    Builder b(m);
    const float pi2 = glm::half_pi<float>();
    switch (shape) {
        case PrimitiveShape::Box: BuildBox(b); break;
        case PrimitiveShape::Cylinder:
            BuildWall(b, -0.5f, 0.5f, 0.5f, 0.5f, kRoundSides);
            b.Disc(0.5f, 0.5f, 1, kRoundSides);
            b.Disc(-0.5f, 0.5f, -1, kRoundSides);
            break;
        case PrimitiveShape::Sphere: BuildSphereBand(b, 0.5f, -pi2, pi2, kSphereRings, 0, kRoundSides); break;
        case PrimitiveShape::Capsule:
            // The halves are centred at y = -0.5 and 0.5 with radius 0.5, so the capsule reaches
            // from -1 to 1. At the equator their normals are level like the wall's, so the joins
            // look smooth.
            BuildSphereBand(b, 0.5f, -pi2, 0, kSphereRings / 2, -0.5f, kRoundSides);
            BuildWall(b, -0.5f, 0.5f, 0.5f, 0.5f, kRoundSides);
            BuildSphereBand(b, 0.5f, 0, pi2, kSphereRings / 2, 0.5f, kRoundSides);
            break;
        case PrimitiveShape::Cone:
            // The top radius of 0 closes the wall at the tip, so only the bottom needs a disc.
            BuildWall(b, -0.5f, 0.5f, 0.5f, 0.0f, kRoundSides);
            b.Disc(-0.5f, 0.5f, -1, kRoundSides);
            break;
        case PrimitiveShape::Plane: {
            const glm::vec3 n(0, 1, 0);
            // Only the upper side gets triangles; the corner order makes the quad face +Y.
            b.Quad(b.Vertex({-0.5f, 0, -0.5f}, n), b.Vertex({-0.5f, 0, 0.5f}, n), b.Vertex({0.5f, 0, 0.5f}, n),
                   b.Vertex({0.5f, 0, -0.5f}, n));
            break;
        }
    }
    return m;
}

// Adds to out without clearing it, so several tubes can share one mesh. Points that are not finite
// or that nearly repeat the last kept one are dropped; with fewer than two left, nothing is added.
void AppendTube(MeshData& out, const std::vector<glm::vec3>& points, float radius, int sides) {
    std::vector<glm::vec3> pts;
    for (const glm::vec3& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        if (pts.empty() || glm::distance(pts.back(), p) > 1e-5f) pts.push_back(p);
    }
    // Written as !(radius > 0) so that a NaN radius is turned away as well as zero and negative
    // ones.
    if (pts.size() < 2 || !(radius > 0)) return;
    sides = std::clamp(sides, 3, 32);
    Builder b(out);

    // Frames carried along the line (parallel transport), so the tube does not twist at bends.
    glm::vec3 tangent = glm::normalize(pts[1] - pts[0]);
    // The helper axis must not be parallel to the line, or the cross product below would vanish.
    // World up serves until the line is steep, then X takes over.
    glm::vec3 side = std::abs(tangent.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 normal = glm::normalize(glm::cross(side, tangent));
    std::vector<std::vector<std::uint32_t>> rings;
    for (size_t k = 0; k < pts.size(); ++k) {
        glm::vec3 t;
        // The end rings follow their one segment. An inner ring takes the sum of the two unit
        // directions, so segment length has no weight: a bend from +X to +Z gives (1, 0, 1),
        // halfway between.
        if (k == 0) t = pts[1] - pts[0];
        else if (k + 1 == pts.size()) t = pts[k] - pts[k - 1];
        else t = glm::normalize(pts[k] - pts[k - 1]) + glm::normalize(pts[k + 1] - pts[k]);
        // When the line doubles straight back the two directions cancel out, so the previous
        // ring's direction is used again.
        if (glm::length(t) < 1e-6f) t = tangent;
        t = glm::normalize(t);
        // Removes the part of the old normal that lies along t, leaving the nearest direction at
        // right angles to it. If nothing is left, normalising a zero vector gives NaN, and the
        // next line starts afresh from the helper axis.
        normal = glm::normalize(normal - t * glm::dot(normal, t));
        if (!std::isfinite(normal.x)) normal = glm::normalize(glm::cross(side, t));
        const glm::vec3 binormal = glm::cross(t, normal);
        tangent = t;
        std::vector<std::uint32_t> ring;
        // The last vertex of each ring repeats the first position, which lets the quads below use
        // i + 1 without wrapping.
        for (int i = 0; i <= sides; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
            const glm::vec3 n = normal * std::cos(a) + binormal * std::sin(a);
            ring.push_back(b.Vertex(pts[k] + n * radius, n));
        }
        rings.push_back(std::move(ring));
    }
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        for (size_t i = 0; i < static_cast<size_t>(sides); ++i) {
            // normal→binormal turns anticlockwise around the tangent: this quad faces outwards.
            b.Quad(rings[k][i], rings[k][i + 1], rings[k + 1][i + 1], rings[k + 1][i]);
        }
    }
    // Caps.
    for (int end = 0; end < 2; ++end) {
        // The first pass closes the start, facing back along the line, and the second closes the
        // end, facing forward. The rings turn the same way at both ends, so the start cap swaps
        // its rim indices to face outwards.
        const size_t k = end == 0 ? 0 : pts.size() - 1;
        const glm::vec3 dir = end == 0 ? glm::normalize(pts[0] - pts[1]) : glm::normalize(pts[k] - pts[k - 1]);
        const std::uint32_t centre = b.Vertex(pts[k], dir);
        std::vector<std::uint32_t> rim;
        // The rim copies the ring's positions but takes the cap's normal, so the cap is shaded
        // flat. The position passed in lies inside the vector that Vertex grows, so Vertex has to
        // copy it into the new element before the storage can move, as its push_back of a
        // temporary does.
        for (int i = 0; i <= sides; ++i) rim.push_back(b.Vertex(out.vertices[rings[k][static_cast<size_t>(i)]].position, dir));
        for (size_t i = 0; i < static_cast<size_t>(sides); ++i) {
            if (end == 0) b.Triangle(centre, rim[i + 1], rim[i]);
            else b.Triangle(centre, rim[i], rim[i + 1]);
        }
    }
}

}  // namespace Engine
