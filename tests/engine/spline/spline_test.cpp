// Splines through control points, arc-length sampling, and the follower that vehicles ride on.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_loader.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_follower.h"

namespace {

using Engine::SplinePath;
using Engine::SplineType;

// The legs differ in length, the lane bends, and the last point also rises. A follower that moved
// by equal curve parameter instead of equal distance would visibly change speed on it.
const std::vector<glm::vec3> kLane{{0, 0, 0}, {0, 0, 10}, {6, 0, 16}, {14, 0, 14}, {18, 2, 4}};

TEST(SplinePath, PassesThroughEveryControlPoint) {
    for (SplineType type : {SplineType::CatmullRom, SplineType::Linear}) {
        for (bool closed : {false, true}) {
            SplinePath path(kLane, type, closed);
            for (int i = 0; i < static_cast<int>(kLane.size()); ++i) {
                // PercentOfPoint turns a point's index into a percent of the path, and evaluating
                // there must lead back to the point. The check therefore covers both directions of
                // the mapping.
                const glm::vec3 p = path.EvaluatePosition(path.PercentOfPoint(i));
                EXPECT_NEAR(glm::length(p - kLane[static_cast<size_t>(i)]), 0, 1e-3f)
                    << "type " << static_cast<int>(type) << " closed " << closed << " point " << i;
            }
            // A closed path has one more leg, from the last point back to the first, so percent
            // 1.0 is the first point again.
            if (closed) {
                EXPECT_NEAR(glm::length(path.EvaluatePosition(1.0) - kLane.front()), 0, 1e-3f);
            }
        }
    }
}

TEST(SplinePath, LinearLengthAndHalfwayPointAreExact) {
    SplinePath path({{0, 0, 0}, {0, 0, 3}, {4, 0, 3}}, SplineType::Linear);
    EXPECT_NEAR(path.Length(), 7, 1e-5);
    const Engine::SplineSample s = path.Evaluate(0.5);  // 3.5 along: half a unit into the second leg
    EXPECT_NEAR(s.position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(s.position.z, 3, 1e-5f);
    EXPECT_NEAR(s.direction.x, 1, 1e-5f);
    // The nearest point on the path is (2, 0, 3): 3 units of the first leg plus 2 of the second, 5
    // of 7 in all. The wide tolerance allows for an approximate search.
    EXPECT_NEAR(path.Project({2, 5, 3.2f}), 5.0 / 7.0, 0.02);
}

// A path without points evaluates to the origin, and one with a single point gives that point at
// any percent.
TEST(SplinePath, DegenerateInputsStayFinite) {
    SplinePath none;
    EXPECT_EQ(none.Length(), 0);
    EXPECT_EQ(none.EvaluatePosition(0.5), glm::vec3(0));
    SplinePath one({{1, 2, 3}});
    EXPECT_EQ(one.EvaluatePosition(0.7), glm::vec3(1, 2, 3));
    // The first two points coincide, so the leg between them has no direction. Normalising a zero
    // vector would give NaN, yet a follower needs a unit direction here.
    SplinePath repeated({{1, 0, 0}, {1, 0, 0}, {1, 0, 5}});
    const Engine::SplineSample s = repeated.Evaluate(0.0);
    EXPECT_TRUE(std::isfinite(s.direction.x) && std::isfinite(s.direction.z));
    EXPECT_NEAR(glm::length(s.direction), 1, 1e-4f);
}

// The spline components are registered once the Runtime is built, which lets the scene loader
// create them from their type names. The objects made by the helpers are not deleted by the tests.
struct World {
    Engine::Runtime rt;
    World() { Engine::RegisterEngineSplineComponents(rt.registry()); }
    void Run(float seconds, float dt = 1.0f / 60.0f) {
        // Rounding instead of truncating keeps a quotient just below a whole number from losing a
        // frame; 0.875 s at 0.125 s gives 7 frames.
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) rt.Step(dt);
    }
    Engine::Spline* MakeSpline(const std::vector<glm::vec3>& points, SplineType type = SplineType::CatmullRom) {
        auto* go = Engine::GameObject::Create("Lane");
        auto* s = go->AddComponent<Engine::Spline>();
        s->SetPoints(points);
        s->SetType(type);
        return s;
    }
    Engine::SplineFollower* MakeFollower(Engine::Spline* s, float speed) {
        auto* car = Engine::GameObject::Create("Car");
        auto* f = car->AddComponent<Engine::SplineFollower>();
        f->SetSpline(s);
        // The start percent is set before following is switched on, so the first step moves on
        // from the start of the lane.
        f->SetPercent(0);
        f->SetFollowSpeed(speed);
        f->SetFollow(true);
        return f;
    }
};

TEST(SplineFollower, ConstantSpeedCoversEqualArcLengthsInEqualTimes) {
    World w;
    auto* lane = w.MakeSpline(kLane);
    auto* car = w.MakeFollower(lane, 6.0f);
    // Measure the travelled way from the car's own positions, frame by frame.
    std::vector<double> perSecond;
    glm::vec3 last = car->transform().position();
    for (int second = 0; second < 5; ++second) {
        double travelled = 0;
        for (int f = 0; f < 60; ++f) {
            w.rt.Step(1.0f / 60.0f);
            const glm::vec3 p = car->transform().position();
            travelled += glm::length(p - last);
            last = p;
        }
        perSecond.push_back(travelled);
    }
    // Five seconds at 6 units/s need 30 units. On a shorter lane the car would reach the end and
    // the last second would fall short for the wrong reason.
    ASSERT_GT(lane->CalculateLength(), 30);
    // The way is summed from straight lines between frames, which cut the bends slightly, hence
    // the one percent of slack.
    for (double d : perSecond) EXPECT_NEAR(d, 6.0, 6.0 * 0.01);
    // The car faces along the lane.
    const Engine::SplineSample here = lane->Evaluate(car->percent());
    // Both vectors have unit length, so a dot product above 0.999 means less than about 2.6
    // degrees apart.
    EXPECT_GT(glm::dot(car->transform().forward(), here.direction), 0.999f);
}

struct WrapCase {
    Engine::SplineWrapMode mode;
    float seconds;            // at 5 units/s on a 10-unit straight lane
    double percent;
    Engine::SplineDirection direction;
    int endEvents;
};

TEST(SplineFollower, WrapModes) {
    // At 3 s the car has 15 units of travel but clamps at the end. Looping, 12.5 units wrap once
    // and 22.5 wrap twice, both leaving 2.5 of 10, or 0.25. Ping-pong turns at 10 and comes back
    // 2.5, which is 0.75 facing backward.
    const WrapCase cases[] = {
        {Engine::SplineWrapMode::Clamp, 3.0f, 1.0, Engine::SplineDirection::Forward, 1},
        {Engine::SplineWrapMode::Loop, 2.5f, 0.25, Engine::SplineDirection::Forward, 1},
        {Engine::SplineWrapMode::Loop, 4.5f, 0.25, Engine::SplineDirection::Forward, 2},
        {Engine::SplineWrapMode::PingPong, 2.5f, 0.75, Engine::SplineDirection::Backward, 1},
    };
    for (const WrapCase& c : cases) {
        World w;
        auto* lane = w.MakeSpline({{0, 0, 0}, {0, 0, 10}}, SplineType::Linear);
        auto* car = w.MakeFollower(lane, 5.0f);
        car->SetWrapMode(c.mode);
        int ends = 0;
        car->OnEndReached().AddListener([&] { ++ends; });
        w.Run(c.seconds, 0.125f);
        EXPECT_NEAR(car->percent(), c.percent, 1e-6) << static_cast<int>(c.mode) << " " << c.seconds;
        EXPECT_EQ(car->direction(), c.direction) << static_cast<int>(c.mode);
        // The clamped car stands at the end for another second, so its count of 1 also shows that
        // the event is not repeated on each frame.
        EXPECT_EQ(ends, c.endEvents) << static_cast<int>(c.mode) << " " << c.seconds;
    }
}

TEST(SplineFollower, TriggersFireOncePerPassAndStoppedFollowersStay) {
    World w;
    auto* lane = w.MakeSpline({{0, 0, 0}, {0, 0, 10}}, SplineType::Linear);
    auto* car = w.MakeFollower(lane, 5.0f);
    std::vector<std::string> passed;
    // The two ways of listening are separate: a trigger added with its own callback does not also
    // go through OnTrigger, or the list would hold a second entry for the first pass.
    car->AddTrigger(0.5, [&] { passed.push_back("service"); });
    car->OnTrigger().AddListener([&](std::string name) { passed.push_back(name); });
    car->SetWrapMode(Engine::SplineWrapMode::PingPong);
    // Seven frames of 0.625 units reach 4.375, just short of the mark at 5.
    w.Run(0.875f, 0.125f);
    EXPECT_TRUE(passed.empty());
    w.Run(0.125f, 0.125f);  // reaches the mark exactly
    EXPECT_EQ(passed, std::vector<std::string>{"service"});
    // Ten more units run from the middle to the end and back to exactly the middle. Leaving the
    // mark must not fire it a second time, so the total is 2 and not 3.
    w.Run(2.0f, 0.125f);  // back through the middle on the way home
    EXPECT_EQ(passed.size(), 2u);
    car->SetFollow(false);
    const double held = car->percent();
    w.Run(1.0f, 0.125f);
    EXPECT_EQ(car->percent(), held);
}

// On a looping lane the jump from the end back to the start passes both ends' marks.
TEST(SplineFollower, LoopingPassesTheMarksAtBothEndsOncePerLap) {
    for (auto direction : {Engine::SplineDirection::Forward, Engine::SplineDirection::Backward}) {
        World w;
        auto* lane = w.MakeSpline({{0, 0, 0}, {0, 0, 10}}, SplineType::Linear);
        auto* car = w.MakeFollower(lane, 5.0f);
        car->SetWrapMode(Engine::SplineWrapMode::Loop);
        car->SetDirection(direction);
        car->SetPercent(0.5);
        // Twenty units from the middle cross the seam after 5 and after 15 units. Both marks lie
        // on the seam, and each must fire at each crossing, whichever way the car drives.
        int starts = 0, ends = 0;
        car->AddTrigger(0.0, [&] { ++starts; });
        car->AddTrigger(1.0, [&] { ++ends; });
        w.Run(4.0f, 0.125f);  // two laps from the middle
        EXPECT_EQ(starts, 2) << static_cast<int>(direction);
        EXPECT_EQ(ends, 2) << static_cast<int>(direction);
    }
}

TEST(Spline, ScenePointsAreLocalToTheObjectAndTriggersComeFromData) {
    World w;
    const auto doc = nlohmann::ordered_json::parse(R"({
      "objects": [
        { "id": 1, "name": "Lane", "position": [100, 0, 0],
          "components": [ { "type": "Spline", "fields": { "points": [[0,0,0],[0,0,10],[0,0,20]], "type": 1 } } ] },
        { "id": 2, "name": "Car",
          "components": [ { "type": "SplineFollower",
                            "fields": { "spline": 1, "followSpeed": 10, "triggers": [ { "percent": 0.5, "name": "pump" } ] } } ] }
      ] })");
    std::vector<Engine::LoadError> errors;
    Engine::SceneLoader loader(w.rt, "lane.json", errors);
    auto roots = loader.Build(doc, w.rt.activeScene(), nullptr);
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    // All roots are marked before the first one is woken, because the car refers to another root,
    // the lane with id 1.
    for (auto* r : roots) w.rt.MarkConstructed(*r);
    for (auto* r : roots) w.rt.WakeHierarchy(*r);
    // Roots come back in the order of the document, so index 1 is the car.
    auto* car = roots[1]->GetComponent<Engine::SplineFollower>();
    ASSERT_NE(car, nullptr);
    std::vector<std::string> hits;
    car->OnTrigger().AddListener([&](std::string n) { hits.push_back(n); });
    w.Run(1.5f, 0.125f);
    // The lane object stands at x = 100 and its points have x = 0, so the car only gets there if
    // the points are taken as local to the object.
    EXPECT_NEAR(car->transform().position().x, 100, 1e-4f);
    // 10 units/s for 1.5 s gives 15. The fields do not switch following on, so a follower loaded
    // from data follows by default. The mark at half of 20 units is passed on the way.
    EXPECT_NEAR(car->transform().position().z, 15, 1e-4f);
    EXPECT_EQ(hits, std::vector<std::string>{"pump"});
}

}  // namespace
