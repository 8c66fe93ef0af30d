// The primitive meshes: closed, outward-wound, within their stated size; tubes along point lists.
#include <string>

#include <gtest/gtest.h>

#include "engine/graphics/primitive_mesh.h"

namespace {

using Engine::MeshData;
using Engine::PrimitiveShape;

// Every triangle's winding agrees with its vertices' normals (counter-clockwise around them).
void ExpectOutwardWinding(const MeshData& m, const std::string& what) {
    // Without whole triangles the loop below would read past the end of the indices. The assert
    // leaves only this helper, so the calling test carries on.
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    int wrong = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        // For a = (0,0,0), b = (1,0,0), c = (0,1,0) the cross product is (0,0,1), so a
        // counter-clockwise triangle faces the viewer on the +z side.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-9f) continue;  // a degenerate sliver at a pole
        // The three normals are summed, so on curved surfaces the face is compared with their
        // average direction. A face at right angles to it also counts as wrong.
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << what;
}

TEST(PrimitiveMesh, EveryShapeIsOutwardWoundWithUnitNormalsInsideItsExtents) {
    // The cast relies on the shapes being numbered from 0 without gaps.
    for (int i = 0; i < Engine::kPrimitiveShapeCount; ++i) {
        const auto shape = static_cast<PrimitiveShape>(i);
        const std::string name(Engine::PrimitiveShapeName(shape));
        EXPECT_EQ(Engine::ParsePrimitiveShape(name), shape);
        const MeshData m = Engine::BuildPrimitive(shape);
        ASSERT_FALSE(m.indices.empty()) << name;
        ExpectOutwardWinding(m, name);
        const glm::vec3 half = Engine::PrimitiveHalfExtents(shape);
        // The bounds start inside out, so the first vertex replaces both.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : m.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        // The mesh fills its stated box exactly: scale is size.
        for (int k = 0; k < 3; ++k) {
            // Checking both ends also proves that the mesh is centred on its origin.
            EXPECT_NEAR(hi[k], half[k], 1e-4f) << name << " axis " << k;
            EXPECT_NEAR(lo[k], -half[k], 1e-4f) << name << " axis " << k;
        }
    }
    EXPECT_FALSE(Engine::ParsePrimitiveShape("teapot").has_value());
}

TEST(PrimitiveMesh, TubesFollowTheirPointsAndSkipWhatCannotBeDrawn) {
    struct Case {
        std::vector<glm::vec3> points;
        bool drawn;
    } cases[] = {
        {{{0, 0, 0}, {0, 0, 5}}, true},
        {{{0, 1, 0}, {1, 0.2f, 1}, {2, 0.1f, 2}, {3, 1, 2}, {3, 3, 2}}, true},  // a sagging hose going up
        {{{0, 0, 0}, {0, 5, 0}, {0, 10, 0}}, true},                            // straight up
        {{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, true},                             // repeated point
        {{{2, 2, 2}}, false},
        {{{1, 1, 1}, {1, 1, 1}}, false},
        {{{0, 0, 0}, {std::nanf(""), 0, 0}}, false},
        {{}, false},
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        MeshData m;
        // Each case starts from an empty mesh, because AppendTube adds to what is there.
        Engine::AppendTube(m, cases[n].points, 0.1f, 8);
        // A tube needs two different, finite points. A repeated point is skipped if another one
        // follows, as in the fourth case.
        EXPECT_EQ(!m.indices.empty(), cases[n].drawn) << "case " << n;
        if (m.indices.empty()) continue;
        ExpectOutwardWinding(m, "tube " + std::to_string(n));
        // Every vertex lies on the tube's surface: 0.1 from the polyline.
        for (const auto& v : m.vertices) {
            float best = 1e9f;
            const auto& pts = cases[n].points;
            for (size_t k = 0; k + 1 < pts.size(); ++k) {
                const glm::vec3 ab = pts[k + 1] - pts[k];
                const float len2 = glm::dot(ab, ab);
                // Projects the vertex onto the segment and clamps to its ends. For the segment
                // from (0,0,0) to (0,0,5) and a vertex at (0.1,0,5), t is 25 / 25 = 1 and the
                // distance 0.1. The zero-length test avoids 0 / 0 at repeated points.
                const float t = len2 > 0 ? glm::clamp(glm::dot(v.position - pts[k], ab) / len2, 0.0f, 1.0f) : 0.0f;
                best = std::min(best, glm::distance(v.position, pts[k] + ab * t));
            }
            // The nearest segment decides, and the limit is an upper one, so vertices at bends
            // must stay within the radius too.
            EXPECT_LE(best, 0.1f + 1e-3f) << "case " << n;
        }
    }
}

}  // namespace
