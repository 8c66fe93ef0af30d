// The virtual-camera rig: the highest priority is live, changes blend in the blend time, followers
// keep their offset with damping, look-at cameras face their target.
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

using Engine::CameraBrain;
using Engine::VirtualCamera;

constexpr float kStep = 0.125f;

struct World {
    Engine::Runtime rt;
    CameraBrain* brain = nullptr;
    World() {
        brain = Engine::GameObject::Create("Main Camera")->AddComponent<CameraBrain>();
        brain->SetDefaultBlend(2);
    }
    VirtualCamera* MakeCamera(const char* name, int priority, glm::vec3 at, float fov = 40) {
        auto* go = Engine::GameObject::Create(name);
        go->transform().SetPosition(at);
        auto* cam = go->AddComponent<VirtualCamera>();
        cam->SetPriority(priority);
        cam->SetFieldOfView(fov);
        return cam;
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-6f; t += kStep) rt.Step(kStep);
    }
};

TEST(CameraRig, BlendsToTheHigherPriorityCameraInTheBlendTime) {
    World w;
    VirtualCamera* gameplay = w.MakeCamera("Gameplay", 10, {0, 10, -10}, 40);
    VirtualCamera* focus = w.MakeCamera("Focus", 5, {20, 10, -10}, 60);
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> changes;
    w.brain->AddActivatedListener([&](VirtualCamera* in, VirtualCamera* out) { changes.emplace_back(in, out); });
    w.Run(0.5f);
    EXPECT_EQ(w.brain->activeVirtualCamera(), gameplay);
    EXPECT_FLOAT_EQ(w.brain->outputPose().position.x, 0);  // the first camera is cut to

    focus->SetPriority(100);
    w.Run(1.0f);
    EXPECT_EQ(w.brain->activeVirtualCamera(), focus);
    EXPECT_TRUE(w.brain->IsBlending());
    EXPECT_NEAR(w.brain->outputPose().position.x, 10, 1e-3f);  // ease in-out is halfway at half time
    EXPECT_NEAR(w.brain->fieldOfView(), 50, 1e-3f);
    w.Run(1.0f);
    EXPECT_FALSE(w.brain->IsBlending());
    EXPECT_FLOAT_EQ(w.brain->outputPose().position.x, 20);
    EXPECT_EQ(w.brain->transform().position(), glm::vec3(20, 10, -10));

    focus->SetPriority(5);  // back to rest: the gameplay camera wins again
    w.Run(0.125f);
    EXPECT_GT(w.brain->outputPose().position.x, 19);
    w.Run(2.0f);
    EXPECT_FLOAT_EQ(w.brain->outputPose().position.x, 0);

    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], std::make_pair(gameplay, static_cast<VirtualCamera*>(nullptr)));
    EXPECT_EQ(changes[1], std::make_pair(focus, gameplay));
    EXPECT_EQ(changes[2], std::make_pair(gameplay, focus));
}

TEST(CameraRig, TiesGoToTheLastEnabledAndDisablingFallsBack) {
    World w;
    VirtualCamera* a = w.MakeCamera("A", 10, {1, 0, 0});
    VirtualCamera* b = w.MakeCamera("B", 10, {2, 0, 0});
    w.Run(0.125f);
    EXPECT_EQ(w.brain->activeVirtualCamera(), b);
    b->SetEnabled(false);
    w.Run(0.125f);
    EXPECT_EQ(w.brain->activeVirtualCamera(), a);
    EXPECT_TRUE(a->IsLive());
    Engine::Destroy(&a->gameObject());
    w.Run(0.25f);
    EXPECT_EQ(w.brain->activeVirtualCamera(), nullptr);
    EXPECT_TRUE(w.brain->IsAlive());  // the view stays where it was
}

TEST(CameraRig, FollowKeepsTheOffsetWithDampingAndLookAtFacesTheTarget) {
    World w;
    auto* player = Engine::GameObject::Create("Player");
    VirtualCamera* cam = w.MakeCamera("Gameplay", 10, {0, 0, 0});
    cam->SetFollow(&player->transform());
    cam->SetLookAt(&player->transform());
    cam->SetFollowOffset({0, 10, -10});
    cam->SetDamping({1, 1, 1});
    w.Run(0.125f);
    EXPECT_EQ(cam->state().position, glm::vec3(0, 10, -10));  // placed at once when it starts
    player->transform().SetPosition({10, 0, 0});
    w.Run(0.5f);
    const float x = cam->state().position.x;
    EXPECT_GT(x, 5);  // 90 % of the gap after half the damping time
    EXPECT_LT(x, 10);
    w.Run(0.5f);
    EXPECT_NEAR(cam->state().position.x, 10, 0.1f + 1e-3f);  // 99 % after the damping time
    const glm::vec3 toPlayer = glm::normalize(player->transform().position() - cam->state().position);
    EXPECT_GT(glm::dot(cam->transform().forward(), toPlayer), 0.9999f);
    cam->SetLookAtOffset({0, 1.5f, 0});  // aim at the head
    w.Run(0.125f);
    const glm::vec3 toHead =
        glm::normalize(player->transform().position() + glm::vec3(0, 1.5f, 0) - cam->state().position);
    EXPECT_GT(glm::dot(cam->transform().forward(), toHead), 0.9999f);
}

// A rig at rest leaves the cameras' Transforms alone: every write counts as a move for the screen
// mapping and the labels on world canvases, so they would be worked out again every frame.
TEST(CameraRig, ARigAtRestLeavesTheCameraWhereItIs) {
    World w;
    auto* player = Engine::GameObject::Create("Player");
    VirtualCamera* cam = w.MakeCamera("Gameplay", 10, {0, 0, 0});
    cam->SetFollow(&player->transform());
    cam->SetFollowOffset({0, 10, -10});
    cam->SetDamping({0.5f, 0.5f, 0.5f});
    player->transform().SetPosition({4, 0, 0});
    w.Run(8);  // long enough for the damping to settle to the last bit
    const unsigned long long camera = w.brain->transform().version();
    const unsigned long long follower = cam->transform().version();
    w.Run(1);
    EXPECT_EQ(w.brain->transform().version(), camera);
    EXPECT_EQ(cam->transform().version(), follower);
    EXPECT_EQ(w.brain->transform().position(), glm::vec3(4, 10, -10));

    player->transform().SetPosition({6, 0, 0});
    w.Run(kStep);
    EXPECT_NE(w.brain->transform().version(), camera);
    EXPECT_GT(w.brain->transform().position().x, 4);
}

}  // namespace
