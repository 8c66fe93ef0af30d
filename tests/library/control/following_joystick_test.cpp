/*
 * Tests the on-screen joysticks by playing finger paths and keys on a scene and reading the value,
 * the knob and the base afterwards. Most tests follow one order: runtime, scene, joystick,
 * settings, then one step before the first touch so that the components can initialise. From there
 * each finger call runs a frame of its own. The following joystick is touched through the
 * full-screen surface, while the fixed and dynamic ones are pressed on their own element. Expected
 * values are the finger's offset divided by the range, limited to 1.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "control_test_scene.h"
#include "engine/core/field_io.h"
#include "library/control/pw_touch_dynamic_joystick.h"
#include "library/control/pw_touch_following_joystick.h"
#include "support/log_capture.h"

namespace {

using namespace ControlTest;
using Control::PWTouchFollowingJoystick;

// Base ring (with its canvas group) and the knob on it.
struct Joystick {
    // The knob is a child of the base, so it moves along when the base is dragged.
    Engine::GameObject* base;
    Engine::GameObject* knob;
    PWTouchFollowingJoystick* stick;

    Joystick(Scene& scene, float maxRange, bool horizontal = true, bool vertical = true) {
        base = Scene::Element("JoystickBase", scene.canvas, {540, 400}, {300, 300});
        base->AddComponent<Engine::CanvasGroup>();
        // Neither the ring nor the knob may catch the touch. It has to reach the full-screen
        // surface, so that the stick can be started from anywhere.
        base->GetComponent<Engine::Image>()->raycastTarget = false;
        knob = Scene::Element("JoystickKnob", base, {150, 150}, {120, 120});
        knob->GetComponent<Engine::Image>()->raycastTarget = false;
        knob->AddComponent<Engine::CanvasGroup>();
        stick = knob->AddComponent<PWTouchFollowingJoystick>();
        // Set after the component is added but before the first frame, which the tests run
        // themselves.
        stick->MaxRange = maxRange;
        stick->HorizontalAxisEnabled = horizontal;
        stick->VerticalAxisEnabled = vertical;
    }
    float baseAlpha() const { return base->GetComponent<Engine::CanvasGroup>()->alpha; }
    // World position equals pixels on this canvas, so it compares directly with finger points.
    glm::vec2 basePos() const { return glm::vec2(base->transform().position()); }
    glm::vec2 knobPos() const { return glm::vec2(knob->transform().position()); }
};

// Runs each path from landing to release and checks value, percentage and base position at its
// end. The path must not be empty, since the release uses its last point.
TEST(PWTouchFollowingJoystick, ValueAndPercentageForScriptedFingerPaths) {
    struct Case {
        const char* name;
        float maxRange;
        bool horizontal, vertical;
        std::vector<glm::vec2> path;  // offsets from where the finger lands
        glm::vec2 value;
        float percentage;
        glm::vec2 baseOffset;  // where the base ends up, from the landing point
    };
    // One over the square root of two, the share of each axis on a diagonal. A finger at (300,
    // 300) is further off than the range of 100, so the value is (d, d) and the base stops 100
    // short of the finger, at about (229.3, 229.3).
    const float d = 0.70710678f;
    // Within range the value is offset over range: (30, -40) / 100 has length 0.5. In the bent
    // path the base is at (200, 0) when the finger reaches (300, 300). The gap (100, 300) is
    // 316.23 long, giving the direction (0.31623, 0.94868), and the base ends 100 back along it. A
    // switched-off axis adds nothing to the percentage either. A range of zero or less gives no
    // value and leaves the base under the finger.
    const Case cases[] = {
        {"inside right", 100, true, true, {{50, 0}}, {0.5f, 0}, 0.5f, {0, 0}},
        {"inside diagonal", 100, true, true, {{30, -40}}, {0.3f, -0.4f}, 0.5f, {0, 0}},
        {"exactly at range", 100, true, true, {{100, 0}}, {1, 0}, 1, {0, 0}},
        {"three ranges away drags the base", 100, true, true, {{300, 0}}, {1, 0}, 1, {200, 0}},
        {"beyond on the diagonal", 100, true, true, {{300, 300}}, {d, d}, 1, {300 - 100 * d, 300 - 100 * d}},
                // After the first move the base is at (200, 0); the turn pulls it along the new line to the finger.
        {"base trails a bent path", 100, true, true, {{300, 0}, {300, 300}}, {0.31623f, 0.94868f}, 1,
         {268.37722f, 205.13167f}},
        {"horizontal axis off", 100, false, true, {{50, 30}}, {0, 0.3f}, 0.3f, {0, 0}},
        {"vertical axis off", 100, true, false, {{-50, 30}}, {-0.5f, 0}, 0.5f, {0, 0}},
        {"both axes off", 100, false, false, {{50, 30}}, {0, 0}, 0, {0, 0}},
        {"zero range", 0, true, true, {{50, 30}}, {0, 0}, 0, {50, 30}},
        {"negative range", -20, true, true, {{50, 30}}, {0, 0}, 0, {50, 30}},
    };
    for (const Case& c : cases) {
        // A new runtime for each case, made before the scene and destroyed after it, so no object
        // or touch carries over.
        Engine::Runtime rt;
        Scene scene;
        Joystick js(scene, c.maxRange, c.horizontal, c.vertical);
        Finger f{rt};
        Step(rt);
        EXPECT_EQ(js.baseAlpha(), 0.0f) << c.name;  // hidden until touched

        const glm::vec2 land(400, 700);
        f.Down(land);
        EXPECT_EQ(js.basePos(), land) << c.name;  // shown under the finger
        EXPECT_FLOAT_EQ(js.baseAlpha(), 0.4f) << c.name;
        for (glm::vec2 step : c.path) f.Move(land + step);

        const glm::vec2 v = js.stick->JoystickValue();
        EXPECT_NEAR(v.x, c.value.x, 1e-4f) << c.name;
        EXPECT_NEAR(v.y, c.value.y, 1e-4f) << c.name;
        EXPECT_NEAR(js.stick->JoystickPercentage, c.percentage, 1e-4f) << c.name;
        // Catches a division by the zero range that would leave the knob at NaN or infinity.
        EXPECT_TRUE(std::isfinite(js.knobPos().x) && std::isfinite(js.knobPos().y)) << c.name;
        const glm::vec2 baseOffset = js.basePos() - land;
        EXPECT_NEAR(baseOffset.x, c.baseOffset.x, 1e-3f) << c.name;
        EXPECT_NEAR(baseOffset.y, c.baseOffset.y, 1e-3f) << c.name;
        if (!c.horizontal) {
            // The finger is 50 to the side here, yet the knob must stay in the base's column.
            EXPECT_FLOAT_EQ(js.knobPos().x, js.basePos().x) << c.name;
        }

        // Lifted where the last move ended, so the release brings no extra movement. It must clear
        // the value and hide the base again.
        f.Up(land + c.path.back());
        EXPECT_EQ(js.stick->JoystickValue(), glm::vec2(0.0f)) << c.name;
        EXPECT_EQ(js.baseAlpha(), 0.0f) << c.name;
    }
}

// With a range of 120 and the finger 360 away, the knob sits at 860 and the base is pulled along
// to 740.
TEST(PWTouchFollowingJoystick, FingerFarAwayPutsKnobUnderTheFingerAndBaseRangeBehind) {
    Engine::Runtime rt;
    Scene scene;
    Joystick js(scene, 120);
    Finger f{rt};
    Step(rt);
    f.Down({500, 600});
    f.Move({500 + 360, 600});  // three times the range
    EXPECT_NEAR(js.knobPos().x, 860, 1e-3f);
    EXPECT_NEAR(js.knobPos().y, 600, 1e-3f);
    EXPECT_NEAR(glm::length(js.knobPos() - js.basePos()), 120, 1e-3f);
    EXPECT_FLOAT_EQ(js.stick->JoystickPercentage, 1.0f);
    EXPECT_FLOAT_EQ(js.knob->GetComponent<Engine::CanvasGroup>()->alpha, 0.5f);  // pressed opacity
}

TEST(PWTouchFollowingJoystick, SwitchedOffItIgnoresTouches) {
    Engine::Runtime rt;
    Scene scene;
    Joystick js(scene, 100);
    Finger f{rt};
    Step(rt);
    js.stick->SetStatus(false);
    // Being switched off must also leave the base where it was, not just keep the value at zero.
    const glm::vec2 before = js.basePos();
    f.Down({200, 300});
    f.Move({260, 300});
    EXPECT_EQ(js.basePos(), before);
    EXPECT_EQ(js.stick->JoystickValue(), glm::vec2(0.0f));
    EXPECT_EQ(js.baseAlpha(), 0.0f);
    f.Up({260, 300});

    // The ignored touch was lifted first, so this Down starts a new gesture. The 60 pixel drag
    // over a range of 100 then gives 0.6.
    js.stick->SetStatus(true);
    f.Down({200, 300});
    f.Move({260, 300});
    EXPECT_NEAR(js.stick->JoystickValue().x, 0.6f, 1e-4f);
}

TEST(PWTouchFollowingJoystick, MaxRangeObjectSetsTheRangeAndValueEventsFlow) {
    Engine::Runtime rt;
    Scene scene;
    // The range of 1 is a placeholder that the range object must replace. If it stayed, the checks
    // for 90 and 0.5 below would fail.
    Joystick js(scene, 1);
    // Placed 90 to the right of the base's centre at (150, 150), and that distance is the range
    // expected.
    auto* edge = Scene::Element("RangeEdge", js.base, {150 + 90, 150}, {4, 4});
    edge->GetComponent<Engine::Image>()->raycastTarget = false;
    // As a scene file sets it: the field names the object by id.
    const auto fields = nlohmann::ordered_json::parse(R"({ "_maxRangeObject": 7 })");
    // The resolver returns the edge whatever id it is given, so the 7 in the JSON is arbitrary. A
    // field the reader rejects fails the test.
    Engine::JsonFieldReader reader(
        fields,
        [&](const nlohmann::ordered_json&, std::string&) { return edge; },
        [](const std::string& field, const std::string& reason) { ADD_FAILURE() << field << ": " << reason; });
    js.stick->Fields(reader);
    std::vector<glm::vec2> values;
    js.stick->JoystickValueEvent.AddListener([&](glm::vec2 v) { values.push_back(v); });
    Finger f{rt};
    Step(rt);
    EXPECT_NEAR(js.stick->MaxRange, 90, 1e-3f);
    f.Down({500, 500});
    f.Move({545, 500});
    // Calling back() on an empty vector is undefined, so stop here if no value was sent. The 45
    // pixel drag over 90 gives 0.5.
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back().x, 0.5f, 1e-4f);
}

// No finger is used: holding the key must make the touch controller itself report a touch, with
// the stick pushed fully left. Letting go must end that touch and return the value to zero.
TEST(PWTouchFollowingJoystick, KeyboardSteersItThroughTheTouchPath) {
    Engine::Runtime rt;
    Scene scene;
    Joystick js(scene, 100);
    Step(rt);
    auto& input = Engine::InputSystem::Current();
    input.Key(Engine::InputKey::Left, true);
    Step(rt, 3);
    EXPECT_TRUE(scene.touch->IsTouching());
    EXPECT_NEAR(js.stick->JoystickValue().x, -1.0f, 1e-4f);
    EXPECT_NEAR(js.stick->JoystickValue().y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(js.stick->JoystickPercentage, 1.0f);
    input.Key(Engine::InputKey::Left, false);
    Step(rt, 2);
    EXPECT_FALSE(scene.touch->IsTouching());
    EXPECT_EQ(js.stick->JoystickValue(), glm::vec2(0.0f));
}

TEST(PWTouchJoystick, NoCameraMakesTheJoystickUnusable) {
    Engine::Runtime rt;
    Scene scene;
    scene.camera->SetActive(false);
    // Capturing starts before the joystick exists, so an error logged while it is created or
    // initialised is caught. The camera is switched off before that too.
    Testing::LogCapture logs;
    Joystick js(scene, 100);
    Step(rt);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "PWTouchJoystick : you have to set a target camera"));
    EXPECT_FALSE(js.stick->initialized());
    Finger f{rt};
    f.Down({300, 300});
    f.Move({350, 300});
    EXPECT_EQ(js.stick->JoystickValue(), glm::vec2(0.0f));
}

TEST(PWTouchJoystick, EvaluateInputValuePerAxis) {
    Engine::Runtime rt;
    Scene scene;
    auto* go = Scene::Element("Fixed", scene.canvas, {300, 300}, {100, 100});
    auto* js = go->AddComponent<Control::PWTouchJoystick>();
    struct Case {
        float range, v, out;
    };
    // The result is v / range limited to -1..1: 0.75 / 1.5 is 0.5, and 3 / 1.5 is 2, cut to 1. A
    // range that is zero, negative or NaN gives 0, and so does a NaN input.
    const Case cases[] = {{1.5f, 0, 0},     {1.5f, 0.75f, 0.5f}, {1.5f, -0.75f, -0.5f}, {1.5f, 3, 1},
                          {1.5f, -3, -1},   {0, 5, 0},           {-2, 1, 0},            {NAN, 1, 0},
                          {1.5f, NAN, 0}};
    for (const Case& c : cases) {
        js->MaxRange = c.range;
        EXPECT_FLOAT_EQ(js->EvaluateInputValue(c.v), c.out) << c.range << " " << c.v;
    }
}

TEST(PWTouchJoystick, DraggingTheKnobMovesItWithinRangeAndReleaseCentresIt) {
    Engine::Runtime rt;
    Scene scene;
    auto* ring = Scene::Element("Ring", scene.canvas, {300, 300}, {10, 10});
    // The knob itself is the touch target here, so the ring must not take the press.
    ring->GetComponent<Engine::Image>()->raycastTarget = false;
    auto* knob = Scene::Element("Knob", ring, {5, 5}, {100, 100});
    // Differs from both full opacity and the pressed 0.5, so the last alpha check proves that the
    // knob's own opacity comes back.
    knob->AddComponent<Engine::CanvasGroup>()->alpha = 0.9f;
    auto* js = knob->AddComponent<Control::PWTouchJoystick>();
    js->MaxRange = 100;
    std::vector<glm::vec2> values;
    js->JoystickValueEvent.AddListener([&](glm::vec2 v) { values.push_back(v); });
    Finger f{rt};
    Step(rt);
    const glm::vec2 centre(knob->transform().position());
    f.Down(centre);
    f.Move(centre + glm::vec2(20, 0));
    // Offsets count from the centre and do not add up: after 20 and then 50 the value is 50 / 100,
    // not 70 / 100.
    f.Move(centre + glm::vec2(50, 0));
    EXPECT_NEAR(js->JoystickValue().x, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(knob->GetComponent<Engine::CanvasGroup>()->alpha, 0.5f);
    f.Move(centre + glm::vec2(0, -250));  // beyond the range: the knob stops at its edge
    EXPECT_NEAR(js->JoystickValue().y, -1.0f, 1e-4f);
    EXPECT_NEAR(knob->transform().position().y, centre.y - 100, 1e-3f);
    f.Up(centre + glm::vec2(0, -250));
    EXPECT_EQ(js->JoystickValue(), glm::vec2(0.0f));
    EXPECT_EQ(glm::vec2(knob->transform().position()), centre);
    EXPECT_FLOAT_EQ(knob->GetComponent<Engine::CanvasGroup>()->alpha, 0.9f);
    // The value goes out every frame, released ones included.
    const size_t sent = values.size();
    Step(rt, 2);
    EXPECT_EQ(values.size(), sent + 2);
    EXPECT_EQ(values.back(), glm::vec2(0.0f));
}

TEST(PWTouchDynamicJoystick, CentreMovesToThePressAndTheDragMeasuresFromIt) {
    Engine::Runtime rt;
    Scene scene;
    auto* area = Scene::Element("DynamicStick", scene.canvas, {540, 400}, {600, 600});
    auto* js = area->AddComponent<Control::PWTouchDynamicJoystick>();
    js->MaxRange = 100;
    js->JoystickKnobImage = "joystick_knob";
    Finger f{rt};
    Step(rt);
    // The knob is not built by the test. The joystick creates it as a child, which must exist
    // after the first step.
    ASSERT_NE(area->transform().Find("DynamicJoystickKnob"), nullptr);
    // Read after that step because initialisation moves the element. A position taken earlier
    // would not be the one the release restores.
    const glm::vec3 home = area->transform().localPosition();
    // Initialisation puts the element on its parent's origin: the screen's centre here.
    EXPECT_EQ(glm::vec2(area->transform().position()), glm::vec2(540, 960));
    f.Down({400, 900});
    f.Move({400, 980});  // 80 up from the press, not from the element's centre
    // The 80 pixel drag over a range of 100 gives 0.8. Measured from the element's centre at (540,
    // 960), y would be just 0.2 and x would not be zero.
    EXPECT_NEAR(js->JoystickValue().y, 0.8f, 1e-4f);
    EXPECT_NEAR(js->JoystickValue().x, 0.0f, 1e-4f);
    f.Up({400, 980});
    EXPECT_EQ(js->JoystickValue(), glm::vec2(0.0f));
    EXPECT_EQ(area->transform().localPosition(), home);  // restored after the drag
}

}  // namespace
