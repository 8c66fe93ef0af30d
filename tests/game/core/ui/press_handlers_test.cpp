// A held price-style button on the station's display: PointerDownUpHandler reports press, hold
// and release through the real touch path; ContinuousPressedButtonUI turns them into value steps.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_automation.h"
#include "game/core/characters/station_world.h"
#include "game/core/flow/level_manager.h"
#include "game/core/ui/button_click_listener.h"
#include "game/core/ui/continuous_pressed_button_ui.h"
#include "game/core/ui/pointer_down_up_handler.h"

namespace {

using namespace StationTesting;

// Wires a real button on the HUD canvas so that a simulated finger travels the whole way: the
// touch reaches the handler, the handler's events call the stepper, and the stepper's events land
// in the counters and in added. Tests then compare the two ends of that chain. The listeners
// capture this, so an instance has to stay where it was built.
struct PressWorld : StationWorld {
    PointerDownUpHandler* handler = nullptr;
    ContinuousPressedButtonUI* stepper = nullptr;
    Engine::Button* button = nullptr;
    std::vector<std::pair<float, float>> added;  // (value, seconds held)
    int started = 0, pressed = 0, stopped = 0, downs = 0, ups = 0;

    explicit PressWorld(float detectionDelay) {
        Engine::GameObject* hud = Engine::GameObject::Find("HUD");
        auto* go = Engine::GameObject::Create("RaisePriceButton");
        // The object stays inactive until its parent, rectangle, components and detection delay
        // are in place, so activation finds the button complete.
        go->SetActive(false);
        go->transform().SetParent(&hud->transform(), false);
        go->AddComponent<Engine::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {0, 0});
        go->AddComponent<Engine::Image>();
        button = go->AddComponent<Engine::Button>();
        handler = go->AddComponent<PointerDownUpHandler>();
        handler->pressedDetectionDelay = detectionDelay;
        stepper = go->AddComponent<ContinuousPressedButtonUI>();
        go->SetActive(true);
        handler->onPointerDown.AddListener([this] { ++downs; });
        handler->onPointerUp.AddListener([this] { ++ups; });
        // The stepper does not watch the pointer here; it advances only when the handler reports
        // that the press goes on. Without this line a hold would raise downs and ups but add no
        // value.
        handler->whilePointerPressed.AddListener([this] { stepper->OnButtonPressed(); });
        // A second listener on the same release event: one counts the release, this one ends the
        // stepper's press.
        handler->onPointerUp.AddListener([this] { stepper->OnButtonPressStopped(); });
        stepper->OnPressStarted().AddListener([this] { ++started; });
        stepper->OnPressed().AddListener([this] { ++pressed; });
        stepper->OnPressStopped().AddListener([this] { ++stopped; });
        stepper->OnValueAdded().AddListener([this](float v, float t) { added.emplace_back(v, t); });
        Frames(1);
    }
    // Sums only the value of each entry; the seconds held are left out.
    float Total() const {
        float total = 0;
        for (const auto& [v, t] : added) total += v;
        return total;
    }
};

// Three frames at 60 a second are 0.05 s, far below the 0.3 s detection delay, so the press never
// becomes a hold. The single step of 0.02 therefore has to come from the release.
TEST(ContinuousPressedButtonUI, ATapAddsOneStep) {
    PressWorld w(0.3f);
    const long long finger = Engine::UiAutomation::Hold("RaisePriceButton");
    // A negative id means no finger was put down, and the lift below needs a real one.
    ASSERT_GE(finger, 0);
    w.Frames(3);
    EXPECT_EQ(w.downs, 1);
    EXPECT_TRUE(w.handler->IsPressed());
    Engine::UiAutomation::Lift(finger);
    w.Frames(3);
    EXPECT_EQ(w.ups, 1);
    // The size is asserted, not just expected, because the next check reads the first entry.
    ASSERT_EQ(w.added.size(), 1u);
    EXPECT_FLOAT_EQ(w.added[0].first, 0.02f);
    // A tap reports a stop without a start, so listeners cannot count on the two coming in pairs.
    EXPECT_EQ(w.started, 0);
    EXPECT_EQ(w.stopped, 1);
    EXPECT_FALSE(w.stepper->IsPressing());
}

// With a detection delay of 0 the press counts as a hold from the outset, and value is added while
// the finger is down instead of at the release.
TEST(ContinuousPressedButtonUI, AHoldAddsStepsFasterTheLongerItLasts) {
    PressWorld w(0);
    const long long finger = Engine::UiAutomation::Hold("RaisePriceButton");
    ASSERT_GE(finger, 0);
    w.Seconds(1.0f);
    // 0.02 × 50 per second at a rate rising from 0.1 to 1 over the first second: about 0.55.
    EXPECT_EQ(w.started, 1);
    // One second is about 60 frames, each with its own pressed event; asking for more than 50
    // leaves room for the first frames of the touch.
    EXPECT_GT(w.pressed, 50);
    EXPECT_NEAR(w.Total(), 0.55f, 0.03f);
    const size_t afterOneSecond = w.added.size();
    w.Seconds(1.0f);
    // Capped at the curve's last key: a full step rate of 1 per second from then on.
    EXPECT_NEAR(w.Total(), 1.55f, 0.05f);
    // After two seconds of holding the duration still reads 1, because it stops at the end of the
    // rate curve and does not measure the whole hold.
    EXPECT_FLOAT_EQ(w.stepper->PressDuration(), 1.0f);
    const float lastStep = w.added.back().first;
    // Steps are scaled by frame time: at full rate one frame adds 0.02 × 50 / 60, about 0.0167, so
    // the total per second does not hang on the frame rate.
    EXPECT_NEAR(lastStep, 0.02f * 50 / 60, 1e-4f);
    EXPECT_GT(w.added.size(), afterOneSecond);
    Engine::UiAutomation::Lift(finger);
    w.Frames(3);
    EXPECT_EQ(w.stopped, 1);
    // The release clears the duration, so the next hold begins again at the slow end of the curve.
    EXPECT_FLOAT_EQ(w.stepper->PressDuration(), 0);
    const size_t atRelease = w.added.size();
    w.Seconds(0.5f);
    EXPECT_EQ(w.added.size(), atRelease) << "a hold adds no tap step at its release";
}

// The handler checks interactable on the way down but not on the way up, so a release may arrive
// with no press before it. Code listening to onPointerUp has to cope with that.
TEST(PointerDownUpHandler, AButtonThatIsNotInteractableIgnoresThePressButReportsTheRelease) {
    PressWorld w(0);
    w.button->interactable = false;
    const long long finger = Engine::UiAutomation::Hold("RaisePriceButton");
    ASSERT_GE(finger, 0);
    w.Seconds(0.5f);
    EXPECT_EQ(w.downs, 0);
    EXPECT_TRUE(w.added.empty());
    Engine::UiAutomation::Lift(finger);
    w.Frames(3);
    EXPECT_EQ(w.ups, 1);
}

// A button on a canvas under the touch surface: the surface takes the touch, the listener presses
// the button and ends the touch, so the player does not walk off.
TEST(ButtonClickListener, ATouchOnTheSurfaceAlsoPressesTheButtonUnderIt) {
    // The run without listening is the control: the same touch must then walk the player and leave
    // the button alone, which shows that the listener makes the difference.
    for (bool listening : {true, false}) {
        StationWorld w;
        auto* canvasObject = Engine::GameObject::Create("LowCanvas");
        canvasObject->SetActive(false);
        auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
        // The negative order puts this canvas beneath the touch surface, so the button cannot
        // receive the touch directly.
        canvas->sortingOrder = -5;
        canvasObject->AddComponent<Engine::RectTransform>();
        canvasObject->SetActive(true);
        auto* go = Engine::GameObject::Create("ClaimButton");
        go->SetActive(false);
        go->transform().SetParent(&canvasObject->transform(), false);
        go->AddComponent<Engine::RectTransform>()->Set({0.5f, 0.3f}, {0.5f, 0.3f}, {0.5f, 0.5f}, {300, 200}, {0, 0});
        go->AddComponent<Engine::Image>();
        auto* button = go->AddComponent<Engine::Button>();
        auto* listener = go->AddComponent<ButtonClickListener>();
        listener->SetListeningClicks(listening);
        go->SetActive(true);
        int clicks = 0;
        button->onClick.AddListener([&clicks] { ++clicks; });
        w.Frames(1);
        glm::vec2 centre;
        // The call fills centre, and every pointer position below is built from it, so the test
        // cannot go on if it fails.
        ASSERT_TRUE(Engine::UiAutomation::ScreenCenter(*go, centre));
        // The level's first tap, away from the button (the display stops listening on it).
        Engine::UiAutomation::TapAt(centre + glm::vec2(0, 700));
        w.Frames(3);
        // The level must already run and the click count must be zero, so that whatever follows
        // comes from the touch on the button and not from the opening tap.
        ASSERT_TRUE(LevelManager::Instance()->IsLevelActive());
        ASSERT_EQ(clicks, 0);
        const glm::vec3 start = w.BodyPosition();
        Engine::InputSystem::Current().PointerDown(Engine::PointerSource::Script, 7, centre);
        w.Frames(2);
        // The same pointer id, 7, ties down, move and up into one touch. The drag of 150 to the
        // right is held for half a second, long enough to carry the player more than 0.5 units
        // when nothing ends the touch.
        Engine::InputSystem::Current().PointerMove(Engine::PointerSource::Script, 7, centre + glm::vec2(150, 0));
        w.Seconds(0.5f);
        Engine::InputSystem::Current().PointerUp(Engine::PointerSource::Script, 7, centre + glm::vec2(150, 0));
        w.Frames(2);
        EXPECT_EQ(clicks, listening ? 1 : 0);
        // A pressed button ends the touch: the finger's drag does not walk the player.
        if (listening) EXPECT_LT(glm::distance(w.BodyPosition(), start), 0.05f);
        else EXPECT_GT(glm::distance(w.BodyPosition(), start), 0.5f);
    }
}

}  // namespace
