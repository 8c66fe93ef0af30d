/*
 * Feeds pointer, mouse and key events to the input system and checks the touch list that the game
 * reads after each step. Events wait until the next Runtime::Step, which turns them into touches
 * with a phase, so the tests alternate between sending events and stepping. A finger shows Began
 * for one frame and, once lifted, Ended or Canceled for one frame before it leaves the list.
 * Mouse, touch, script and keyboard input share that list, and each test has its own Runtime so
 * that no finger carries over.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace {

using Engine::InputSystem;
using Engine::PointerSource;
using Engine::TouchPhase;

constexpr float kDt = 1.0f / 60.0f;

TEST(InputSystem, FingerGoesThroughItsPhasesOneFrameEach) {
    Engine::Runtime rt;
    auto& input = InputSystem::Current();
    // The pointer's own id, 7, is only used to match later events to this finger; the game sees
    // the finger id 0 instead.
    input.PointerDown(PointerSource::Script, 7, {100, 200});
    rt.Step(kDt);
    ASSERT_EQ(Engine::Input::touchCount(), 1);
    EXPECT_EQ(Engine::Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Engine::Input::GetTouch(0).fingerId, 0);

    rt.Step(kDt);
    EXPECT_EQ(Engine::Input::GetTouch(0).phase, TouchPhase::Stationary);

    input.PointerMove(PointerSource::Script, 7, {110, 200});
    // Two moves in one frame merge. The last position wins and the delta is measured from the
    // previous frame: (130, 210) - (100, 200) = (30, 10).
    input.PointerMove(PointerSource::Script, 7, {130, 210});
    rt.Step(kDt);
    // Copied, so the values stay put whatever later steps do to the list.
    const Engine::Touch moved = Engine::Input::GetTouch(0);
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    EXPECT_EQ(moved.position, glm::vec2(130, 210));
    EXPECT_EQ(moved.deltaPosition, glm::vec2(30, 10));
    EXPECT_EQ(moved.startPosition, glm::vec2(100, 200));

    input.PointerUp(PointerSource::Script, 7, {130, 210});
    rt.Step(kDt);
    EXPECT_EQ(Engine::Input::GetTouch(0).phase, TouchPhase::Ended);
    // The finger stays listed for the frame in which it ended and is gone one step later.
    rt.Step(kDt);
    EXPECT_EQ(Engine::Input::touchCount(), 0);
}

// Press and release arrive before the same step. The release is held back a frame, so a game that
// polls once per frame still sees both Began and Ended.
TEST(InputSystem, TapWithinOneFrameIsSpreadOverTwoFrames) {
    Engine::Runtime rt;
    auto& input = InputSystem::Current();
    input.PointerDown(PointerSource::Touch, 42, {10, 10});
    input.PointerUp(PointerSource::Touch, 42, {10, 10});
    rt.Step(kDt);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    rt.Step(kDt);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    rt.Step(kDt);
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputSystem, FingersOfDifferentSourcesGetTheLowestFreeIds) {
    Engine::Runtime rt;
    auto& input = InputSystem::Current();
    // The mouse is pressed first and so takes id 0; the touch gets the next free id, 1.
    input.MouseButton(true, {1, 1});
    input.PointerDown(PointerSource::Touch, 900, {2, 2});
    rt.Step(kDt);
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[0].fingerId, 0);
    EXPECT_EQ(input.touches()[1].fingerId, 1);
    EXPECT_TRUE(Engine::Input::GetMouseButton(0));

    input.MouseButton(false, {1, 1});
    rt.Step(kDt);
    // Two steps are needed: the first shows the mouse finger as Ended, the second removes it and
    // frees its id.
    rt.Step(kDt);
    input.PointerDown(PointerSource::Script, 1, {3, 3});
    rt.Step(kDt);
    ASSERT_EQ(input.touchCount(), 2);
    // The list is in landing order, not id order: the older touch with id 1 has moved up to index
    // 0 and the new finger follows it.
    EXPECT_EQ(input.touches()[1].fingerId, 0);  // the mouse's id is free again
    EXPECT_EQ(input.touches()[1].position, glm::vec2(3, 3));
}

TEST(InputSystem, MouseMovesOnlyCountWhileTheButtonIsHeld) {
    Engine::Runtime rt;
    auto& input = InputSystem::Current();
    input.MouseMove({50, 50});
    rt.Step(kDt);
    EXPECT_EQ(input.touchCount(), 0);
    // The mouse position is tracked even while no button makes it a finger.
    EXPECT_EQ(Engine::Input::mousePosition(), glm::vec2(50, 50));
    input.MouseButton(true, {50, 50});
    rt.Step(kDt);
    input.MouseMove({80, 40});
    rt.Step(kDt);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(30, -10));
}

// The key press first puts a finger down at the origin and moves it only in the next frame. A
// joystick that anchors where the finger lands thus gets its centre before the lean.
TEST(InputSystem, KeyboardJoystickLandsAtTheOriginThenLeans) {
    Engine::Runtime rt;
    auto& input = InputSystem::Current();
    input.SetScreenSize({1000, 2000});
    // 0.5 × 1000 = 500 and 0.22 × 2000 = 440.
    const glm::vec2 origin(500, 440);  // default origin fractions (0.5, 0.22)
    const float radius = 200;          // 0.2 of the shorter side

    input.Key(Engine::InputKey::Right, true);
    rt.Step(kDt);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches()[0].position, origin);

    rt.Step(kDt);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[0].position, origin + glm::vec2(radius, 0));

    input.Key(Engine::InputKey::Up, true);  // diagonal keeps the same lean
    rt.Step(kDt);
    const glm::vec2 d = input.touches()[0].position - origin;
    // The direction is normalized before it is scaled, so each axis gets 200 × 0.7071, about
    // 141.4, and the total lean stays 200.
    EXPECT_NEAR(d.x, radius * 0.7071f, 0.01f);
    EXPECT_NEAR(d.y, radius * 0.7071f, 0.01f);

    // Both keys are released, since the finger lifts only when no direction is held.
    input.Key(Engine::InputKey::Right, false);
    input.Key(Engine::InputKey::Up, false);
    rt.Step(kDt);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    rt.Step(kDt);
    EXPECT_EQ(input.touchCount(), 0);
}

// The steering joystick sets the reach: the keys lean exactly that far, and the origin moves up
// from the bottom edge of a wide window so the lean stays on it.
TEST(InputSystem, KeyboardLeansByTheReachAndStaysOnTheScreen) {
    // With a reach of 150 the second screen needs its origin at 151: leaning down then ends at y =
    // 1, whereas from 118.8 it would end at -31.2. The first screen goes from 211.2 to 61.2 and
    // needs no raising.
    struct Case {
        glm::vec2 screen;
        glm::vec2 origin;
    };
    const Case cases[] = {
        {{540, 960}, {270, 211.2f}},  // (0.5, 0.22) of the screen
        {{960, 540}, {480, 151}},     // 0.22 of the height would be 118.8: raised to the reach and a pixel
    };
    for (const Case& c : cases) {
        Engine::Runtime rt;
        auto& input = InputSystem::Current();
        input.SetScreenSize(c.screen);
        // Takes the place of the default lean, which would be 0.2 × 540 = 108 on both screens.
        input.keyboardReach = 150;
        input.Key(Engine::InputKey::Down, true);
        rt.Step(kDt);
        ASSERT_EQ(input.touchCount(), 1);
        EXPECT_NEAR(input.touches()[0].position.x, c.origin.x, 1e-3f) << c.screen.x;
        EXPECT_NEAR(input.touches()[0].position.y, c.origin.y, 1e-3f) << c.screen.x;
        rt.Step(kDt);
        EXPECT_NEAR(input.touches()[0].position.y, c.origin.y - 150, 1e-3f) << c.screen.x;
        EXPECT_GE(input.touches()[0].position.y, 0.0f) << c.screen.x;
    }
}

// Canceling covers every source at once and clears the held mouse button too. The fingers are
// still listed for one frame as Canceled, so the game can react.
TEST(InputSystem, CancelAllLiftsEveryFinger) {
    Engine::Runtime rt;
    auto& input = InputSystem::Current();
    input.PointerDown(PointerSource::Script, 1, {1, 1});
    input.MouseButton(true, {2, 2});
    rt.Step(kDt);
    input.CancelAll();
    rt.Step(kDt);
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Canceled);
    EXPECT_FALSE(input.mouseHeld());
    rt.Step(kDt);
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputSystem, CancelAllDropsAPressThatHasNotLandedYet) {
    Engine::Runtime rt;
    auto& input = InputSystem::Current();
    // The press, the focus loss and the release arrive in one frame: no finger may stay down.
    input.MouseButton(true, {2, 2});
    input.PointerDown(PointerSource::Touch, 5, {3, 3});
    // Discards the presses still waiting for a step. The releases that follow then have no finger
    // to lift and must not create one.
    input.CancelAll();
    input.MouseButton(false, {2, 2});
    input.PointerUp(PointerSource::Touch, 5, {3, 3});
    rt.Step(kDt);
    EXPECT_EQ(input.touchCount(), 0);
    // Presses after the cancel land as usual.
    input.MouseButton(true, {4, 4});
    rt.Step(kDt);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
}

// With no finger down, an index past the end yields a default touch. The second check pins the
// screen size used before anyone sets one.
TEST(InputSystem, OutOfRangeTouchIsDefault) {
    Engine::Runtime rt;
    EXPECT_EQ(Engine::Input::GetTouch(3).position, glm::vec2(0.0f));
    EXPECT_EQ(Engine::Input::screenSize(), glm::vec2(1080, 1920));
}

}  // namespace
