// The numeric functions other code leans on: remap, clamps (min > max, NaN), angles, plane geometry
// and the Bezier helpers.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "library/utils/bezier_utility.h"
#include "engine/core/field_json.h"
#include "library/utils/math_extension.h"
#include "library/utils/min_max_value.h"
#include "library/utils/path_space.h"
#include "library/utils/pw_maths.h"
#include "library/utils/scene_object_extension.h"
#include "support/log_capture.h"

namespace Utils = PebblewickGames::Library::Utils;
using Utils::MathExtension;
using Utils::PWMaths;

namespace {

// NaN compares false with every number, itself included, so the clamp rows that use it show how
// the clamps rank it.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Remap carries x by straight proportion from a..b to c..d, so an x outside the source range lands
// outside the target range too: 15 in 0..10 becomes 250 in 100..200.
TEST(PWMaths, RemapDoesNotClamp) {
    struct Case {
        float x, a, b, c, d, expected;
    };
    // The last row has a source range that runs downwards: (0.5 - 1) / (0 - 1) = 0.5, which is 5
    // in 0..10. A reversed range therefore needs no sorting by the caller.
    for (const Case& k : {Case{5, 0, 10, 100, 200, 150}, Case{15, 0, 10, 100, 200, 250}, Case{-5, 0, 10, 100, 200, 50},
                          Case{0.5f, 1, 0, 0, 10, 5}}) {
        EXPECT_FLOAT_EQ(PWMaths::Remap(k.x, k.a, k.b, k.c, k.d), k.expected) << k.x;
    }
    // Equal source bounds divide 2 by 0. Only "not finite" is asked for, so callers have to rule
    // out an empty range themselves.
    EXPECT_FALSE(std::isfinite(PWMaths::Remap(5, 3, 3, 0, 1)));
    // The value comes first, then the range: (15 - 10) / (20 - 10) = 0.5.
    EXPECT_FLOAT_EQ(PWMaths::Normalize(15, 10, 20), 0.5f);
}

TEST(MathExtension, ClampsCompareWithoutCheckingTheBounds) {
    struct Case {
        float val, min, max, clamp;
    };
    // min 10 > max 0: below min gives min, everything else gives max.
    for (const Case& k : {Case{5, 10, 0, 10}, Case{-1, 10, 0, 10}, Case{20, 10, 0, 0}, Case{0.5f, 0, 1, 0.5f},
                          Case{-3, 0, 1, 0}, Case{3, 0, 1, 1}, Case{kNaN, 0, 1, 0}}) {
        // Exact equality is fine here because a clamp hands back one of its inputs and computes
        // nothing. In 10..0, 5 is below min and gives 10 without a look at max, while 20 passes
        // min and is cut to 0.
        EXPECT_EQ(MathExtension::Clamp(k.val, k.min, k.max), k.clamp) << k.val << " in " << k.min << ".." << k.max;
    }
    // NaN is not above 1, so it passes through. EXPECT_EQ could not confirm that, since NaN never
    // equals itself.
    EXPECT_TRUE(std::isnan(MathExtension::ClampMax(kNaN, 1.0f)));
    // The lower clamp treats NaN as smaller than 0 and raises it, which is why the full clamp
    // above turns NaN into its min.
    EXPECT_EQ(MathExtension::ClampMin(kNaN, 0.0f), 0.0f);
    EXPECT_EQ(MathExtension::ClampMin(2.0, 3.0), 3.0);
    EXPECT_EQ(MathExtension::ClampMax(7, 5), 5);
    EXPECT_EQ(MathExtension::Clamp(7, 0, 10), 7);
    // A NaN bound ranks below every value.
    EXPECT_EQ(MathExtension::ClampMin(-1e30f, kNaN), -1e30f);
}

TEST(PWMaths, AnglesFromTheXAxisRunCounterClockwise) {
    struct Case {
        glm::vec2 a;
        float expected;
    };
    for (const Case& k : {Case{{1, 0}, 0}, Case{{0, 1}, 90}, Case{{-1, 0}, 180}, Case{{0, -1}, 270},
                          Case{{0, 0}, 0}, Case{{1, 1}, 45}, Case{{3, -3}, 315}}) {
        // The angle runs from the second vector to the first and stays within one turn: (3, -3)
        // lies 45 degrees clockwise of the x axis and so reads 315, not -45. A zero vector has no
        // direction and gives 0.
        EXPECT_NEAR(PWMaths::AngleBetween(k.a, {1, 0}), k.expected, 1e-3f) << k.a.x << "," << k.a.y;
    }
    EXPECT_NEAR(PWMaths::AngleBetween({0, 1}, {0, 1}), 0, 1e-3f);
    // Swapping the arguments turns 90 into 270, so their order matters.
    EXPECT_NEAR(PWMaths::AngleBetween({1, 0}, {0, 1}), 270, 1e-3f);
}

TEST(PWMaths, PositiveAngleAndClampAngle) {
    struct Case {
        float in, out;
    };
    // Whole turns are added or removed until the angle is at least 0 and below 360: -725 + 3 * 360
    // = 355, and both 720 and -360 end at 0, not 360.
    for (const Case& k : {Case{-90, 270}, Case{720, 0}, Case{370, 10}, Case{-360, 0}, Case{-725, 355}, Case{45, 45}}) {
        EXPECT_FLOAT_EQ(PWMaths::PositiveAngle(k.in), k.out) << k.in;
    }
    // Whole turns come off before the limits apply: -400 is the same direction as -40, which is
    // already inside -90..90.
    EXPECT_FLOAT_EQ(PWMaths::ClampAngle(-400, -90, 90), -40);
    EXPECT_FLOAT_EQ(PWMaths::ClampAngle(400, -90, 90), 40);
    EXPECT_FLOAT_EQ(PWMaths::ClampAngle(100, -90, 90), 90);
    EXPECT_FLOAT_EQ(PWMaths::ClampAngleModular(350, 20, -20), -10);
    EXPECT_FLOAT_EQ(PWMaths::ClampAngleModular(300, -20, 20), -20);
}

TEST(PWMaths, SmallHelpers) {
    // A step moves by at most the third argument, up or down, and stops at the target: 1 + 3 = 4,
    // but a step of 10 from 1 ends on 5.
    EXPECT_FLOAT_EQ(PWMaths::Approach(1, 5, 3), 4);
    EXPECT_FLOAT_EQ(PWMaths::Approach(1, 5, 10), 5);
    EXPECT_FLOAT_EQ(PWMaths::Approach(5, 1, 10), 1);
    const float values[] = {1, 4, 6};
    EXPECT_FLOAT_EQ(PWMaths::RoundToClosest(5, values), 4);  // a tie: the earliest
    // With no candidates there is nothing to pick, and the answer is 0.
    EXPECT_FLOAT_EQ(PWMaths::RoundToClosest(5, {}), 0);
    // Halves go to the even neighbour: 0.5 to 0, 1.5 to 2, -2.5 to -2. Rounding away from zero
    // would give 1, 2, -3.
    EXPECT_EQ(PWMaths::RoundVector3({0.5f, 1.5f, -2.5f}), glm::vec3(0, 2, -2));
    const int ints[] = {1, 2, 3};
    EXPECT_EQ(PWMaths::Sum(ints), 6);
    // The 2D y becomes the 3D z, and the extra number fills the height between them.
    EXPECT_EQ(PWMaths::Vector2ZToVector3({1, 2}, 5), glm::vec3(1, 5, 2));
    // The upper bound itself counts as inside.
    EXPECT_TRUE(PWMaths::IsBetween(3, 1, 3));
    EXPECT_FALSE(PWMaths::IsBetween(4, 1, 3));
    // Angles start at +z and turn towards +x, unlike AngleBetween, which starts at its second
    // vector. The cosine of 90 degrees is not exactly 0 in floats, hence the tolerance.
    const glm::vec3 d = PWMaths::DirectionFromAngle(90, 0);
    EXPECT_NEAR(d.x, 1, 1e-6f);
    EXPECT_NEAR(d.z, 0, 1e-6f);
    // The offset from the pivot is (1, 0, 0); a quarter turn makes it (0, 1, 0), and adding the
    // pivot back gives (1, 2, 0).
    const glm::vec3 r = PWMaths::RotatePointAroundPivot({2, 1, 0}, {1, 1, 0}, 90.0f);
    EXPECT_NEAR(r.x, 1, 1e-5f);
    EXPECT_NEAR(r.y, 2, 1e-5f);
}

TEST(PWMaths, LinesAndSegments) {
    glm::vec2 hit;
    EXPECT_TRUE(PWMaths::LineSegmentsIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, hit));
    EXPECT_EQ(hit, glm::vec2(1, 1));
    // The endless lines would meet at (1.5, 1.5), past the end of the first segment. The miss also
    // resets hit to zero, so the earlier (1, 1) does not linger.
    EXPECT_FALSE(PWMaths::LineSegmentsIntersection({0, 0}, {1, 1}, {0, 3}, {3, 0}, hit));
    EXPECT_EQ(hit, glm::vec2(0, 0));
    EXPECT_TRUE(PWMaths::LineSegmentsIntersect({0, 0}, {2, 2}, {0, 2}, {2, 0}));
    EXPECT_FALSE(PWMaths::LineSegmentsIntersect({0, 0}, {1, 0}, {0, 1}, {1, 1}));  // parallel
    EXPECT_FALSE(PWMaths::LinesIntersect({0, 0}, {1, 0}, {0, 1}, {1, 1}));
    // These are endless lines: the crossing at x = 5 lies well beyond the two points that define
    // the first one.
    EXPECT_EQ(PWMaths::PointOfLineLineIntersection({0, 0}, {1, 0}, {5, -1}, {5, 1}), glm::vec2(5, 0));
    Testing::LogCapture log;
    // Zero could also be a real crossing, so the logged error is what marks the parallel case.
    EXPECT_EQ(PWMaths::PointOfLineLineIntersection({0, 0}, {1, 0}, {0, 1}, {1, 1}), glm::vec2(0, 0));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Lines are parallel"));

    // The foot of (5, 3) on the endless line would be (5, 0); the segment stops at (2, 0).
    EXPECT_EQ(PWMaths::ClosestPointOnLineSegment(glm::vec2{5, 3}, {0, 0}, {2, 0}), glm::vec2(2, 0));
    EXPECT_EQ(PWMaths::ProjectPointOnLine({1, 5, 0}, {0, 0, 0}, {4, 0, 0}), glm::vec3(1, 0, 0));
    // A line given by one point twice has no direction, and the projection falls back to that
    // point.
    EXPECT_EQ(PWMaths::ProjectPointOnLine({1, 5, 0}, {2, 2, 2}, {2, 2, 2}), glm::vec3(2, 2, 2));
    EXPECT_FLOAT_EQ(PWMaths::DistanceBetweenPointAndLine({1, 5, 0}, {0, 0, 0}, {4, 0, 0}), 5);
    // The sign follows the turn the three points make: 1 for counter-clockwise, -1 for clockwise.
    EXPECT_EQ(PWMaths::SideOfLine({0, 0}, {1, 0}, {0, 1}), 1);
    EXPECT_EQ(PWMaths::SideOfLine({0, 0}, {1, 0}, {0, -1}), -1);
    EXPECT_TRUE(PWMaths::PointInTriangle({0, 0}, {2, 0}, {0, 2}, {1, 1}));  // on an edge
    EXPECT_FALSE(PWMaths::PointInTriangle({0, 0}, {2, 0}, {0, 2}, {1.5f, 1.5f}));
    // Both arrays hold the same square; only the walking direction differs.
    const glm::vec2 clockwise[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const glm::vec2 counter[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_TRUE(PWMaths::PointsAreClockwise(clockwise));
    EXPECT_FALSE(PWMaths::PointsAreClockwise(counter));
    // The middle argument is the corner being measured. At either of the other two points the
    // angle would be 45.
    EXPECT_NEAR(PWMaths::MinAngle({1, 0, 0}, {0, 0, 0}, {0, 0, 1}), 90, 1e-3f);
}

TEST(BezierUtility, StationaryTimesIncludeTheLinearRoot) {
    struct Case {
        float a, b, c;
        std::vector<float> expected;
    };
    for (const Case& k : {Case{0, 2, -1, {0.5f}},          // a = 0: the linear root
                          Case{0, 2, 1, {}},               // linear root -0.5 lies outside
                          Case{0, 0, 1, {}},               // no equation left
                          Case{1, -1, 0.1875f, {0.75f, 0.25f}},
                          Case{1, -1, 0.25f, {0.5f}},      // double root once
                          Case{1, 0, 1, {}}}) {            // no real root
        // Solves a*t*t + b*t + c = 0 and keeps the roots inside the curve's 0..1. For 1, -1,
        // 0.1875 the discriminant is 0.25, so the roots are (1 + 0.5) / 2 and (1 - 0.5) / 2, the
        // larger first.
        const auto times = Utils::BezierUtility::StationaryPointTimes(k.a, k.b, k.c);
        // A wrong count must stop the test here, or the loop would index past the end of expected.
        ASSERT_EQ(times.size(), k.expected.size()) << k.a << " " << k.b << " " << k.c;
        for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], k.expected[i], 1e-6f);
    }
}

TEST(BezierUtility, EvaluateSplitAndBounds) {
    const glm::vec3 p[] = {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}};
    // At the middle the four points weigh 1/8, 3/8, 3/8, 1/8, so y = 2 * 6/8 = 1.5.
    EXPECT_EQ(Utils::BezierUtility::EvaluateCurve(p, 0.5f), glm::vec3(1, 1.5f, 0));
    EXPECT_EQ(Utils::BezierUtility::EvaluateCurve(p, 7.0f), p[3]);  // t is limited
    const auto halves = Utils::BezierUtility::SplitCurve(p, 0.5f);
    EXPECT_EQ(halves[0][0], p[0]);
    EXPECT_EQ(halves[0][3], glm::vec3(1, 1.5f, 0));
    // The halves share this point exactly, so joining them leaves no gap.
    EXPECT_EQ(halves[1][0], halves[0][3]);
    EXPECT_EQ(halves[1][3], p[3]);
    const auto bounds = Utils::BezierUtility::CalculateSegmentBounds(p[0], p[1], p[2], p[3]);
    EXPECT_NEAR(bounds.size.y, 1.5f, 1e-5f);  // the top of the arch, not its control points
    EXPECT_NEAR(bounds.center.x, 1, 1e-5f);
    // The estimate is the chord, 2, plus half of the control polygon, 6 / 2 = 3.
    EXPECT_FLOAT_EQ(Utils::BezierUtility::EstimateCurveLength(p[0], p[1], p[2], p[3]), 2 + 3);
}

TEST(BezierUtility, EvenSplitOfAStraightSegment) {
    const glm::vec3 p[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // Evenly spaced control points on a line make x = 3t, so a spacing of 1 must put vertices at
    // 0, 1, 2 and 3, with both ends kept.
    const auto data = Utils::BezierUtility::SplitBezierPathEvenly(p, 1.0f, 10);
    ASSERT_EQ(data.vertices.size(), 4u);
    for (size_t i = 0; i < data.vertices.size(); ++i) {
        EXPECT_NEAR(data.vertices[i].x, static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(data.cumulativeLength[i], static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(data.tangents[i].x, 1, 1e-5f);
    }
    // One entry per anchor: p[0] became vertex 0 and p[3] vertex 3. The two control points between
    // them get none.
    EXPECT_EQ(data.anchorVertexMap, (std::vector<int>{0, 3}));
    EXPECT_EQ(data.minMax.Max.x, data.vertices.back().x);

    Testing::LogCapture log;
    const auto anchors = Utils::BezierUtility::SplitBezierPathEvenly(p, 0, 10);  // would never end
    EXPECT_EQ(anchors.vertices.size(), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "spacing"));
}

TEST(PathTransforms, LockFlattensAndEveryOperationRestores) {
    Engine::Runtime rt;
    auto* go = Engine::GameObject::Create("Mover");
    Engine::Transform& t = go->transform();
    t.SetPosition({1, 2, 3});
    t.SetEulerAngles({30, 90, 0});
    t.SetLocalScale({1, 3, 2});
    // In numbers: (1, 0, 0) * 3 = (3, 0, 0), turned to (0, 0, -3), plus (1, 0, 3) gives (1, 0, 0).
    // The single scale 3 is the largest of 1, 3 and 2.
    const glm::vec3 p = Utils::PathTransforms::TransformPoint({1, 0, 0}, t, Utils::PathSpace::xz);
    // Flattened: at (1, 0, 3), turned 90 about y, scaled 3 everywhere: +x goes to -z.
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_NEAR(p.z, 0, 1e-4f);
    // The flattened pose has no height and no tilt, so finding 2 and 30 here shows that the
    // transform was put back after the call.
    EXPECT_NEAR(t.position().y, 2, 1e-5f);
    EXPECT_NEAR(t.localScale().y, 3, 1e-5f);
    EXPECT_NEAR(t.eulerAngles().x, 30, 1e-3f);
}

TEST(MinMaxValue, IsASceneFieldWithMinThenMax) {
    Utils::MinMaxValueGen<float> range(2, 5);
    nlohmann::ordered_json j = range;
    // The text is compared as a whole, so the order of the members counts; ordered_json keeps them
    // as they were inserted.
    EXPECT_EQ(j.dump(), R"({"Min":2.0,"Max":5.0})");
    Utils::MinMaxValue plain;
    // The slot works on plain itself, so each Read below changes that variable.
    Engine::JsonSlotImpl<Utils::MinMaxValue> slot(plain);
    slot.Read(nlohmann::ordered_json::parse(R"({"Max": 9})"));
    EXPECT_EQ(plain, Utils::MinMaxValue(0, 9));  // a missing member keeps its value
    EXPECT_THROW(slot.Read(nlohmann::ordered_json::parse("7")), nlohmann::ordered_json::exception);
    EXPECT_THROW(slot.Read(nlohmann::ordered_json::parse(R"({"Min": "low"})")), nlohmann::ordered_json::exception);
    // Neither failed read left a trace: a value of the wrong kind throws and the old pair stays.
    EXPECT_EQ(plain, Utils::MinMaxValue(0, 9));
}

// Any interface element with world corners, a rect size and a scaled transform will do.
struct FakeElement {
    struct Size {
        glm::vec2 size;
    };
    struct Scaled {
        glm::vec3 lossyScale() const { return {2, 3, 1}; }
    };
    // Corners start at the lower left and go clockwise: x spans 10..50 and y 20..80. The 20 x 20
    // rect times the scale (2, 3) gives the same 40 x 60, so both sources of the size agree.
    std::array<glm::vec3, 4> GetWorldCorners() const { return {{{10, 20, 0}, {10, 80, 0}, {50, 80, 0}, {50, 20, 0}}}; }
    Size rect() const { return {{20, 20}}; }
    Scaled transform() const { return {}; }
};
// Halving every coordinate makes it visible in the result whether the camera was applied.
struct HalfCamera {
    glm::vec3 WorldToScreenPoint(glm::vec3 p) const { return p * 0.5f; }
};

TEST(UIExtension, RectanglesFromWorldCorners) {
    const FakeElement e;
    EXPECT_EQ(Utils::PWMaths::GetScreenCoordinates(e), (Utils::Rect{10, 20, 40, 60}));
    EXPECT_EQ(Utils::UIExtension::GetWorldRect(e), (Utils::Rect{10, 20, 40, 60}));
    EXPECT_EQ(Utils::UIExtension::GetUIRect(e, HalfCamera{}), (Utils::Rect{5, 10, 20, 30}));
}

}  // namespace
