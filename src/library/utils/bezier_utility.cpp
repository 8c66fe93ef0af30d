/*
 * Evaluates cubic Bezier segments and their derivatives, bounds them, cuts them in two and places
 * vertices along them. The span overloads forward to the four-point forms, so a span must hold at
 * least four points. Bounds are found by solving for the times where an axis stops moving and
 * evaluating the curve there. The even split walks the curve in small steps of t and takes its
 * tangents from the first derivative. BezierUtility keeps no state between calls.
 */
#include "library/utils/bezier_utility.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"

namespace PebblewickGames::Library::Utils {

namespace {
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Vectors of length 1e-5 or less give zero, which avoids a division by zero; callers must expect a
// zero direction.
glm::vec3 SafeNormalize(glm::vec3 v) {
    const float len = glm::length(v);
    return len <= 1e-5f ? glm::vec3(0.0f) : v / len;
}
}  // namespace

void MinMax3D::AddValue(glm::vec3 v) {
    Min = glm::min(Min, v);
    Max = glm::max(Max, v);
}

// The four weights sum to 1. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, so 0, 0, 8, 8 on one axis
// gives 4.
glm::vec3 BezierUtility::EvaluateCurve(glm::vec3 a1, glm::vec3 c1, glm::vec3 c2, glm::vec3 a2, float t) {
    t = Clamp01(t);
    const float u = 1 - t;
    return u * u * u * a1 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * a2;
}

glm::vec3 BezierUtility::EvaluateCurve(std::span<const glm::vec3> p, float t) {
    return EvaluateCurve(p[0], p[1], p[2], p[3], t);
}

// At t = 0 this is 3 * (c1 - a1), so it vanishes when a control sits on its anchor, and a
// normalised tangent there is zero.
glm::vec3 BezierUtility::EvaluateCurveDerivative(glm::vec3 a1, glm::vec3 c1, glm::vec3 c2, glm::vec3 a2, float t) {
    t = Clamp01(t);
    const float u = 1 - t;
    return 3 * u * u * (c1 - a1) + 6 * u * t * (c2 - c1) + 3 * t * t * (a2 - c2);
}

glm::vec3 BezierUtility::EvaluateCurveDerivative(std::span<const glm::vec3> p, float t) {
    return EvaluateCurveDerivative(p[0], p[1], p[2], p[3], t);
}

glm::vec3 BezierUtility::EvaluateCurveSecondDerivative(glm::vec3 a1, glm::vec3 c1, glm::vec3 c2, glm::vec3 a2,
                                                       float t) {
    t = Clamp01(t);
    return 6 * (1 - t) * (c2 - 2.0f * c1 + a1) + 6 * t * (a2 - 2.0f * c2 + c1);
}

glm::vec3 BezierUtility::EvaluateCurveSecondDerivative(std::span<const glm::vec3> p, float t) {
    return EvaluateCurveSecondDerivative(p[0], p[1], p[2], p[3], t);
}

// The result is perpendicular to the tangent and points away from the side the curve bends to: T =
// (1,0,0) and S = (0,1,0) give (0,-1,0). A straight segment has no such side and gives zero.
glm::vec3 BezierUtility::Normal(std::span<const glm::vec3> p, float t) {
    const glm::vec3 tangent = EvaluateCurveDerivative(p, t);
    const glm::vec3 second = EvaluateCurveSecondDerivative(p, t);
    return SafeNormalize(glm::cross(glm::cross(second, tangent), tangent));
}

std::vector<float> BezierUtility::StationaryPointTimes(float a, float b, float c) {
    std::vector<float> times;
    auto keep = [&](float t) {
        if (t >= 0 && t <= 1) times.push_back(t);
    };
    if (a == 0) {
        // The cubic's leading term vanished: what is left is linear and its root still counts.
        if (b != 0) keep(-c / b);
        return times;
    }
    const float discriminant = b * b - 4 * a * c;
    if (discriminant < 0) return times;
    const float root = std::sqrt(discriminant);
    keep((-b + root) / (2 * a));
    // A zero discriminant means a double root, which is kept once. The roots are not sorted: 30,
    // -30, 6 gives about 0.72 and then 0.28.
    if (discriminant != 0) keep((-b - root) / (2 * a));
    return times;
}

std::vector<float> BezierUtility::ExtremePointTimes(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3) {
    std::vector<float> times;
    for (int axis = 0; axis < 3; ++axis) {
        // a, b and c are the first derivative of this axis, regrouped by powers of t.
        const float a = 3 * (3 * p1[axis] - p0[axis] - 3 * p2[axis] + p3[axis]);
        const float b = 6 * (p0[axis] - 2 * p1[axis] + p2[axis]);
        const float c = 3 * (p1[axis] - p0[axis]);
        for (float t : StationaryPointTimes(a, b, c)) times.push_back(t);
    }
    return times;
}

// Inside the segment an axis can peak only where its derivative is zero, so those points and the
// two ends suffice. For 0, 4, 4, 0 on one axis the root is t = 0.5 with value 3, so the box ends
// at 3 and not at the controls' 4.
Bounds BezierUtility::CalculateSegmentBounds(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3) {
    MinMax3D box;
    box.AddValue(p0);
    box.AddValue(p3);
    for (float t : ExtremePointTimes(p0, p1, p2, p3)) box.AddValue(EvaluateCurve(p0, p1, p2, p3, t));
    return Bounds{(box.Min + box.Max) * 0.5f, box.Max - box.Min};
}

std::array<std::array<glm::vec3, 4>, 2> BezierUtility::SplitCurve(std::span<const glm::vec3> p, float t) {
    t = Clamp01(t);
    const glm::vec3 a1 = glm::mix(p[0], p[1], t);
    const glm::vec3 a2 = glm::mix(p[1], p[2], t);
    const glm::vec3 a3 = glm::mix(p[2], p[3], t);
    const glm::vec3 b1 = glm::mix(a1, a2, t);
    const glm::vec3 b2 = glm::mix(a2, a3, t);
    const glm::vec3 cut = glm::mix(b1, b2, t);
    return {{{p[0], a1, b1, cut}, {cut, b2, a3, p[3]}}};
}

// A rough figure that only sets the sample count of the even split: a straight segment of length
// 10 with its controls in order between the anchors gives 10 + 10 / 2 = 15.
float BezierUtility::EstimateCurveLength(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3) {
    const float chord = glm::length(p0 - p3);
    const float net = glm::length(p0 - p1) + glm::length(p1 - p2) + glm::length(p2 - p3);
    return chord + net / 2;
}

PathSplitData BezierUtility::SplitBezierPathEvenly(std::span<const glm::vec3> path, float spacing, float accuracy) {
    PathSplitData data;
    // Vertices, tangents and lengths grow together here, so one index fits all three.
    auto addVertex = [&](glm::vec3 point, float t, float length) {
        data.vertices.push_back(point);
        data.tangents.push_back(SafeNormalize(EvaluateCurveDerivative(path, t)));
        data.cumulativeLength.push_back(length);
        data.minMax.AddValue(point);
    };
    addVertex(path[0], 0, 0);
    data.anchorVertexMap.push_back(0);

    // The negated test also catches NaN, which a plain spacing <= 0 would let through.
    if (!(spacing > 0) || !std::isfinite(spacing)) {
        // Moving back by the whole step forever would never end: keep the anchors only.
        Engine::Log::Warning("SplitBezierPathEvenly: spacing {} is not positive; only the anchors are kept", spacing);
        addVertex(path[3], 1, glm::length(path[3] - path[0]));
        data.anchorVertexMap.push_back(1);
        return data;
    }

    glm::vec3 previous = path[0];
    glm::vec3 lastVertex = path[0];
    float sinceLastVertex = 0;
    float pathLength = 0;
    const float estimated = EstimateCurveLength(path[0], path[1], path[2], path[3]);
    const int divisions = std::max(1, static_cast<int>(std::ceil(estimated * accuracy)));
    const float increment = 1.0f / static_cast<float>(divisions);
    float t = increment;
    while (t <= 1) {
        // Snapping the final sample to 1 keeps rounding in the summed steps from missing the end
        // anchor.
        const bool last = t + increment > 1;
        if (last) t = 1;
        glm::vec3 point = EvaluateCurve(path, t);
        sinceLastVertex += glm::length(point - previous);
        if (sinceLastVertex > spacing) {
            // The point is pulled back so that it lies spacing after the last vertex, and t steps
            // back so that the same sample is visited again from there. A straight segment of
            // length 10 with spacing 3 gets vertices at 0, 3, 6, 9 and 10; the last gap is what
            // remains.
            const float overshoot = sinceLastVertex - spacing;
            point += SafeNormalize(previous - point) * overshoot;
            t -= increment;
        }
        if (last || sinceLastVertex >= spacing) {
            // Adds the straight distance between vertices, so the total can be slightly below the
            // true curve length.
            pathLength += glm::length(point - lastVertex);
            addVertex(point, t, pathLength);
            sinceLastVertex = 0;
            lastVertex = point;
        }
        previous = point;
        t += increment;
    }
    data.anchorVertexMap.push_back(static_cast<int>(data.vertices.size()) - 1);
    return data;
}

}  // namespace PebblewickGames::Library::Utils
