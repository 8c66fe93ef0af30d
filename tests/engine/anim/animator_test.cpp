// The animator: parameters drive transitions, triggers are used up, cross-fades blend the pose,
// events call methods by name at their normalised times.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_loader.h"
#include "support/log_capture.h"

namespace {

using Engine::Animator;

// A power of two, so times add up without rounding error: a 0.25 s fade is exactly two steps and a
// 0.5 s state exactly four.
constexpr float kStep = 0.125f;

// A character model's controller, as a prefab holds it.
const char* kCharacter = R"({
  "defaultState": "Idle",
  "parameters": [ { "name": "Speed", "type": "Float" }, { "name": "Activated", "type": "Trigger" },
                  { "name": "Holding", "type": "Bool" }, { "name": "RunSpeed", "type": "Float", "default": 1 } ],
  "states": [
    { "name": "Idle", "length": 2, "loop": true, "pose": "idle" },
    { "name": "Run", "length": 0.5, "loop": true, "pose": "run", "speedParameter": "RunSpeed",
      "events": [ { "time": 0.5, "function": "Footstep", "argument": 1 } ] },
    { "name": "RunHolding", "length": 0.5, "loop": true, "pose": "carry_walk" },
    { "name": "Activated", "length": 0.5, "loop": false, "pose": "pulse",
      "events": [ { "time": 1, "function": "OnShown" } ] } ],
  "transitions": [
    { "from": "Any", "to": "Activated", "duration": 0, "conditions": [ { "parameter": "Activated", "mode": "If" } ] },
    { "from": "Activated", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0 },
    { "from": "Idle", "to": "Run", "duration": 0.25, "conditions": [ { "parameter": "Speed", "mode": "Greater", "threshold": 0.05 } ] },
    { "from": "Run", "to": "Idle", "duration": 0.25, "conditions": [ { "parameter": "Speed", "mode": "Less", "threshold": 0.05 } ] },
    { "from": "Run", "to": "RunHolding", "duration": 0, "conditions": [ { "parameter": "Holding", "mode": "If" } ] } ]
})";

// Stands in for a component on the animated object whose methods the controller's events call by
// name.
class Receiver : public Engine::Behaviour {
public:
    // One entry per call, in call order, with the argument after the name, as in "Footstep 1".
    std::vector<std::string> calls;
    void Methods(Engine::MethodVisitor& m) override {
        m("Footstep", [this](int foot) { calls.push_back("Footstep " + std::to_string(foot)); });
        m("OnShown", [this] { calls.push_back("OnShown"); });
    }
};

// A runtime with one object that carries both the receiver and the animator, already given the
// controller above. No step has run yet, so a test can set parameters before the first one.
struct World {
    Engine::Runtime rt;
    Animator* animator = nullptr;
    Receiver* receiver = nullptr;
    World() {
        Engine::RegisterEngineAnimComponents(rt.registry());
        auto* go = Engine::GameObject::Create("Customer");
        receiver = go->AddComponent<Receiver>();
        animator = go->AddComponent<Animator>();
        Engine::AnimatorControllerData data;
        from_json(nlohmann::ordered_json::parse(kCharacter), data);
        animator->SetController(data);
    }
    // Steps until the time is covered: 0.25 gives two steps, and a time between steps rounds up,
    // so 0.2 gives two as well. The small margin keeps rounding in the sum from adding an extra
    // step.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-6f; t += kStep) rt.Step(kStep);
    }
    // During a cross-fade this is still the state being left; the one being entered comes from
    // GetNextAnimatorStateInfo.
    std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
};

TEST(Animator, TriggerPlaysOnceAndExitTimeReturns) {
    World w;
    w.Run(kStep);
    EXPECT_TRUE(w.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    w.animator->SetTrigger("Activated");
    // The trigger is acted on in the next step, and with a duration of 0 the change is complete
    // within it.
    w.Run(kStep);
    EXPECT_EQ(w.State(), "Activated");
    w.Run(0.25f);
    // 0.25 s of a 0.5 s state is 0.5, so the step that entered the state added no time to it.
    EXPECT_NEAR(w.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    EXPECT_GT(w.animator->pose().scalePulse, 0.99f);  // the pop peaks halfway
    // These two steps bring the state to normalised time 1, where its event and its exit time both
    // fall. The event must still fire although the state is left in the same step.
    w.Run(0.25f);
    EXPECT_EQ(w.State(), "Idle");  // back after its length: the trigger was used up
    EXPECT_EQ(w.receiver->calls, std::vector<std::string>{"OnShown"});
    // The transition from "Any" would start the state again here if the trigger were still set.
    w.Run(1.0f);
    EXPECT_EQ(w.State(), "Idle");
}

TEST(Animator, ParametersCrossFadeBetweenStates) {
    World w;
    w.Run(kStep);
    w.animator->SetFloat("Speed", 3);
    // One step is half of the 0.25 s fade, so both states are in play and the current one is still
    // Idle.
    w.Run(kStep);
    EXPECT_TRUE(w.animator->IsInTransition(0));
    EXPECT_TRUE(w.animator->GetNextAnimatorStateInfo(0).IsName("Run"));
    EXPECT_EQ(w.State(), "Idle");
    w.Run(0.25f);
    EXPECT_FALSE(w.animator->IsInTransition(0));
    EXPECT_EQ(w.State(), "Run");
    EXPECT_FLOAT_EQ(w.animator->pose().lean, 10);

    w.animator->SetBool("Holding", true);
    // This transition has a duration of 0, so a single step reaches the full carry pose with no
    // blend in between.
    w.Run(kStep);
    EXPECT_EQ(w.State(), "RunHolding");
    EXPECT_FLOAT_EQ(w.animator->pose().carry, 1);

    // Played directly, as the character code does, with a short cross-fade.
    w.animator->CrossFadeInFixedTime("Idle", 0.25f);
    // One step into a two-step fade, so the carry weight must lie strictly between the two poses.
    w.Run(kStep);
    EXPECT_GT(w.animator->pose().carry, 0);
    EXPECT_LT(w.animator->pose().carry, 1);
}

// Normalised time runs on past 1 instead of wrapping, so its whole part counts the loops played.
// Events repeat at the same fraction of each loop.
TEST(Animator, EventsFireEachLoopAtTheirTimeAndSpeedScalesTime) {
    World w;
    w.animator->SetFloat("Speed", 3);  // keeps it running
    w.animator->Play("Run");
    w.Run(1.125f);  // 2.25 loops of 0.5 s: events at 0.5 and 1.5
    EXPECT_EQ(w.receiver->calls, (std::vector<std::string>{"Footstep 1", "Footstep 1"}));
    w.animator->SetFloat("RunSpeed", 2);  // the run-animation speed of fast characters
    const float before = w.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // 0.25 s at speed 2 is 0.5 s of animation, one full loop of Run, so normalised time grows by
    // 1.
    w.Run(0.25f);
    EXPECT_NEAR(w.animator->GetCurrentAnimatorStateInfo(0).normalizedTime - before, 1.0f, 1e-5f);
    w.animator->SetEnabled(false);
    // A disabled animator must not advance: after another second the difference is still 1.
    w.Run(1.0f);
    EXPECT_NEAR(w.animator->GetCurrentAnimatorStateInfo(0).normalizedTime - before, 1.0f, 1e-5f);
}

TEST(Animator, UnknownNamesWarnOnceAndEmptyNamesAreIgnored) {
    World w;
    // Created after the world, so that only messages from the calls below are counted.
    Testing::LogCapture log;
    w.animator->SetFloat("AngerMotionTime", 0.5f);
    w.animator->SetFloat("AngerMotionTime", 0.7f);
    w.animator->Play("");
    w.animator->Play("gas tank upgrade anim 3");
    // One warning for the unknown parameter, though it is set twice, and one for the unknown
    // state; the empty name adds none.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2) << log.Dump();
    EXPECT_TRUE(log.Contains("AngerMotionTime"));
    w.Run(kStep);
    // The failed Play calls leave the default state in place.
    EXPECT_EQ(w.State(), "Idle");
}

TEST(Animator, ControllerComesFromSceneData) {
    Engine::Runtime rt;
    Engine::RegisterEngineAnimComponents(rt.registry());
    auto doc = nlohmann::ordered_json::parse(R"({ "objects": [ { "id": 1, "name": "Zone",
        "components": [ { "type": "Animator", "fields": { "controller": {} } } ] } ] })");
    // The shared controller is put into the parsed scene here, so both ways of supplying it use
    // the same data.
    doc["objects"][0]["components"][0]["fields"]["controller"] = nlohmann::ordered_json::parse(kCharacter);
    std::vector<Engine::LoadError> errors;
    Engine::SceneLoader loader(rt, "zone.json", errors);
    auto roots = loader.Build(doc, rt.activeScene(), nullptr);
    // The message is built only when the check fails, so front() is not called on an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    // Build alone does not start the objects: the roots are first marked as constructed, then
    // woken, before the animator is used.
    for (auto* r : roots) rt.MarkConstructed(*r);
    for (auto* r : roots) rt.WakeHierarchy(*r);
    auto* animator = roots[0]->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->HasState(0, "RunHolding"));
    // No code has set this parameter; the 1 is the default given in the controller's data.
    EXPECT_FLOAT_EQ(animator->GetFloat("RunSpeed"), 1);
    animator->SetTrigger("Activated");
    rt.Step(kStep);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Activated"));

    // A bad controller is reported and leaves the field as it was.
    auto bad = nlohmann::ordered_json::parse(R"({ "objects": [ { "id": 1, "name": "Bad",
        "components": [ { "type": "Animator", "fields": { "controller": { "states": [ { "name": "A", "pose": "flying" } ] } } } ] } ] })");
    // A list of its own, so the count below covers this load alone.
    std::vector<Engine::LoadError> badErrors;
    Engine::SceneLoader badLoader(rt, "bad.json", badErrors);
    badLoader.Build(bad, rt.activeScene(), nullptr);
    ASSERT_EQ(badErrors.size(), 1u);
    // The reason must name the offending pose, so that whoever edits the scene can find it.
    EXPECT_NE(badErrors[0].reason.find("flying"), std::string::npos) << badErrors[0].ToString();
}

}  // namespace
