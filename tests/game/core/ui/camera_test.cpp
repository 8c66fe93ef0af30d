/*
 * Steps game worlds frame by frame and checks which camera is live and where it ends up. The tests
 * built on CameraWorld watch the brain hand the view from the gameplay camera to the focus camera
 * and back, along with the callbacks, the player's freedom to move and the onboarding slot that go
 * with it. The follow tests need only a bare runtime with a target and a camera object, whose
 * starting poses set the offsets that later steps must keep.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "game/core/characters/station_world.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/ui/camera_controller.h"
#include "game/core/ui/camera_focuser.h"
#include "game/core/ui/camera_follow.h"

namespace {

using namespace StationTesting;

// The lookups are member initializers, so they run after the StationWorld base is constructed and
// can search its objects.
struct CameraWorld : StationWorld {
    Engine::CameraBrain* brain = Find<Engine::CameraBrain>("Main Camera");
    Engine::VirtualCamera* gameplay = Find<Engine::VirtualCamera>("GameplayCamera");
    Engine::VirtualCamera* focus = Find<Engine::VirtualCamera>("FocusCamera_CarWash");
    CameraFocuser* focuser = Find<CameraFocuser>("CarWashFocuser");
    glm::vec3 CameraPosition() const { return CameraController::Main()->transform().position(); }
};

TEST(Camera, TheGameplayCameraFollowsThePlayerAtItsOffset) {
    CameraWorld w;
    ASSERT_NE(w.brain, nullptr);
    EXPECT_EQ(w.brain->activeVirtualCamera(), w.gameplay);
    w.Press();
    w.Frames(1);
    w.Stick({0.7f, 0.7f});
    w.Seconds(2);
    w.Lift();
    w.Seconds(3);  // the damping settles
    const glm::vec3 expected = w.BodyPosition() + w.gameplay->followOffset();
    EXPECT_LT(glm::distance(w.CameraPosition(), expected), 0.05f);
    // Proves the player really walked; a body that never moved would leave the distance check
    // above nearly meaningless.
    EXPECT_GT(w.BodyPosition().x, 3.0f);
}

TEST(Camera, AFocusPresentationTakesOverAndHandsBack) {
    CameraWorld w;
    int focused = 0, unfocused = 0;
    w.focuser->FocusCamera(false, [&] { ++focused; }, [&] { ++unfocused; });
    w.Frames(1);
    EXPECT_EQ(w.focus->priority(), GameplayController::kFocusPriority);
    EXPECT_EQ(w.brain->activeVirtualCamera(), w.focus);
    EXPECT_FALSE(w.player->CanMove());
    // Scene delays: 1 s on the camera before the action, 1.5 s after it, the player freed 0.75 s later.
    const struct {
        // Samples sit on both sides of each event: 1 s for the action, 1 + 1.5 = 2.5 s for the
        // hand-back, 2.5 + 0.75 = 3.25 s for the player. Times must rise, since the loop below
        // only steps forward.
        float at;
        int focused, unfocused;
        bool focusLive, canMove;
    } timeline[] = {
        {0.9f, 0, 0, true, false},
        {1.1f, 1, 0, true, false},
        {2.4f, 1, 0, true, false},
        {2.6f, 1, 1, false, false},
        {3.2f, 1, 1, false, false},
        {3.4f, 1, 1, false, true},
    };
    // One frame has already run since FocusCamera, so it is taken off to count from the call
    // itself.
    const float start = Engine::Time::time() - 1.0f / 60.0f;
    for (const auto& t : timeline) {
        while (Engine::Time::time() - start < t.at) w.Frames(1);
        EXPECT_EQ(focused, t.focused) << t.at;
        EXPECT_EQ(unfocused, t.unfocused) << t.at;
        EXPECT_EQ(w.brain->activeVirtualCamera() == w.focus, t.focusLive) << t.at;
        EXPECT_EQ(w.player->CanMove(), t.canMove) << t.at;
    }
    EXPECT_EQ(w.focus->priority(), GameplayController::kUnfocusPriority);
    EXPECT_EQ(w.brain->activeVirtualCamera(), w.gameplay);
}

TEST(Camera, APresentationRefusedByABusyOnboardingSlotActsAtOnce) {
    // Declared before the world so that it is destroyed after it: the slot still holds this
    // address when the test ends.
    struct Busy : IOnBoarding {} busy;
    CameraWorld w;
    auto* gameplay = GameplayController::Instance();
    ASSERT_TRUE(gameplay->AddOnBoarding(&busy));
    int calls = 0, raised = 0;
    w.focuser->OnFocusCamera().AddListener([&] { ++raised; });
    w.focuser->FocusCamera(true, [&] { ++calls; }, [&] { ++calls; });
    // Both callbacks share the counter, and no frame has run yet, so 2 means each fired inside the
    // call.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(raised, 1);
    w.Frames(2);
    EXPECT_EQ(w.brain->activeVirtualCamera(), w.gameplay);
    EXPECT_TRUE(w.player->CanMove());
    EXPECT_EQ(gameplay->CurrentlyOnBoarding(), &busy);
}

TEST(Camera, AnOnboardingPresentationHoldsTheSlotUntilThePlayerIsFreed) {
    CameraWorld w;
    auto* gameplay = GameplayController::Instance();
    w.focuser->FocusCamera(true);
    w.Frames(1);
    EXPECT_EQ(gameplay->CurrentlyOnBoarding(), w.focuser);
    // About 3.12 s after the call, just short of the 3.25 s release; the next 0.4 s passes it.
    w.Seconds(3.1f);
    EXPECT_EQ(gameplay->CurrentlyOnBoarding(), w.focuser);
    w.Seconds(0.4f);
    EXPECT_EQ(gameplay->CurrentlyOnBoarding(), nullptr);
    EXPECT_TRUE(w.player->CanMove());
}

TEST(CameraFollow, FollowsInXAndZOnlyAndNeverOvershoots) {
    Engine::Runtime rt;
    auto* target = Engine::GameObject::Create("Target");
    auto* cam = Engine::GameObject::Create("Cam");
    cam->transform().SetPosition({0, 10, -8});
    auto* follow = cam->AddComponent<CameraFollow>();
    follow->Target = &target->transform();
    // The target still stands at the origin during this step, so the offset equals the camera's
    // own position.
    rt.Step(1.0f / 60);
    EXPECT_EQ(follow->GetOffset(), glm::vec3(0, 10, -8));
    target->transform().SetPosition({4, 6, 2});
    float lastX = 0;
    for (int i = 0; i < 180; ++i) {
        rt.Step(1.0f / 60);
        const float x = cam->transform().position().x;
        EXPECT_GE(x, lastX - 1e-5f);
        // The goal in x is the target's 4 plus an offset of 0; in z it is 2 - 8 = -6.
        EXPECT_LE(x, 4 + 1e-4f);
        lastX = x;
    }
    EXPECT_NEAR(cam->transform().position().x, 4, 1e-2f);
    EXPECT_NEAR(cam->transform().position().z, -6, 1e-2f);
    EXPECT_EQ(cam->transform().position().y, 10);  // the height is never followed
    follow->SetPosition({0, 12, 0});
    // The new offset is measured from the target at (4, 6, 2): 0 - 4, 12 - 6, 0 - 2.
    EXPECT_EQ(follow->GetOffset(), glm::vec3(-4, 6, -2));
    follow->ResetOffset();
    EXPECT_EQ(follow->GetOffset(), glm::vec3(0, 10, -8));
    follow->SetFollowTarget(false);
    target->transform().SetPosition({20, 0, 0});
    rt.Step(1.0f / 60);
    // Still where SetPosition put it: with following off, neither the restored offset nor the
    // target's move shifts the camera.
    EXPECT_EQ(cam->transform().position(), glm::vec3(0, 12, 0));
}

TEST(CameraSmoothFollow, TurnsTheShortWayRound) {
    Engine::Runtime rt;
    auto* target = Engine::GameObject::Create("Target");
    auto* cam = Engine::GameObject::Create("Cam");
    cam->transform().SetPosition({0, 5, -10});
    cam->transform().SetEulerAngles({20, 350, 0});
    auto* follow = cam->AddComponent<CameraSmoothFollow>();
    follow->Target = &target->transform();
    follow->OffsetFromMiddle = 0;
    follow->RotationDamping = 2;
    rt.Step(1.0f / 60);
    target->transform().SetEulerAngles({0, 20, 0});  // wanted yaw: 20 + 350 = 10
    float previous = 350;
    for (int i = 0; i < 240; ++i) {
        rt.Step(1.0f / 60);
        float yaw = Engine::QuaternionToEuler(cam->transform().rotation()).y;
        // Yaw wraps at 360, so low angles are lifted a turn: 350 stays 350 and 10 becomes 370. A
        // turn the long way would fall from 350 towards 180 and fail the next check.
        const float unwrapped = yaw < 180 ? yaw + 360 : yaw;
        EXPECT_GE(unwrapped, previous - 0.5f) << i;  // always increasing through 360, never back through 180
        previous = unwrapped;
    }
    EXPECT_NEAR(previous, 370, 1.0f);
    // The camera swings round the target at its starting distance, about 11.18.
    EXPECT_NEAR(glm::distance(cam->transform().position(), target->transform().position()),
                glm::length(glm::vec3(0, 5, -10)), 1e-3f);
}

}  // namespace
