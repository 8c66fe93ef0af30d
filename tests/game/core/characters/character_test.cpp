/*
 * Tests how a character turns body movement into a status, an animation and an animator speed, how
 * it picks one of its skin models, and how it walks to a destination on a nav mesh. The walker
 * tests build a small rig of root, skin and animator, change its position between runtime steps,
 * and read back what the walker derived from the distance covered. The runtime has to exist before
 * the rig, and one step is run before anything is measured. Fields are filled by name through
 * SetFields, where numbers stand for references that a second map resolves to game objects.
 */
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "support/set_fields.h"

#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation_world.h"
#include "game/core/characters/character.h"
#include "game/core/characters/object_model.h"

namespace {

using namespace PebblewickGames::Game::Core;
// Serves both as the step length and as the factor from units per second to units per frame, so
// the expected speeds come out exact up to rounding.
constexpr float kFrame = 1.0f / 60.0f;
using Testing::SetFields;

// Overrides nothing but the type, so the behaviour seen in these tests is that of the base class.
class Walker : public CharacterAI {
public:
    CharacterType Type() const override { return CharacterType::Staff; }
};

// A walker with one skin whose animator knows the status states.
struct WalkerRig {
    // Plain pointers: the rig has no destructor and frees nothing itself.
    Engine::GameObject* root;
    Engine::GameObject* skin;
    Walker* walker;
    Engine::Animator* animator;

    WalkerRig() {
        root = Engine::GameObject::Create("Walker");
        skin = Engine::GameObject::Create("Skin", &root->transform());
        animator = skin->AddComponent<Engine::Animator>();
        Engine::AnimatorControllerData data;
        data.defaultState = "Idle";
        // The names have to match the animations expected in the tests below, since those look the
        // states up by name.
        for (const char* s : {"Idle", "Run", "RunHolding", "IdleHolding", "IdleWorking", "Die", "Dancing", "hoverboard idle 1"})
        {
            Engine::AnimatorStateData state;
            state.name = s;
            data.states.push_back(state);
        }
        animator->SetController(data);
        auto* model = skin->AddComponent<CharacterModel>();
        // The 2 is a reference id, not a value: the map beside it resolves it to the skin object,
        // which carries the animator.
        SetFields(*model, {{"_skinName", "Default"}, {"_animator", 2}}, {{2, skin}});
        auto* models = root->AddComponent<CharacterModelController>();
        SetFields(*models, {{"_models", {2}}}, {{2, skin}});
        walker = root->AddComponent<Walker>();
        // The walker and its model controller sit on the same object, so the reference resolves to
        // the root.
        SetFields(*walker, {{"_modelController", 1}}, {{1, root}});
    }
    // Moves the walker by `step` every frame for `frames` frames.
    void Move(Engine::Runtime& rt, glm::vec3 step, int frames) {
        // The position changes before the step, so the evaluation inside that step sees the move.
        // A step of 0.04 units at 1/60 s measures as 2.4 units per second.
        for (int i = 0; i < frames; ++i) {
            root->transform().SetPosition(root->transform().position() + step);
            rt.Step(kFrame);
        }
    }
};

TEST(Character, StatusAndAnimationSpeedFollowTheMeasuredSpeed) {
    struct Case {
        float unitsPerSecond;
        CharacterStatus status;
        float animationSpeed;
    };
    // Animation speed stays between 1 and 2. A straight line through 6.5 giving 1.5 and 10 giving
    // 2.0 reaches 1.0 at 3, so 2.4 falls below it and 20 above it.
    const Case cases[] = {
        {2.4f, CharacterStatus::Running, 1.0f},  // 0.04 a frame; below the interval: its low end
        {6.5f, CharacterStatus::Running, 1.5f},
        {10.0f, CharacterStatus::Running, 2.0f},
        {20.0f, CharacterStatus::Running, 2.0f},  // clamped
        {0.03f, CharacterStatus::Idle, 1.0f},     // under the 0.05 threshold
    };
    for (const Case& c : cases) {
        Engine::Runtime rt;
        WalkerRig rig;
        rt.Step(kFrame);
        rig.Move(rt, {c.unitsPerSecond * kFrame, 0, 0}, 10);
        // The tolerance scales with the speed: 0.02 for 20 units per second, but 0.00003 for 0.03,
        // where a fixed one could hide an error.
        EXPECT_NEAR(rig.walker->CurrentSpeed, c.unitsPerSecond, c.unitsPerSecond * 1e-3f) << c.unitsPerSecond;
        EXPECT_EQ(rig.walker->Status().CurrentState(), c.status) << c.unitsPerSecond;
        EXPECT_NEAR(rig.animator->speed(), c.animationSpeed, 1e-4f) << c.unitsPerSecond;
        EXPECT_EQ(rig.walker->CurrentAnimation(), c.status == CharacterStatus::Running ? "Run" : "Idle");
        // Standing still: idle at the next evaluation.
        rig.Move(rt, {0, 0, 0}, 1);
        // One still frame is enough after ten moving ones, so the measured speed must not be
        // averaged over earlier frames.
        EXPECT_EQ(rig.walker->Status().CurrentState(), CharacterStatus::Idle);
        EXPECT_EQ(rig.animator->speed(), 1.0f);
    }
}

// The getters measure now: the body's way since the last evaluation over the last frame's step,
// so a move made during this frame shows before the late step runs.
TEST(Character, TheSpeedGettersMeasureTheWaySinceTheLastEvaluation) {
    Engine::Runtime rt;
    WalkerRig rig;
    rt.Step(kFrame);
    rig.Move(rt, {2 * kFrame, 0, 0}, 5);
    EXPECT_NEAR(rig.walker->GetCharacterSpeed(), 0, 1e-4f);  // evaluated at the body's place
    // Moved without a step, so only the getters can notice: 6/60 units over a step of 1/60 s gives
    // 6, along z this time instead of x.
    rig.root->transform().SetPosition(rig.root->transform().position() + glm::vec3(0, 0, 6 * kFrame));
    EXPECT_NEAR(rig.walker->GetCharacterSpeed(), 6, 1e-3f);
    const glm::vec3 v = rig.walker->GetCharacterVelocity();
    EXPECT_NEAR(v.x, 0, 1e-3f);
    EXPECT_NEAR(v.z, 6, 1e-3f);
    EXPECT_NEAR(rig.walker->CurrentSpeed, 2, 1e-3f);  // still the last evaluation's
}

TEST(Character, APausedClockMeasuresNothingAndNoNaNReachesTheAnimator) {
    Engine::Runtime rt;
    WalkerRig rig;
    rt.Step(kFrame);
    rig.Move(rt, {6.5f * kFrame, 0, 0}, 10);
    ASSERT_EQ(rig.walker->Status().CurrentState(), CharacterStatus::Running);
    // With the scale at 0 the frame's step is zero, and a body standing still would give 0 / 0,
    // which is NaN in floating point.
    Engine::Time::SetTimeScale(0);  // a full-screen ad
    rig.Move(rt, {0, 0, 0}, 5);
    EXPECT_TRUE(std::isfinite(rig.walker->CurrentSpeed));
    EXPECT_TRUE(std::isfinite(rig.walker->GetCharacterSpeed()));
    EXPECT_TRUE(std::isfinite(rig.animator->speed()));
    EXPECT_TRUE(std::isfinite(rig.walker->AnimationSpeed()));
    EXPECT_EQ(rig.walker->Status().CurrentState(), CharacterStatus::Running);  // kept as it was
    // Once time runs again the still body is measured as 0, and only then does the kept Running
    // status give way to Idle.
    Engine::Time::SetTimeScale(1);
    rig.Move(rt, {0, 0, 0}, 3);
    EXPECT_EQ(rig.walker->CurrentSpeed, 0.0f);
    EXPECT_EQ(rig.walker->Status().CurrentState(), CharacterStatus::Idle);
}

TEST(Character, StatusAnimationsFromStatusActionAndHoverboard) {
    // An owner carries no data; it is told apart by its address alone.
    struct Owner : ICharacterActionOwner {};
    struct Case {
        CharacterStatus status;
        CharacterAction action;
        bool hoverboard;
        const char* animation;
    };
    // On the hoverboard a running character uses a standing pose, and a held stack takes
    // precedence over the board's own pose: Running with HoldingStack gives IdleHolding on the
    // board and RunHolding off it.
    const Case cases[] = {
        {CharacterStatus::Idle, CharacterAction::None, false, "Idle"},
        {CharacterStatus::Idle, CharacterAction::HoldingStack, false, "IdleHolding"},
        {CharacterStatus::Idle, CharacterAction::MechanicMaintaining, false, "IdleWorking"},
        {CharacterStatus::Idle, CharacterAction::None, true, "hoverboard idle 1"},
        {CharacterStatus::Running, CharacterAction::HoldingStack, true, "IdleHolding"},
        {CharacterStatus::Running, CharacterAction::HoldingStack, false, "RunHolding"},
        {CharacterStatus::Running, CharacterAction::None, true, "hoverboard idle 1"},
        {CharacterStatus::Running, CharacterAction::HoldingHose, false, "Run"},
        {CharacterStatus::Dancing, CharacterAction::None, false, "Dancing"},
        {CharacterStatus::Dead, CharacterAction::None, false, "Die"},
    };
    for (const Case& c : cases) {
        Engine::Runtime rt;
        WalkerRig rig;
        rt.Step(kFrame);
        Owner owner;
        rig.walker->SetIsHoverboarding(c.hoverboard);
        if (c.action != CharacterAction::None) {
            ASSERT_TRUE(rig.walker->ChangeActionTo(c.action, &owner));
        }
        // No step may come between this call and the checks, because the body stands still and the
        // next evaluation would measure zero speed.
        rig.walker->ChangeStatus(c.status, true);
        EXPECT_EQ(rig.walker->CurrentAnimation(), c.animation) << c.animation;
        // The animator starts the cross-fade at once (a frame later the measured speed would rule).
        const auto next = rig.animator->GetNextAnimatorStateInfo(0);
        const auto current = rig.animator->GetCurrentAnimatorStateInfo(0);
        // Either info may carry the name: the default state Idle can already be the current one,
        // while a state such as Dancing is first seen as the target of the cross-fade.
        EXPECT_TRUE(next.IsName(c.animation) || current.IsName(c.animation))
            << c.animation << " current " << current.name << " next " << next.name;
    }
}

TEST(Character, DeadStaysDeadUnlessForcedAndActionsBelongToTheirOwner) {
    struct Owner : ICharacterActionOwner {};
    Engine::Runtime rt;
    WalkerRig rig;
    rt.Step(kFrame);
    Walker& w = *rig.walker;
    w.ChangeStatus(CharacterStatus::Dead);
    // Without the force flag the change is dropped silently, so callers that revive a character
    // must pass true.
    w.ChangeStatus(CharacterStatus::Idle);
    EXPECT_EQ(w.Status().CurrentState(), CharacterStatus::Dead);
    w.ChangeStatus(CharacterStatus::Idle, true);
    EXPECT_EQ(w.Status().CurrentState(), CharacterStatus::Idle);
    EXPECT_EQ(w.CurrentAnimation(), "Idle");

    Owner a, b;
    EXPECT_TRUE(w.ChangeActionTo(CharacterAction::HoldingStack, &a));
    // Even the owner can't swap one action for another directly; it has to go back to None first,
    // as done below.
    EXPECT_FALSE(w.ChangeActionTo(CharacterAction::HoldingHose, &a));  // another action while one is held
    EXPECT_FALSE(w.ChangeActionTo(CharacterAction::None, &b));         // not b's to release
    // The two refused calls must leave the owner untouched.
    EXPECT_EQ(w.CurrentActionOwner(), &a);
    EXPECT_TRUE(w.ChangeActionTo(CharacterAction::None, &a));
    EXPECT_EQ(w.CurrentActionOwner(), nullptr);
    // After the release the action is free for a different owner.
    EXPECT_TRUE(w.ChangeActionTo(CharacterAction::HoldingHose, &b));
}

TEST(ObjectModelController, WeightsSkinNamesAndBadIndices) {
    Engine::Runtime rt;
    auto* root = Engine::GameObject::Create("Customer");
    auto* m0 = Engine::GameObject::Create("Red", &root->transform());
    auto* m1 = Engine::GameObject::Create("Blue", &root->transform());
    SetFields(*m0->AddComponent<CharacterModel>(), {{"_skinName", "red"}});
    SetFields(*m1->AddComponent<CharacterModel>(), {{"_skinName", "blue"}});
    // The controller is added while its object is inactive, so the models, flag and weights are in
    // place before the object becomes active.
    root->SetActive(false);
    auto* controller = root->AddComponent<CharacterModelController>();
    SetFields(*controller, {{"_models", {2, 3}}, {"_randomizeModelOnStart", true}, {"_randomWeights", {0, 5}}},
              {{2, m0}, {3, m1}});
    root->SetActive(true);
    // A weight of 0 rules a model out: with weights 0 and 5 every draw must land on index 1, and
    // the repeats make a stray pick of index 0 likely to show.
    for (int i = 0; i < 20; ++i) {
        controller->ActivateRandomModel();
        EXPECT_EQ(controller->CurrentModelIndex(), 1);
    }
    EXPECT_FALSE(m0->activeInHierarchy());
    EXPECT_TRUE(m1->activeInHierarchy());

    // Sets the weights alone; the model list from before stays in use.
    SetFields(*controller, {{"_randomWeights", {1, 1}}});
    int first = 0;
    for (int i = 0; i < 400; ++i) {
        controller->ActivateRandomModel();
        first += controller->CurrentModelIndex() == 0;
    }
    // With equal weights 400 draws give 200 on average with a standard deviation of 10, so the
    // bounds lie five deviations out and a chance failure is very rare.
    EXPECT_GT(first, 150);
    EXPECT_LT(first, 250);

    controller->ActivateModel(std::string("red"));
    EXPECT_EQ(controller->CurrentModelIndex(), 0);
    controller->ActivateModel(std::string("green"));  // unknown: nothing changes
    // With two models the valid indices are 0 and 1; one past the end and a negative one must both
    // leave the current model active.
    controller->ActivateModel(7);
    controller->ActivateModel(-1);
    EXPECT_EQ(controller->CurrentModelIndex(), 0);
    EXPECT_TRUE(m0->activeInHierarchy());
    EXPECT_FALSE(m1->activeInHierarchy());
}

TEST(CharacterAI, WalksToItsDestinationOnTheNavMeshAndReportsArrivalOnce) {
    Engine::Runtime rt;
    auto* ground = Engine::GameObject::Create("Ground");
    auto* surface = ground->AddComponent<Engine::NavMeshSurface>();
    surface->size = {20, 0, 20};
    // The mesh is built from the surface before the agent is added and sent anywhere.
    rt.GetOrAddSystem<Engine::NavigationWorld>().Build();
    WalkerRig rig;
    auto* agent = rig.root->AddComponent<Engine::NavMeshAgent>();
    agent->speed = 3;
    agent->stoppingDistance = 0.2f;
    SetFields(*rig.walker, {{"_agent", 1}}, {{1, rig.root}});
    rt.Step(kFrame);
    // Puts the walker at its starting point before the arrival listener and the destination are
    // set.
    agent->Warp({-4, 0, 0});
    int arrivals = 0;
    rig.walker->OnDestinationReachedEvent.AddListener([&] { ++arrivals; });
    rig.walker->SetDestination({4, 0, 2});
    bool sawRunning = false;
    // The way is about 8.2 units, or some 2.7 seconds at speed 3, so the limit of 8 seconds only
    // ends the loop if the walker gets stuck.
    for (int i = 0; i < 60 * 8 && arrivals == 0; ++i) {
        rt.Step(kFrame);
        // Latched over the whole walk, because the walker may have stopped running by the time the
        // loop ends.
        sawRunning |= rig.walker->Status().CurrentState() == CharacterStatus::Running;
    }
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(sawRunning);
    // The factor drops the height, so only the distance on the ground counts. The 0.5 leaves room
    // for the stopping distance of 0.2.
    EXPECT_LT(glm::distance(rig.walker->Body()->position() * glm::vec3(1, 0, 1), glm::vec3(4, 0, 2)), 0.5f);
    EXPECT_FALSE(rig.walker->IsListeningDestinationReached());
    // Half a second more at the destination: the event must not fire again while the walker stands
    // within the stopping distance.
    for (int i = 0; i < 30; ++i) rt.Step(kFrame);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(rig.walker->Status().CurrentState(), CharacterStatus::Idle);
}

}  // namespace
