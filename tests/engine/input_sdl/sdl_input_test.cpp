// SDL's events as the desktop receives them, turned into the touch list the game reads.
#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/input_sdl/sdl_input.h"

namespace {

using Engine::InputSystem;
using Engine::TouchPhase;

constexpr float kDt = 1.0f / 60.0f;

// Runs the real SDL adapter against a hidden window, with hand-made events passed straight to
// Process instead of through SDL's queue. The Runtime is a member, so it exists before SetUp and
// outlives the adapter that TearDown deletes.
struct SdlInputFixture : ::testing::Test {
    Engine::Runtime rt;
    SDL_Window* window = nullptr;
    Engine::SdlInput* sdl = nullptr;

    void SetUp() override {
        // Must come before SDL_Init, which picks the video driver; the dummy driver needs no
        // display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("input", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        sdl = new Engine::SdlInput(window);
        sdl->BeginFrame();
    }
    void TearDown() override {
        // The adapter was given the window, so it goes first. TearDown also runs when an assertion
        // in SetUp failed, which is why the pointers start as null and the window is checked.
        delete sdl;
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    // Motion and button events keep their coordinates in different members of the SDL_Event union,
    // so the type decides which one is filled. taken tells the adapter that something else already
    // used the event.
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0, bool taken = false) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        sdl->Process(e, taken);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards,
    // not as pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        sdl->Process(e);
    }
    void Key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        sdl->Process(e);
    }
    // For moments when exactly one finger must be down. Read the result before the next Step,
    // since it refers into the live touch list.
    const Engine::Touch& Only() {
        EXPECT_EQ(InputSystem::Current().touchCount(), 1);
        return InputSystem::Current().touches().front();
    }
};

TEST_F(SdlInputFixture, TheLeftMouseButtonIsOneFingerWithTheOriginAtTheBottomLeft) {
    EXPECT_EQ(InputSystem::Current().screenSize(), glm::vec2(540, 960));
    Mouse(SDL_MOUSEMOTION, 10, 10);  // hovering is no finger
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
    // Counting this event as well would turn one touch into two fingers.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 60, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // a touch SDL also reports as a mouse
    rt.Step(kDt);
    EXPECT_EQ(InputSystem::Current().touchCount(), 0);

    Mouse(SDL_MOUSEBUTTONDOWN, 100, 60);
    rt.Step(kDt);
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    // SDL measures y from the top, so 60 becomes 960 - 60 = 900.
    EXPECT_EQ(Only().position, glm::vec2(100, 900));
    Mouse(SDL_MOUSEMOTION, 120, 100);
    rt.Step(kDt);
    EXPECT_EQ(Only().phase, TouchPhase::Moved);
    // Moving down the window lowers y: from 900 to 860 is -40.
    EXPECT_EQ(Only().deltaPosition, glm::vec2(20, -40));
    Mouse(SDL_MOUSEBUTTONUP, 120, 100);
    rt.Step(kDt);
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
}

TEST_F(SdlInputFixture, APressADebugWindowTookIsNotSeenButItsReleaseNeverStrandsAFinger) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 60, SDL_BUTTON_LEFT, 0, true);
    rt.Step(kDt);
    EXPECT_EQ(InputSystem::Current().touchCount(), 0);
    // This release belongs to the press that was never seen. It must be ignored and must not spoil
    // the new press in the same frame.
    Mouse(SDL_MOUSEBUTTONUP, 100, 60);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 60);
    rt.Step(kDt);
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    // Presses can be withheld but releases cannot: a finger already down would otherwise stay down
    // for good.
    Mouse(SDL_MOUSEBUTTONUP, 100, 60, SDL_BUTTON_LEFT, 0, true);  // over the debug window: still lifts
    rt.Step(kDt);
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
}

TEST_F(SdlInputFixture, TouchesAreFingersOfTheirOwnInDrawablePixels) {
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    Mouse(SDL_MOUSEBUTTONDOWN, 500, 900);
    rt.Step(kDt);
    ASSERT_EQ(InputSystem::Current().touchCount(), 2);
    // 0.25 × 540 = 135 across and (1 - 0.75) × 960 = 240 up from the bottom.
    EXPECT_EQ(InputSystem::Current().touches()[0].position, glm::vec2(135, 240));
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    rt.Step(kDt);
    EXPECT_EQ(InputSystem::Current().touches()[0].position, glm::vec2(270, 480));
    // The mouse finger is untouched by the other finger's motion.
    EXPECT_EQ(InputSystem::Current().touches()[1].phase, TouchPhase::Stationary);

    // Losing the focus lifts every finger.
    SDL_Event focus{};
    // The window may not receive the releases once it loses the focus, so the fingers are canceled
    // rather than left down.
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl->Process(focus);
    rt.Step(kDt);
    for (const auto& t : InputSystem::Current().touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);
    rt.Step(kDt);
    EXPECT_EQ(InputSystem::Current().touchCount(), 0);
}

TEST_F(SdlInputFixture, WasdAndArrowsLeanTheKeyboardJoystick) {
    auto& input = InputSystem::Current();
    const glm::vec2 origin = input.keyboardOrigin * glm::vec2(540, 960);
    // The radius is a fraction of the shorter side, which is the width of 540 here.
    const float radius = input.keyboardRadius * 540;
    struct Case {
        SDL_Scancode key;
        glm::vec2 direction;
    };
    const Case cases[] = {{SDL_SCANCODE_W, {0, 1}},     {SDL_SCANCODE_UP, {0, 1}},     {SDL_SCANCODE_S, {0, -1}},
                          {SDL_SCANCODE_DOWN, {0, -1}}, {SDL_SCANCODE_A, {-1, 0}},     {SDL_SCANCODE_LEFT, {-1, 0}},
                          {SDL_SCANCODE_D, {1, 0}},     {SDL_SCANCODE_RIGHT, {1, 0}}};
    for (const Case& c : cases) {
        Key(c.key, true);
        Key(c.key, true, true);  // the key's repeats change nothing
        rt.Step(kDt);
        // The first frame holds the finger at the origin; the lean comes with the next step.
        EXPECT_EQ(Only().position, origin) << c.key;
        rt.Step(kDt);
        EXPECT_EQ(Only().position, origin + c.direction * radius) << c.key;
        Key(c.key, false);
        rt.Step(kDt);
        EXPECT_EQ(Only().phase, TouchPhase::Ended) << c.key;
        // Clears the ended finger, so that the next key starts from an empty list and Only() holds
        // again.
        rt.Step(kDt);
        EXPECT_EQ(input.touchCount(), 0) << c.key;
    }
}

}  // namespace
