/*
 * Implements the angle, vector and plane-geometry helpers as stateless functions; only the random
 * ones draw on outside state, the engine's random source. Two private helpers carry much of the
 * geometry: Cross gives orientation and detects parallel segments, and UnsignedAngle measures
 * between vectors of either dimension. Degenerate input such as parallel lines, equal end points
 * or an empty list is mostly caught by an early return before a division or an access.
 */
#include "library/utils/pw_maths.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"

namespace PebblewickGames::Library::Utils {

namespace {
// The z part of the 3D cross product: positive when v lies counter-clockwise of u, zero when they
// are parallel.
float Cross(glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; }

// Steps 1-2 of AngleBetween, for any dimension: the unsigned angle between a and b.
template <class V>
float UnsignedAngle(V a, V b) {
    const float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (d < 1e-15f) return 0;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    const float k = std::clamp(glm::dot(a, b) / d, -1.0f, 1.0f);
    return std::acos(k) * PWMaths::Rad2Deg;
}
}  // namespace

float PWMaths::PositiveAngle(float angle) {
    // fmod keeps the sign of its input, so -450 gives -90 and the next line turns that into 270.
    const float r = std::fmod(angle, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

float PWMaths::AngleBetween(glm::vec2 vectorA, glm::vec2 vectorB) {
    const float theta = UnsignedAngle(vectorA, vectorB);
    // A positive cross puts vectorB counter-clockwise of vectorA, so the way from B to A is the
    // long one: (0, -1) against (1, 0) gives 360 - 90 = 270.
    return Cross(vectorA, vectorB) > 0 ? 360.0f - theta : theta;
}

glm::vec3 PWMaths::RoundVector3(glm::vec3 v) { return {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)}; }

glm::vec2 PWMaths::RandomVector2(glm::vec2 minimum, glm::vec2 maximum) {
    const float x = Engine::Random::Range(minimum.x, maximum.x);
    const float y = Engine::Random::Range(minimum.y, maximum.y);
    return {x, y};
}

glm::vec3 PWMaths::RandomVector3(glm::vec3 minimum, glm::vec3 maximum) {
    const float x = Engine::Random::Range(minimum.x, maximum.x);
    const float y = Engine::Random::Range(minimum.y, maximum.y);
    const float z = Engine::Random::Range(minimum.z, maximum.z);
    return {x, y, z};
}

glm::vec3 PWMaths::RotatePointAroundPivot(glm::vec3 point, glm::vec3 pivot, float angle) {
    const float a = angle * Deg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    const float dx = point.x - pivot.x, dy = point.y - pivot.y;
    // Positive angles turn counter-clockwise: (2, 1) about (1, 1) by 90 degrees lands on (1, 2).
    return {c * dx - s * dy + pivot.x, c * dy + s * dx + pivot.y, 0};
}

glm::vec3 PWMaths::RotatePointAroundPivot(glm::vec3 point, glm::vec3 pivot, glm::vec3 eulerAngles) {
    return Engine::QuaternionEuler(eulerAngles) * (point - pivot) + pivot;
}

glm::vec3 PWMaths::RotatePointAroundPivot(glm::vec3 point, glm::vec3 pivot, glm::quat quaternion) {
    return quaternion * (point - pivot) + pivot;
}

glm::vec2 PWMaths::RotateVector2(glm::vec2 v, float angle) {
    if (angle == 0) return v;
    const float a = angle * Deg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return {c * v.x - s * v.y, c * v.y + s * v.x};
}

glm::vec3 PWMaths::ProjectPointOnLine(glm::vec3 point, glm::vec3 lineStart, glm::vec3 lineEnd) {
    glm::vec3 direction = lineEnd - lineStart;
    const float length = glm::length(direction);
    if (length > 1e-6f) direction /= length;
    // The clamp keeps the result on the segment: from (0, 0, 0) to (10, 0, 0), the point (12, 3,
    // 0) projects to 12 and is held at 10.
    const float d = std::clamp(glm::dot(point - lineStart, direction), 0.0f, length);
    return lineStart + direction * d;
}

float PWMaths::DistanceBetweenPointAndLine(glm::vec3 point, glm::vec3 lineStart, glm::vec3 lineEnd) {
    return glm::length(point - ProjectPointOnLine(point, lineStart, lineEnd));
}

int PWMaths::Sum(std::span<const int> thingsToAdd) {
    int sum = 0;
    for (int v : thingsToAdd) sum += v;
    return sum;
}

// The integer upper bound is exclusive, hence the extra 1.
int PWMaths::RollADice(int numberOfSides) { return Engine::Random::Range(1, numberOfSides + 1); }

float PWMaths::Approach(float from, float to, float amount) {
    // Stops at the target instead of passing it: 9 towards 10 by 3 gives 10. A negative amount
    // moves away from it.
    if (from < to) return std::min(from + amount, to);
    return std::max(from - amount, to);
}

float PWMaths::ClampAngle(float angle, float minimumAngle, float maximumAngle) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    if (angle < minimumAngle) return minimumAngle;
    if (angle > maximumAngle) return maximumAngle;
    return angle;
}

float PWMaths::ClampAngleModular(float angle, float minimumAngle, float maximumAngle) {
    // Turns the upper half circle into negative angles, so 350 becomes -10 and fits limits of -30
    // and 30.
    if (angle > 180.0f) angle -= 360.0f;
    // The limits may come in either order, but std::clamp requires the lower one first.
    const float lo = std::min(minimumAngle, maximumAngle);
    const float hi = std::max(minimumAngle, maximumAngle);
    return std::clamp(angle, lo, hi);
}

float PWMaths::RoundToClosest(float value, std::span<const float> possibleValues) {
    if (possibleValues.empty()) return 0;
    float best = possibleValues[0];
    for (float v : possibleValues) {
        if (std::abs(v - value) < std::abs(best - value)) best = v;
    }
    return best;
}

glm::vec3 PWMaths::DirectionFromAngle(float angle, float additionalAngle) {
    const float theta = (angle + additionalAngle) * Deg2Rad;
    // Zero points along +z and 90 along +x.
    return {std::sin(theta), 0, std::cos(theta)};
}

glm::vec3 PWMaths::DirectionFromAngle2D(float angle, float additionalAngle) {
    const float theta = (angle + additionalAngle) * Deg2Rad;
    // Zero points up and angles grow clockwise, unlike AngleBetween, which counts
    // counter-clockwise.
    return {std::sin(theta), std::cos(theta), 0};
}

bool PWMaths::LinesIntersect(glm::vec2 a1, glm::vec2 a2, glm::vec2 a3, glm::vec2 a4) {
    // Tests unbounded lines, not segments; coincident lines count as parallel and give false.
    return (a1.x - a2.x) * (a3.y - a4.y) - (a1.y - a2.y) * (a3.x - a4.x) != 0;
}

glm::vec2 PWMaths::PointOfLineLineIntersection(glm::vec2 a1, glm::vec2 a2, glm::vec2 a3, glm::vec2 a4) {
    const float n = (a1.x - a2.x) * (a3.y - a4.y) - (a1.y - a2.y) * (a3.x - a4.x);
    if (n == 0) {
        Engine::Log::Error(
            "Lines are parallel, please check that this is not the case before calling line intersection method");
        return {0, 0};
    }
    // The fraction from a1 to a2, which may lie outside 0 to 1: the line (0, 0)-(1, 0) meets (3,
    // -1)-(3, 1) at t = 3, the point (3, 0).
    const float t = ((a1.x - a3.x) * (a3.y - a4.y) - (a1.y - a3.y) * (a3.x - a4.x)) / n;
    return a1 + (a2 - a1) * t;
}

bool PWMaths::LineSegmentsIntersect(glm::vec2 a1, glm::vec2 a2, glm::vec2 b1, glm::vec2 b2) {
    const glm::vec2 r = a2 - a1, s = b2 - b1;
    const float n = Cross(r, s);
    // Parallel segments are rejected here, even when they overlap.
    if (n == 0) return false;
    // Solves a1 + r * t = b1 + s * u; crossing both sides with s removes u, and crossing with r
    // removes t.
    const float t = Cross(b1 - a1, s) / n;  // along a
    const float u = Cross(b1 - a1, r) / n;  // along b
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

bool PWMaths::LineSegmentsIntersection(glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, glm::vec2 p4,
                                       glm::vec2& intersection) {
    // Set first, so every false return leaves (0, 0) in the output.
    intersection = {0, 0};
    const glm::vec2 r = p2 - p1, s = p4 - p3;
    const float n = Cross(r, s);
    if (n == 0) return false;
    const float u = Cross(p3 - p1, r) / n;
    const float t = Cross(p3 - p1, s) / n;
    if (u < 0 || u > 1 || t < 0 || t > 1) return false;
    // For (0, 0)-(4, 0) and (1, -1)-(1, 1), t is 2 / 8 = 0.25, which gives (1, 0).
    intersection = p1 + r * t;
    return true;
}

glm::vec2 PWMaths::ClosestPointOnLineSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    // Equal end points would make the division below 0 / 0.
    if (a == b) return a;
    const glm::vec2 ab = b - a;
    // Dividing by the squared length gives a fraction of the segment without a square root: (1, 3)
    // against (0, 0)-(4, 0) gives 4 / 16 = 0.25.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return a + ab * t;
}

glm::vec3 PWMaths::ClosestPointOnLineSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    if (a == b) return a;
    const glm::vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return a + ab * t;
}

int PWMaths::SideOfLine(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return Cross(b - a, c - a) >= 0 ? 1 : -1; }

float PWMaths::MinAngle(glm::vec3 a, glm::vec3 b, glm::vec3 c) { return UnsignedAngle(a - b, c - b); }

bool PWMaths::PointInTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 p) {
    const glm::vec2 v0 = c - a, v1 = b - a, v2 = p - a;
    const float d00 = glm::dot(v0, v0), d01 = glm::dot(v0, v1), d02 = glm::dot(v0, v2);
    const float d11 = glm::dot(v1, v1), d12 = glm::dot(v1, v2);
    const float denom = d00 * d11 - d01 * d01;
    if (denom == 0) return false;  // a degenerate triangle holds no point
    // u and v are the weights of c and b in p = a + u * v0 + v * v1, so the result does not depend
    // on the winding of the triangle.
    const float u = (d11 * d02 - d01 * d12) / denom;
    const float v = (d00 * d12 - d01 * d02) / denom;
    return u >= 0 && v >= 0 && u + v <= 1;
}

bool PWMaths::PointsAreClockwise(std::span<const glm::vec2> points) {
    float sum = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const glm::vec2 p = points[i];
        // The modulo joins the last point back to the first, closing the outline.
        const glm::vec2 q = points[(i + 1) % points.size()];
        sum += (q.x - p.x) * (q.y + p.y);
    }
    // The sum is twice the signed area, positive for clockwise with y up: (0, 0), (0, 1), (1, 1),
    // (1, 0) gives 2. An empty or zero-area outline also counts as clockwise.
    return sum >= 0;
}

}  // namespace PebblewickGames::Library::Utils
