#pragma once
// Scalar, angle, vector and plane-geometry functions. Angles are degrees. Everything takes and
// returns plain values and allocates nothing: callers run these every frame.
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "library/utils/math_extension.h"

namespace PebblewickGames::Library::Utils {

// A rectangle by its minimum corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    bool operator==(const Rect&) const = default;
};

class PWMaths {
public:
    static constexpr float Deg2Rad = 0.017453292f;
    static constexpr float Rad2Deg = 57.29578f;

    // C + (x - A) / (B - A) * (D - C); no clamping, A == B gives a non-finite value.
    static float Remap(float x, float A, float B, float C, float D) { return C + (x - A) / (B - A) * (D - C); }
    static float Normalize(float x, float min, float max) { return (x - min) / (max - min); }
    // Into [0, 360).
    static float PositiveAngle(float angle);
    // Counter-clockwise angle from vectorB to vectorA in [0, 360); with vectorB = (1, 0) the direction
    // angle of vectorA (0 right, 90 up). The zero vector gives 0.
    static float AngleBetween(glm::vec2 vectorA, glm::vec2 vectorB);

    template <class T>
    static void Swap(T& lhs, T& rhs) {
        T tmp = lhs;
        lhs = rhs;
        rhs = tmp;
    }
    template <class T>
    static bool IsBetween(const T& value, const T& minimum, const T& maximum) {
        return MathExtension::Compare(value, minimum) >= 0 && MathExtension::Compare(value, maximum) <= 0;
    }

    static glm::vec2 Vector3ToVector2(glm::vec3 target) { return {target.x, target.y}; }
    static glm::vec3 Vector2ToVector3(glm::vec2 target) { return {target.x, target.y, 0}; }
    static glm::vec3 Vector2ToVector3(glm::vec2 target, float newZValue) { return {target.x, target.y, newZValue}; }
    static glm::vec3 Vector3ToVector2Z(glm::vec3 target) { return {target.x, target.z, 0}; }
    // A plane vector laid on the ground.
    static glm::vec3 Vector2ZToVector3(glm::vec2 target, float newYValue) { return {target.x, newYValue, target.y}; }
    // Halves go to the even neighbour.
    static glm::vec3 RoundVector3(glm::vec3 vector);
    // Uniform per component from the engine's random source, x first.
    static glm::vec2 RandomVector2(glm::vec2 minimum, glm::vec2 maximum);
    static glm::vec3 RandomVector3(glm::vec3 minimum, glm::vec3 maximum);

    // In the x-y plane (the result's z is 0).
    static glm::vec3 RotatePointAroundPivot(glm::vec3 point, glm::vec3 pivot, float angle);
    static glm::vec3 RotatePointAroundPivot(glm::vec3 point, glm::vec3 pivot, glm::vec3 eulerAngles);
    static glm::vec3 RotatePointAroundPivot(glm::vec3 point, glm::vec3 pivot, glm::quat quaternion);
    static glm::vec2 RotateVector2(glm::vec2 vector, float angle);

    // The point of the segment nearest to point (a degenerate segment gives lineStart).
    static glm::vec3 ProjectPointOnLine(glm::vec3 point, glm::vec3 lineStart, glm::vec3 lineEnd);
    static float DistanceBetweenPointAndLine(glm::vec3 point, glm::vec3 lineStart, glm::vec3 lineEnd);

    static int Sum(std::span<const int> thingsToAdd);
    // 1 to numberOfSides.
    static int RollADice(int numberOfSides);
    static float Approach(float from, float to, float amount);
    static float ClampAngle(float angle, float minimumAngle, float maximumAngle);
    static float ClampAngleModular(float angle, float minimumAngle, float maximumAngle);
    // 0 for none; the earliest on a tie.
    static float RoundToClosest(float value, std::span<const float> possibleValues);
    static glm::vec3 DirectionFromAngle(float angle, float additionalAngle);
    static glm::vec3 DirectionFromAngle2D(float angle, float additionalAngle);
    static glm::vec3 Abs(glm::vec3 vector) { return glm::abs(vector); }

    // Plane geometry.
    static bool LinesIntersect(glm::vec2 a1, glm::vec2 a2, glm::vec2 a3, glm::vec2 a4);
    // Logs an error and gives (0, 0) for parallel lines.
    static glm::vec2 PointOfLineLineIntersection(glm::vec2 a1, glm::vec2 a2, glm::vec2 a3, glm::vec2 a4);
    static bool LineSegmentsIntersect(glm::vec2 a1, glm::vec2 a2, glm::vec2 b1, glm::vec2 b2);
    static bool LineSegmentsIntersection(glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, glm::vec2 p4, glm::vec2& intersection);
    static glm::vec2 ClosestPointOnLineSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b);
    static glm::vec3 ClosestPointOnLineSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b);
    // 1 when c is left of (or on) the line a->b, else -1.
    static int SideOfLine(glm::vec2 a, glm::vec2 b, glm::vec2 c);
    // The unsigned angle at b.
    static float MinAngle(glm::vec3 a, glm::vec3 b, glm::vec3 c);
    // Edges count as inside.
    static bool PointInTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 p);
    static bool PointsAreClockwise(std::span<const glm::vec2> points);

    // The screen rectangle of an interface element from its world corners (bottom-left, top-left,
    // top-right, bottom-right). Works with any element type that has GetWorldCorners().
    template <class RectTransformT>
    static Rect GetScreenCoordinates(const RectTransformT& rectTransform) {
        const auto corners = rectTransform.GetWorldCorners();
        return Rect{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    }
};

}  // namespace PebblewickGames::Library::Utils
