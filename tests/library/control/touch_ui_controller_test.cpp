/*
 * Moves simulated fingers over the touch surface, a swipe zone and the one-finger controller, and
 * checks what each gesture is taken for. For the surface and the zone, a BusLog records event
 * names in the order they arrive, so whole sequences can be compared, not just counts. Tables of
 * cases build a new runtime for each row, so no touch or listener state carries over between rows.
 * Several tests run with and without mouse mode, because without it a finger entering or leaving
 * an area also presses or releases it, and one landing must still count once.
 */
#include <gtest/gtest.h>

#include "control_test_scene.h"
#include "library/control/pw_swipe_zone.h"
#include "library/control/touch_controller.h"
#include "support/log_capture.h"

namespace {

using namespace ControlTest;
using Names = std::vector<std::string>;
using Control::SwipeDirections;

// The distance from press to release picks the result: 8 and 9.9 are taps, 30 and 50 are neither,
// 60 and more are swipes. Release and Up are sent in all three cases, with Tap or Swipe between
// them.
TEST(TouchUIController, ReleaseDistanceDecidesTapSwipeOrNeither) {
    struct Case {
        glm::vec2 move;
        Names events;  // after the press's Down, FirstTap
        // Direction and angle are compared only in rows that expect a Swipe; in the others they
        // are fillers.
        SwipeDirections direction;
        float angle;
    };
    // Angles run anticlockwise from the right, from 0 up to 360, so straight down is 270. The two
    // rows of length 60 sit on either side of the diagonal: 44.86 degrees is still Right, while 45
    // already belongs to Up.
    const Case cases[] = {
        {{8, 0}, {"Release", "Tap", "Up"}, {}, 0},
        {{0, 9.9f}, {"Release", "Tap", "Up"}, {}, 0},
        {{30, 0}, {"Release", "Up"}, {}, 0},
        {{0, -200}, {"Release", "Swipe", "Up"}, SwipeDirections::Down, 270},
        {{-120, 0}, {"Release", "Swipe", "Up"}, SwipeDirections::Left, 180},
        {{60 * 0.70885f, 60 * 0.70535f}, {"Release", "Swipe", "Up"}, SwipeDirections::Right, 44.86f},
        {{60 * 0.70711f, 60 * 0.70711f}, {"Release", "Swipe", "Up"}, SwipeDirections::Up, 45},
        {{0, 50}, {"Release", "Up"}, {}, 0},  // exactly the swipe length is not more than it
    };
    for (const Case& c : cases) {
        Engine::Runtime rt;
        Scene scene;
        BusLog bus;
        Finger f{rt};
        const glm::vec2 origin(540, 900);
        f.Down(origin);
        EXPECT_TRUE(scene.touch->IsTouching());
        f.Move(origin + c.move);
        f.Up(origin + c.move);
        Names expected{"Down", "FirstTap"};
        expected.insert(expected.end(), c.events.begin(), c.events.end());
        EXPECT_EQ(bus.names, expected) << c.move.x << "," << c.move.y;
        EXPECT_FALSE(scene.touch->IsTouching());
        // The length is reported on Up for taps and undecided moves too, not just for swipes.
        EXPECT_NEAR(bus.lastUp.Length, glm::length(c.move), 1e-3f);
        if (std::find(c.events.begin(), c.events.end(), "Swipe") != c.events.end()) {
            EXPECT_EQ(bus.lastSwipe.SwipeDirection, c.direction);
            EXPECT_NEAR(bus.lastSwipe.SwipeAngle, c.angle, 0.05f);
            EXPECT_EQ(bus.lastSwipe.SwipeOrigin, origin);
            EXPECT_EQ(bus.lastSwipe.SwipeDestination, origin + c.move);
        }
    }
}

TEST(TouchUIController, HorizontalTurnMovesTheOriginToTheTurningPoint) {
    Engine::Runtime rt;
    Scene scene;
    BusLog bus;
    Finger f{rt};
    f.Down({300, 900});
    f.Move({400, 900});
    EXPECT_EQ(scene.touch->InputDelta(), glm::vec2(100, 0));
    EXPECT_EQ(scene.touch->InputAxis(), glm::vec2(1, 0));
    // A drag of 100 gives 0.2, so full scale is a drag of 500.
    EXPECT_NEAR(scene.touch->InputNormalized().x, 0.2f, 1e-6f);
    EXPECT_TRUE(scene.touch->HasMovedHorizontally());
    f.Move({360, 900});  // turns round: the origin jumps to this point
    EXPECT_EQ(scene.touch->InputDelta(), glm::vec2(0, 0));
    f.Move({360, 900});
    // The release is 60 from the first press, which would be long enough for a swipe, but 0 from
    // the moved origin. The missing Swipe shows that the length is taken from the turning point.
    f.Up({360, 900});
    EXPECT_EQ(bus.names.back(), "Up");
    EXPECT_EQ(std::count(bus.names.begin(), bus.names.end(), "Swipe"), 0);
}

TEST(TouchUIController, InputNormalizedDropsTheSignAndStopsAtFullScale) {
    struct Case {
        glm::vec2 drag;
        glm::vec2 normalized;
    };
    // With full scale at 500, a drag of 750 would give 1.5 and is held at 1, and -250 gives 0.5
    // with its sign dropped.
    const Case cases[] = {{{750, 0}, {1, 0}}, {{-250, 0}, {0.5f, 0}}, {{0, -250}, {0, 0.5f}}, {{0, 0}, {0, 0}}};
    for (const Case& c : cases) {
        Engine::Runtime rt;
        Scene scene;
        Finger f{rt};
        f.Down({540, 900});
        f.Move(glm::vec2(540, 900) + c.drag);
        EXPECT_EQ(scene.touch->InputNormalized(), c.normalized) << c.drag.x << "," << c.drag.y;
        f.Up(glm::vec2(540, 900) + c.drag);
        EXPECT_EQ(scene.touch->InputNormalized(), c.normalized);  // kept after the release
    }
}

TEST(TouchUIController, ResetTouchEndsTheTouchAtOnceFromAFirstTapListener) {
    // Without mouse mode the finger's arrival already pressed the surface: its own press that
    // follows is the same landing and must not start a second touch (a second button click).
    for (bool mouseMode : {true, false}) {
        Engine::Runtime rt;
        Scene scene(mouseMode);
        // Ends the touch from inside the very event that announces it, so the controller has to
        // cope with its state changing while it is still sending FirstTap.
        struct Resetter : Utils::EventListener<Control::TouchFirstTapEvent> {
            Control::TouchUIController* touch;
            int taps = 0;
            void OnPWEvent(Control::TouchFirstTapEvent) override {
                ++taps;
                touch->ResetTouch();
            }
        } resetter;
        resetter.touch = scene.touch;
        Utils::EventManager::AddListener<Control::TouchFirstTapEvent>(&resetter);
        // Created after the resetter is registered, so the resetter hears FirstTap first. Its
        // ResetTouch sends Release, Tap and Up before the log gets FirstTap, which is why FirstTap
        // comes last in the expected names.
        BusLog bus;
        Finger f{rt};
        f.Down({540, 900});
        // The finger is still down here; the touch is over only because of the reset.
        EXPECT_FALSE(scene.touch->IsTouching()) << mouseMode;
        EXPECT_EQ(resetter.taps, 1) << mouseMode;
        EXPECT_EQ(bus.names, (Names{"Down", "Release", "Tap", "Up", "FirstTap"})) << mouseMode;
        // The next landing is a touch of its own again.
        f.Up({540, 900});
        f.Down({540, 900});
        EXPECT_EQ(resetter.taps, 2) << mouseMode;
        // The manager was given a pointer to a local object, so it must be taken out before the
        // object goes at the end of this pass.
        Utils::EventManager::RemoveListener<Control::TouchFirstTapEvent>(&resetter);
    }
}

TEST(TouchUIController, ButtonsAboveTheSurfaceTakeTheirPresses) {
    Engine::Runtime rt;
    Scene scene;
    // A bare element is enough to block the surface; no button component is added to it.
    Scene::Element("Button", scene.canvas, {540, 300}, {200, 100});
    BusLog bus;
    Finger f{rt};
    f.Down({540, 300});
    EXPECT_FALSE(scene.touch->IsTouching());
    EXPECT_TRUE(bus.names.empty());
}

TEST(TouchUIController, WithoutMouseModeEnteringPressesAndLeavingReleases) {
    Engine::Runtime rt;
    Scene scene(false);
    Scene::Element("Button", scene.canvas, {540, 300}, {200, 100});
    BusLog bus;
    Finger f{rt};
    f.Down({540, 900});  // the finger arrives over the surface (enter) and presses it: one touch
    EXPECT_EQ(bus.names, (Names{"Down", "FirstTap"}));
    // Cleared so that the next comparison holds only what leaving the surface sends.
    bus.names.clear();
    f.Move({540, 300});  // slides onto the button: it leaves the surface
    EXPECT_FALSE(scene.touch->IsTouching());
    // The slide from 900 to 300 is 600 long, so leaving ends the touch as a swipe although the
    // finger has not been lifted.
    EXPECT_EQ(bus.names, (Names{"Release", "Swipe", "Up"}));
}

TEST(TouchUIController, MadeOnDemandItCoversTheScreenUnderEveryCanvas) {
    Engine::Runtime rt;
    // There is no Scene here, so no surface exists yet and this call has to make one.
    auto* touch = Control::TouchUIController::Instance();
    ASSERT_NE(touch, nullptr);
    auto* hud = Engine::GameObject::Create("Hud");
    hud->AddComponent<Engine::Canvas>()->renderMode = Engine::RenderMode::ScreenSpaceCamera;
    Scene::Element("Button", hud, {540, 300}, {200, 100});
    Finger f{rt};
    Step(rt);
    // A point far from the centre shows that the surface reaches well across the screen.
    f.Down({900, 1700});
    EXPECT_TRUE(touch->IsTouching());
    EXPECT_EQ(touch->GetTouchPosition(), glm::vec2(900, 1700));
    f.Up({900, 1700});
    f.Down({540, 300});  // the button is above the surface
    EXPECT_FALSE(touch->IsTouching());
}

TEST(TouchUIController, WithoutMouseModeATapStillCountsOnce) {
    Engine::Runtime rt;
    Scene scene(false);
    BusLog bus;
    Finger f{rt};
    f.Down({540, 900});
    // Three units of movement stay within the tap distance.
    f.Up({543, 900});
    EXPECT_EQ(bus.names, (Names{"Down", "FirstTap", "Release", "Tap", "Up"}));
    // A finger landing on a button and sliding onto the surface is pressed by the entering alone.
    Scene::Element("Button", scene.canvas, {540, 300}, {200, 100});
    bus.names.clear();
    f.Down({540, 300});
    f.Move({540, 500});
    EXPECT_TRUE(scene.touch->IsTouching());
    f.Up({540, 500});
    EXPECT_FALSE(scene.touch->IsTouching());
    // Only the beginning and end are counted, as the kind of gesture such a slide makes is not
    // what is tested.
    EXPECT_EQ(std::count(bus.names.begin(), bus.names.end(), "Down"), 1);
    EXPECT_EQ(std::count(bus.names.begin(), bus.names.end(), "Up"), 1);
}

TEST(PWSwipeZone, SwipeAndPressThresholds) {
    struct Case {
        float length, angle;
        const char* result;  // "Right", "Up", "Press" or ""
    };
    const Case cases[] = {{60, 44.9f, "Right"}, {60, 45, "Up"}, {60, 180, "Left"}, {60, 300, "Down"},
                          {5, 0, "Press"},      {30, 0, ""}};
    // Both loops share the one body below, so each case runs in both modes.
    for (bool mouseMode : {true, false})
    for (const Case& c : cases) {
        Engine::Runtime rt;
        Scene scene;
        auto* zone = Scene::Element("Zone", scene.canvas, {540, 960}, {1000, 1000})->AddComponent<Control::PWSwipeZone>();
        zone->MouseMode = mouseMode;  // either way one gesture per press
        int presses = 0;
        zone->ZonePressed.AddListener([&] { ++presses; });
        BusLog bus;
        Finger f{rt};
        const glm::vec2 from(540, 960);
        const float rad = glm::radians(c.angle);
        // Turns length and angle into an end point, so that rows can sit right at a sector's edge:
        // 44.9 degrees is Right and 45 is Up.
        const glm::vec2 to = from + c.length * glm::vec2(std::cos(rad), std::sin(rad));
        f.Down(from);
        f.Move(to);
        f.Up(to);
        const std::string want = c.result;
        EXPECT_EQ(presses, want == "Press" ? 1 : 0) << c.length << "@" << c.angle;
        // Exactly one event counts as a swipe. If entering and pressing each started a gesture,
        // the count would be 2 and the check below would fail.
        const bool swiped = std::count(bus.names.begin(), bus.names.end(), "ZoneSwipe") == 1;
        EXPECT_EQ(swiped, want != "Press" && !want.empty()) << c.length << "@" << c.angle;
        if (!swiped) continue;
        // Indexed by the enum's numeric value, so the order of these names has to match the order
        // of the directions.
        const char* names[] = {"Up", "Down", "Left", "Right"};
        EXPECT_EQ(names[static_cast<int>(bus.lastZoneSwipe.SwipeDirection)], want) << c.angle;
        EXPECT_NEAR(bus.lastZoneSwipe.SwipeLength, c.length, 1e-3f);
    }
}

TEST(TouchController, OneFingerTapsAndSwipesBySharesOfTheScreenHeight) {
    struct Case {
        glm::vec2 move;
        const char* log;
    };
    // Against a drag distance of 288, a move of 200 is a tap and 300 is a swipe. The larger axis
    // gives the direction, and the equal move of 400 by 400 goes to the vertical one.
    const Case cases[] = {{{0, 200}, "Tap"},         {{0, 300}, "Up Swipe"},     {{0, -300}, "Down Swipe"},
                          {{400, 400}, "Up Swipe"},  {{300, 10}, "Right Swipe"}, {{-300, 10}, "Left Swipe"}};
    for (const Case& c : cases) {
        Engine::Runtime rt;
        auto* tc = Engine::GameObject::Create("Touch")->AddComponent<Control::TouchController>();
        int taps = 0;
        std::vector<Control::TouchSwipeDirection> swipes;
        tc->OnTap.AddListener([&] { ++taps; });
        tc->OnSwipe.AddListener([&](Control::TouchSwipeDirection d) { swipes.push_back(d); });
        Step(rt);
        EXPECT_FLOAT_EQ(tc->dragDistance(), 288.0f);
        // Starts before the gesture so that its messages are caught. The direction is checked
        // through the logged text; the swipe events are only counted.
        Testing::LogCapture logs;
        Finger f{rt};
        f.Down({300, 800});
        f.Move(glm::vec2(300, 800) + c.move);
        f.Up(glm::vec2(300, 800) + c.move);
        EXPECT_TRUE(logs.Contains(c.log)) << c.log << "\n" << logs.Dump();
        EXPECT_EQ(taps, std::string(c.log) == "Tap" ? 1 : 0);
        EXPECT_EQ(swipes.size(), std::string(c.log) == "Tap" ? 0u : 1u);
    }
}

}  // namespace
