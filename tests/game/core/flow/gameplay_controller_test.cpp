// The gates on the player's freedom: onboarding slot, stoppers, camera focus, bounds and finish.
#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "flow_world.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/flow/level_bound.h"
#include "game/core/flow/level_manager.h"
#include "game/core/services/interstitial_blockers.h"

namespace {

using namespace FlowTesting;

// Empty on purpose: the tests only hand the addresses to the controller, so two objects count as
// two different owners.
struct Sequence : IOnBoarding {};
struct Stopper : IPlayerStopper {};

// Stands in for the steered character: counts what the controller asks of it.
class CountingPlayer : public Engine::Behaviour, public IPlayerCharacter {
public:
    int killed = 0;
    int finished = 0;
    // Fails the level from inside the kill, so the result is already set when the bound's
    // OnTriggered returns and the test can check it without stepping a frame.
    void GetKilled() override {
        ++killed;
        GameplayController::Instance()->LevelFailed();  // as the player's death does
    }
    void OnLevelFinishEntered() override { ++finished; }
};

// Loads the site directly, without the splash. The gameplay pointer belongs to that first scene,
// so a test that loads another one has to ask Instance() again.
struct ControllerFixture : ::testing::Test {
    GameWorld world;
    GameplayController* gameplay = nullptr;
    void SetUp() override {
        world.rt.scenes().LoadScene("gas_station_1");
        world.Frame();
        gameplay = GameplayController::Instance();
        ASSERT_NE(gameplay, nullptr);
    }
    // Steps whole frames, and the added half rounds to the nearest one: 1.9 s gives 114 frames
    // even if the float product lands just under 114.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) world.Frame();
    }
};

TEST_F(ControllerFixture, OneOnboardingAtATimeAndItHoldsInterstitialsBack) {
    Sequence first, second;
    EXPECT_TRUE(gameplay->AddOnBoarding(&first));
    EXPECT_FALSE(gameplay->AddOnBoarding(&second));
    EXPECT_FALSE(gameplay->CanOnBoard(&second));
    EXPECT_TRUE(InterstitialBlockers::Any());
    EXPECT_FALSE(gameplay->RemoveOnBoarding(&second, 0));  // not the current one: nothing changes
    EXPECT_EQ(gameplay->CurrentlyOnBoarding(), &first);
    EXPECT_FALSE(gameplay->RemoveOnBoarding(nullptr, 0));
    // With a zero delay the slot and the interstitials are free when the call returns; no frame is
    // stepped before the checks below.
    EXPECT_TRUE(gameplay->RemoveOnBoarding(&first, 0));
    EXPECT_EQ(gameplay->CurrentlyOnBoarding(), nullptr);
    EXPECT_FALSE(InterstitialBlockers::Any());
    EXPECT_TRUE(gameplay->CanActivate());
}

TEST_F(ControllerFixture, DelayedRemovalKeepsTheGateShutForItsDelayAndSparesANewerSequence) {
    Sequence first, second;
    gameplay->AddOnBoarding(&first);
    EXPECT_TRUE(gameplay->RemoveOnBoarding(&first, 2));
    // The 2 s delay is 120 frames long. This stops at 114, with the gate still shut, and the 0.2 s
    // below reaches 126, with the gate open.
    Seconds(1.9f);
    EXPECT_FALSE(gameplay->CanActivate());
    EXPECT_TRUE(InterstitialBlockers::Any());
    Seconds(0.2f);
    EXPECT_TRUE(gameplay->CanActivate());
    EXPECT_FALSE(InterstitialBlockers::Any());

    // A delayed removal that fires after its sequence was replaced leaves the newer one alone.
    gameplay->AddOnBoarding(&first);
    // Leaves a removal pending for 60 frames while the immediate one on the next line empties the
    // slot, which is what lets the second sequence in.
    gameplay->RemoveOnBoarding(&first, 1);
    gameplay->RemoveOnBoarding(&first, 0);
    EXPECT_TRUE(gameplay->AddOnBoarding(&second));
    // 90 frames, so the pending removal of the first sequence has come due while the second holds
    // the slot.
    Seconds(1.5f);
    EXPECT_EQ(gameplay->CurrentlyOnBoarding(), &second);
    // Exactly one: the first sequence left no blocker behind, and its late removal did not take
    // the second's.
    EXPECT_EQ(InterstitialBlockers::Count(), 1);
}

TEST_F(ControllerFixture, ASceneThatGoesMidSequenceReleasesTheInterstitials) {
    Sequence first;
    gameplay->AddOnBoarding(&first);
    gameplay->RemoveOnBoarding(&first, 2);  // its delayed removal dies with the scene
    world.rt.scenes().LoadScene("gas_station_2");
    world.Frame();
    ASSERT_NE(GameplayController::Instance(), gameplay);
    EXPECT_EQ(GameplayController::Instance()->CurrentlyOnBoarding(), nullptr);
    EXPECT_FALSE(InterstitialBlockers::Any());
}

TEST_F(ControllerFixture, StoppersCountEachAddAndCameraFocusSetsPriorities) {
    Stopper a;
    // The same stopper twice counts as two holds, so each add needs its own remove; after one
    // removal the player is still held.
    gameplay->AddPlayerStopper(&a);
    gameplay->AddPlayerStopper(&a);
    gameplay->RemovePlayerStopper(&a);
    EXPECT_TRUE(gameplay->HasAnyStoppers());
    gameplay->RemovePlayerStopper(&a);
    EXPECT_FALSE(gameplay->HasAnyStoppers());

    auto* camera = Engine::GameObject::Create("FocusCam")->AddComponent<Engine::VirtualCamera>();
    // One call does both jobs: it raises the camera's priority and registers the given stopper,
    // which then has to be released through UnFocusCamera.
    gameplay->FocusToCamera(camera, &a);
    EXPECT_EQ(camera->priority(), GameplayController::kFocusPriority);
    EXPECT_FALSE(gameplay->CanActivate());
    gameplay->UnFocusCamera(camera, &a, 1.0f);
    EXPECT_EQ(camera->priority(), GameplayController::kUnfocusPriority);  // at once
    EXPECT_TRUE(gameplay->HasAnyStoppers());                             // the stopper after its delay
    // 66 frames, six more than the 1 s delay needs.
    Seconds(1.1f);
    EXPECT_FALSE(gameplay->HasAnyStoppers());

    gameplay->FocusToCamera(camera, &a);
    gameplay->UnFocusCamera(camera, &a, 0);
    EXPECT_FALSE(gameplay->HasAnyStoppers());  // no delay: at once
}

TEST_F(ControllerFixture, EnteringTheBoundsKillsThePlayerOnceAndFailsTheLevel) {
    auto* playerObject = Engine::GameObject::Create("Player");
    auto* player = playerObject->AddComponent<CountingPlayer>();
    // The collider sits on a child of the object that carries the character, so both the bound and
    // the finish have to get from a child's collider to its player.
    auto* body = Engine::GameObject::Create("Body", &playerObject->transform());
    auto* bodyCollider = body->AddComponent<Engine::CapsuleCollider>();
    auto* boundObject = Engine::GameObject::Create("Bounds");
    auto* boundCollider = boundObject->AddComponent<Engine::BoxCollider>();
    boundCollider->SetIsTrigger(true);
    auto* bound = boundObject->AddComponent<LevelBound>();

    auto* stranger = Engine::GameObject::Create("Crate")->AddComponent<Engine::BoxCollider>();
    // OnTriggered is called by hand, so the test decides the order of contacts and needs no
    // physics step.
    bound->OnTriggered(*stranger);  // not the player's collider: nothing happens
    EXPECT_EQ(player->killed, 0);

    bound->OnTriggered(*bodyCollider);
    EXPECT_EQ(player->killed, 1);
    EXPECT_FALSE(boundCollider->enabled());  // fires once
    EXPECT_FALSE(gameplay->IsTouchable());
    EXPECT_TRUE(LevelManager::Instance()->IsLevelCompleted());
    EXPECT_FALSE(LevelManager::Instance()->IsLevelSuccess());

    // Touch is already off after the first failure. Turning it on again makes a second failure
    // visible, should it get past the check for an earlier result.
    gameplay->SetTouchable(true);
    gameplay->LevelFailed();  // after a result: nothing, IsTouchable left as it is
    EXPECT_TRUE(gameplay->IsTouchable());

    gameplay->OnLevelFinishEntered(*bodyCollider);
    EXPECT_TRUE(gameplay->IsLevelFinishEntered());
    EXPECT_EQ(player->finished, 1);
}

}  // namespace
