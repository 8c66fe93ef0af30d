/*
 * Drives touch buttons, an axis pad and the layer that holds such controls inside a live runtime,
 * using simulated fingers, and checks states, events, looks and animator parameters. A test sets
 * the control's fields first and then steps a frame, so the control starts up with its settings in
 * place. Finger calls act through the same runtime and have taken effect when they return, which
 * is why many checks follow a Down or Up with no Step between. Listeners count or collect the
 * events, so a missing event and a doubled one both fail.
 */
#include <functional>

#include <gtest/gtest.h>

#include "control_test_scene.h"
#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "library/control/pw_touch_axis.h"
#include "library/control/pw_touch_button.h"
#include "library/control/pw_touch_controls.h"

namespace {

using namespace ControlTest;
using Control::ButtonStates;
using Control::PWTouchButton;

// Members are initialised in the order they are declared, and that order matters: the canvas in
// scene must exist before go is placed on it, and rt must be bound before the finger takes it. The
// runtime is held by reference, so it has to outlive this struct.
struct ButtonScene {
    Engine::Runtime& rt;
    Scene scene;
    Engine::GameObject* go = Scene::Element("Fire", scene.canvas, {540, 300}, {200, 200});
    PWTouchButton* button = nullptr;
    int first = 0, released = 0, held = 0;
    Finger f{rt, 5};

    explicit ButtonScene(Engine::Runtime& r) : rt(r) {
        go->AddComponent<Engine::CanvasGroup>();
        button = go->AddComponent<PWTouchButton>();
        // The listeners capture this, so a ButtonScene must stay where it was built; a copy or a
        // move would leave them counting into the old object.
        button->ButtonPressedFirstTime.AddListener([this] { ++first; });
        button->ButtonReleased.AddListener([this] { ++released; });
        button->ButtonPressed.AddListener([this] { ++held; });
    }
};

TEST(PWTouchButton, PressRunsThroughItsStatesOneFrameAtATime) {
    Engine::Runtime rt;
    ButtonScene b(rt);
    b.button->PressedOpacity = 0.6f;
    b.button->PressedChangeColor = true;
    b.button->PressedColor = {1, 0, 0, 1};
    Step(rt);
    EXPECT_EQ(b.button->CurrentState, ButtonStates::Off);

    // The late step turns the one-frame ButtonDown into ButtonPressed before we look.
    b.f.Down({540, 300});
    EXPECT_EQ(b.first, 1);
    EXPECT_EQ(b.button->CurrentState, ButtonStates::ButtonPressed);
    Step(rt, 3);
    // The held event comes once per frame: three steps give exactly three, and the frame inside
    // Down adds none of its own.
    EXPECT_EQ(b.held, 3);
    EXPECT_FLOAT_EQ(b.go->GetComponent<Engine::CanvasGroup>()->alpha, 0.6f);
    EXPECT_EQ(b.go->GetComponent<Engine::Image>()->color, glm::vec4(1, 0, 0, 1));
    b.f.Up({540, 300});
    EXPECT_EQ(b.released, 1);
    EXPECT_EQ(b.button->CurrentState, ButtonStates::Off);
    // The state is already Off when Up returns, but the colour is read only after one more frame.
    Step(rt);
    EXPECT_EQ(b.go->GetComponent<Engine::Image>()->color, glm::vec4(1));  // back to its own colour
}

// Each state shows its own look; in Off the selected button (the one last pressed) is highlighted.
TEST(PWTouchButton, StatesShowTheirColoursAndSprites) {
    Engine::Runtime rt;
    Scene scene;
    auto* go = Scene::Element("Buy", scene.canvas, {540, 300}, {200, 200});
    auto* image = go->GetComponent<Engine::Image>();
    image->sprite = "button_idle";
    image->color = {0.9f, 0.9f, 0.9f, 1};
    go->AddComponent<Engine::Button>();  // the selectable, taken at initialisation
    auto* button = go->AddComponent<PWTouchButton>();
    button->PressedSprite = "button_pressed";
    button->PressedChangeColor = true;
    button->PressedColor = {1, 0, 0, 1};
    button->HighlightedSprite = "button_selected";
    button->HighlightedChangeColor = true;
    button->HighlightedColor = {0, 1, 0, 1};
    button->DisabledSprite = "button_disabled";
    button->DisabledChangeColor = true;
    button->DisabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    Finger f{rt, 5};

    // One row of a running story: act changes the scene, and the other fields are what must show
    // afterwards. The name is printed when a check fails, since the rows share the same check
    // lines.
    struct Look {
        const char* name;
        std::function<void()> act;
        ButtonStates state;
        const char* sprite;
        glm::vec4 color;
    };
    // The rows share one button and run in order, each starting from what the one before left
    // behind, so they can't be reordered. For example, the last row expects the highlighted look
    // only because the button was selected by code two rows earlier and disabling it did not clear
    // that.
    const Look looks[] = {
        {"idle, nothing selected", [&] { Step(rt); }, ButtonStates::Off, "button_idle", {0.9f, 0.9f, 0.9f, 1}},
        {"held", [&] { f.Down({540, 300}); Step(rt); }, ButtonStates::ButtonPressed, "button_pressed", {1, 0, 0, 1}},
        {"released: selected", [&] { f.Up({540, 300}); Step(rt); }, ButtonStates::Off, "button_selected", {0, 1, 0, 1}},
        {"a press elsewhere clears the selection", [&] { f.Down({100, 1500}); f.Up({100, 1500}); Step(rt); },
         ButtonStates::Off, "button_idle", {0.9f, 0.9f, 0.9f, 1}},
        {"selected by code", [&] { Engine::UiSystem::Current().SetSelectedGameObject(go); Step(rt); },
         ButtonStates::Off, "button_selected", {0, 1, 0, 1}},
        {"disabled", [&] { button->DisableButton(); Step(rt); }, ButtonStates::Disabled, "button_disabled",
         {0.5f, 0.5f, 0.5f, 0.5f}},
        {"enabled again, still selected", [&] { button->EnableButton(); Step(rt); }, ButtonStates::Off,
         "button_selected", {0, 1, 0, 1}},
    };
    for (const Look& l : looks) {
        l.act();
        EXPECT_EQ(button->CurrentState, l.state) << l.name;
        EXPECT_EQ(image->sprite, l.sprite) << l.name;
        EXPECT_EQ(image->color, l.color) << l.name;
    }
    // A disabled button is not selected by a press.
    Engine::UiSystem::Current().SetSelectedGameObject(nullptr);
    // The table leaves this button selected, so the selection is cleared first; otherwise the null
    // check at the end would say nothing about the press.
    button->DisableButton();
    Step(rt);
    f.Down({540, 300});
    f.Up({540, 300});
    EXPECT_EQ(Engine::UiSystem::Current().currentSelectedGameObject(), nullptr);
}

TEST(PWTouchButton, PressesInsideTheBufferAreDropped) {
    Engine::Runtime rt;
    ButtonScene b(rt);
    b.button->BufferDuration = 0.3f;
    Step(rt);
    b.f.Down({540, 300});
    b.f.Up({540, 300});
    for (int i = 0; i < 4; ++i) Step(rt);  // 0.1 s after the first press
    // This press comes 0.1 s after the first, inside the 0.3 s buffer, so the count stays at 1.
    b.f.Down({540, 300});
    EXPECT_EQ(b.first, 1);
    b.f.Up({540, 300});
    // Twenty frames at 1/60 s are about 0.33 s, longer than the buffer even when measured from the
    // dropped press, so the next press must count.
    for (int i = 0; i < 20; ++i) Step(rt);
    b.f.Down({540, 300});
    EXPECT_EQ(b.first, 2);
}

TEST(PWTouchButton, DelayedFirstPressFiresAtOnceWhileTimeIsStopped) {
    // With scale 1 the event waits for its 0.2 s. With scale 0 the game clock stands still and
    // such a wait would never end, so the event must come during the press itself.
    for (float timeScale : {1.0f, 0.0f}) {
        Engine::Runtime rt;
        ButtonScene b(rt);
        b.button->PressedFirstTimeDelay = 0.2f;
        Step(rt);
        // Set after the first frame and before the press, so only the press and what follows it
        // run at this scale.
        Engine::Time::SetTimeScale(timeScale);
        b.f.Down({540, 300});
        EXPECT_EQ(b.first, timeScale == 0 ? 1 : 0) << timeScale;
        // Fifteen frames at 1/60 s are 0.25 s, enough for the delay to run out. In the stopped
        // case the count must still be 1, so the event isn't sent a second time.
        Step(rt, 15);
        EXPECT_EQ(b.first, 1) << timeScale;
    }
}

TEST(PWTouchButton, DisabledIgnoresPressesUntilEnabled) {
    Engine::Runtime rt;
    ButtonScene b(rt);
    b.button->DisabledOpacity = 0.3f;
    Step(rt);
    b.button->DisableButton();
    Step(rt);
    EXPECT_FLOAT_EQ(b.go->GetComponent<Engine::CanvasGroup>()->alpha, 0.3f);
    b.f.Down({540, 300});
    b.f.Up({540, 300});
    EXPECT_EQ(b.first, 0);
    b.button->EnableButton();
    // Enabling sets the state at once, with no frame in between.
    EXPECT_EQ(b.button->CurrentState, ButtonStates::Off);
    b.f.Down({540, 300});
    // The count is 1 and not 2: the press made while disabled is dropped, not kept for later.
    EXPECT_EQ(b.first, 1);
}

TEST(PWTouchButton, FingerSlidingOnAndOffPressesAndReleasesUnlessMouseMode) {
    for (bool mouseMode : {false, true}) {
        Engine::Runtime rt;
        ButtonScene b(rt);
        b.button->MouseMode = mouseMode;
        Step(rt);
        // The finger lands well away from the button and reaches it only by moving, so a press
        // here can come only from entering. In mouse mode neither the entering nor the leaving
        // counts, and both counters stay at 0.
        b.f.Down({540, 900});
        b.f.Move({540, 300});
        EXPECT_EQ(b.first, mouseMode ? 0 : 1) << mouseMode;
        b.f.Move({540, 900});
        EXPECT_EQ(b.released, mouseMode ? 0 : 1) << mouseMode;
    }
}

TEST(PWTouchButton, DrivesTheAnimatorsStateParameters) {
    Engine::Runtime rt;
    Scene scene;
    auto* go = Scene::Element("Jump", scene.canvas, {540, 300}, {200, 200});
    auto* animator = go->AddComponent<Engine::Animator>();
    Engine::AnimatorControllerData data;
    for (const char* name : {"Idle", "Pressed", "Disabled"}) {
        data.parameters.push_back({name, Engine::AnimatorParameterType::Bool, 0});
    }
    // The controller has a single state and no transitions, because only the parameters the button
    // writes are under test.
    data.states.push_back({});
    data.states.back().name = "Idle";
    data.defaultState = "Idle";
    animator->SetController(data);
    auto* button = go->AddComponent<PWTouchButton>();  // takes the animator on its element
    Finger f{rt};
    Step(rt);
    EXPECT_TRUE(animator->GetBool("Idle"));
    f.Down({540, 300});
    Step(rt);
    EXPECT_TRUE(animator->GetBool("Pressed"));
    EXPECT_FALSE(animator->GetBool("Idle"));
    f.Up({540, 300});
    // Release and disabling fall before the same step, so Pressed has to be cleared even though
    // the button goes on to Disabled rather than resting in Idle.
    button->DisableButton();
    Step(rt);
    EXPECT_TRUE(animator->GetBool("Disabled"));
    EXPECT_FALSE(animator->GetBool("Pressed"));
}

TEST(PWTouchAxis, ReportsItsValueWhileHeldAndZeroOnRelease) {
    Engine::Runtime rt;
    Scene scene;
    auto* go = Scene::Element("Left", scene.canvas, {200, 300}, {200, 200});
    go->AddComponent<Engine::CanvasGroup>();
    auto* axis = go->AddComponent<Control::PWTouchAxis>();
    axis->AxisValue = -1;
    std::vector<float> values;
    axis->AxisPressed.AddListener([&](float v) { values.push_back(v); });
    Finger f{rt};
    Step(rt);
    f.Down({200, 300});
    // No opacity is set in this test, so 0.5 is the axis's own default for the pressed look.
    EXPECT_FLOAT_EQ(go->GetComponent<Engine::CanvasGroup>()->alpha, 0.5f);
    Step(rt, 2);
    f.Up({200, 300});
    // At least two reports while held and one on release. It is a lower bound because the exact
    // number of held frames is not the point; the first and last values are.
    ASSERT_GE(values.size(), 3u);
    EXPECT_EQ(values[0], -1.0f);
    // The closing zero matters to a listener that keeps the last value it was given: without it,
    // movement would go on after the finger has left.
    EXPECT_EQ(values.back(), 0.0f);
    EXPECT_FLOAT_EQ(go->GetComponent<Engine::CanvasGroup>()->alpha, 1.0f);
}

TEST(PWTouchControls, LayerIsShownUnlessForcedToDesktop) {
    using Control::InputForcedMode;
    struct Case {
        bool autoDetect;
        InputForcedMode forced;
        bool mobile;
    };
    // A forced mode wins over detection in both directions: Desktop hides the layer although
    // detection is on, and Mobile shows it although detection is off. With None, detection alone
    // decides.
    const Case cases[] = {{true, InputForcedMode::None, true},
                          {false, InputForcedMode::None, false},
                          {true, InputForcedMode::Desktop, false},
                          {false, InputForcedMode::Mobile, true}};
    for (const Case& c : cases) {
        Engine::Runtime rt;
        auto* layer = Engine::GameObject::Create("TouchControls");
        // An alpha other than 1 tells a layer that keeps its own opacity from one that is simply
        // set to fully visible.
        layer->AddComponent<Engine::CanvasGroup>()->alpha = 0.8f;
        auto* controls = layer->AddComponent<Control::PWTouchControls>();
        controls->AutoMobileDetection = c.autoDetect;
        controls->ForcedMode = c.forced;
        Step(rt);
        EXPECT_EQ(controls->IsMobile(), c.mobile);
        EXPECT_EQ(layer->activeSelf(), c.mobile);
        EXPECT_FLOAT_EQ(layer->GetComponent<Engine::CanvasGroup>()->alpha, c.mobile ? 0.8f : 0.0f);
    }
}

}  // namespace
