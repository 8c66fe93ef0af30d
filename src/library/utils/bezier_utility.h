#pragma once
// Cubic Bezier segments (anchor a1, controls c1 and c2, anchor a2) and the even split of a path.
// Every operation limits t to [0, 1] first.
#include <array>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace PebblewickGames::Library::Utils {

struct MinMax3D {
    glm::vec3 Min{3.4028235e38f};
    glm::vec3 Max{-3.4028235e38f};
    void AddValue(glm::vec3 v);
};

// Centre and size of an axis-aligned box.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
};

struct PathSplitData {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> tangents;        // one unit vector per vertex
    std::vector<float> cumulativeLength;    // path length up to each vertex
    std::vector<int> anchorVertexMap;       // vertex index of each anchor
    MinMax3D minMax;
};

class BezierUtility {
public:
    static glm::vec3 EvaluateCurve(glm::vec3 a1, glm::vec3 c1, glm::vec3 c2, glm::vec3 a2, float t);
    static glm::vec3 EvaluateCurve(std::span<const glm::vec3> points, float t);
    static glm::vec3 EvaluateCurveDerivative(glm::vec3 a1, glm::vec3 c1, glm::vec3 c2, glm::vec3 a2, float t);
    static glm::vec3 EvaluateCurveDerivative(std::span<const glm::vec3> points, float t);
    static glm::vec3 EvaluateCurveSecondDerivative(glm::vec3 a1, glm::vec3 c1, glm::vec3 c2, glm::vec3 a2, float t);
    static glm::vec3 EvaluateCurveSecondDerivative(std::span<const glm::vec3> points, float t);
    // (S x T) x T normalised, T the derivative and S the second derivative; zero when too short.
    static glm::vec3 Normal(std::span<const glm::vec3> points, float t);

    // Roots of a t^2 + b t + c inside [0, 1]. A zero a leaves the linear equation b t + c = 0,
    // whose root counts too.
    static std::vector<float> StationaryPointTimes(float a, float b, float c);
    // Stationary times of x, then y, then z.
    static std::vector<float> ExtremePointTimes(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3);
    static Bounds CalculateSegmentBounds(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3);
    // The segment cut at t (de Casteljau); both halves share the cut point.
    static std::array<std::array<glm::vec3, 4>, 2> SplitCurve(std::span<const glm::vec3> points, float t);
    static float EstimateCurveLength(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3);

    // Vertices about `spacing` apart along the segment in the first four points, sampled `accuracy`
    // times per unit of estimated length. A spacing that is not positive gives the two anchors only.
    static PathSplitData SplitBezierPathEvenly(std::span<const glm::vec3> bezierPath, float spacing, float accuracy);
};

}  // namespace PebblewickGames::Library::Utils
