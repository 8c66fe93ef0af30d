// Figures drawn in their animator's pose: limbs swing about their joints, the body bobs, the
// figure leans and lies down, and a figure without a running animator is drawn at rest.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/anim_components.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/figure_pose.h"
#include "engine/graphics/render_frame.h"
#include "engine/graphics/graphics_components.h"
#include "support/temp_dir.h"

namespace {

using Engine::AnimatorPose;
using Engine::ModelPart;

// Parts are capsules because Bottom and Top below take local y = -1 and y = +1 as the two ends.
ModelPart Part(const char* name, glm::vec3 position, glm::vec3 scale) {
    ModelPart p;
    p.name = name;
    p.shape = Engine::PrimitiveShape::Capsule;
    p.position = position;
    p.scale = scale;
    return p;
}

// Where the lowest point of a part (its foot or hand) ends up in model space.
glm::vec3 Bottom(const glm::mat4& m) { return glm::vec3(m * glm::vec4(0, -1, 0, 1)); }
// The upper end is the joint. A leg centred at 0.5 with y scale 0.3 has its hip at 0.8 and its
// foot at 0.2.
glm::vec3 Top(const glm::mat4& m) { return glm::vec3(m * glm::vec4(0, 1, 0, 1)); }

TEST(FigurePose, LimbsSwingAboutTheirJointsAndTheBodyBobs) {
    const ModelPart legL = Part("leg_l", {-0.12f, 0.5f, 0}, {0.2f, 0.3f, 0.2f});
    const ModelPart legR = Part("leg_r", {0.12f, 0.5f, 0}, {0.2f, 0.3f, 0.2f});
    const ModelPart armL = Part("arm_l", {-0.38f, 1.05f, 0}, {0.15f, 0.22f, 0.15f});
    const ModelPart body = Part("body", {0, 1.1f, 0}, {0.6f, 0.3f, 0.4f});

    struct Case {
        const char* name;
        AnimatorPose pose;
        float leftFootZ, rightFootZ;  // sign of the foot's forward offset: +1, -1 or 0
        float handZ;
        float bodyLift;
    };
    // Leg and arm swing have opposite signs, so the left arm goes back while the left leg goes
    // forward. Only the left leg follows the sign of legSwing; the right leg mirrors it.
    AnimatorPose stride;
    stride.legSwing = 40;
    stride.armSwing = -30;
    stride.bodyBob = 0.05f;
    AnimatorPose carry;
    carry.carry = 1;
    const Case cases[] = {
        {"rest", AnimatorPose{}, 0, 0, 0, 0},
        {"stride: left leg forward, right leg back, left arm back, body up", stride, +1, -1, -1, 0.05f},
        {"carrying: arms held out in front", carry, 0, 0, +1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rotation leaves tiny residues, so anything under 1e-4 counts as 0. The result is exactly
        // 0, 1 or -1, which makes the EXPECT_EQ comparisons below sound.
        auto sign = [](float v) { return std::abs(v) < 1e-4f ? 0.0f : (v > 0 ? 1.0f : -1.0f); };
        EXPECT_EQ(sign(Bottom(Engine::PosePartMatrix(legL, c.pose)).z), c.leftFootZ);
        EXPECT_EQ(sign(Bottom(Engine::PosePartMatrix(legR, c.pose)).z), c.rightFootZ);
        EXPECT_EQ(sign(Bottom(Engine::PosePartMatrix(armL, c.pose)).z), c.handZ);
        // The hip stays where it is: a swinging leg turns about its top.
        EXPECT_NEAR(glm::distance(Top(Engine::PosePartMatrix(legL, c.pose)), Top(legL.LocalMatrix())), 0, 1e-4f);
        // Column 3 of the matrix is the part's centre, so subtracting the unposed matrix leaves
        // only the lift added by the pose.
        EXPECT_NEAR(Engine::PosePartMatrix(body, c.pose)[3].y - body.LocalMatrix()[3].y, c.bodyLift, 1e-5f);
    }
}

TEST(FigurePose, TheWholeFigureLeansAndLiesDown) {
    AnimatorPose lean;
    lean.lean = 10;
    // The point is 1.7 up the figure's axis. A lean of 10 degrees carries it forward by 1.7 *
    // sin(10) = about 0.30, comfortably over the 0.2 limit.
    const glm::vec3 head = glm::vec3(Engine::PoseFigureMatrix(lean) * glm::vec4(0, 1.7f, 0, 1));
    EXPECT_GT(head.z, 0.2f);  // forward, over the feet
    AnimatorPose down;
    down.down = 1;
    // Fully down is a quarter turn: the 1.7 of height becomes 1.7 along z. The absolute value
    // below leaves open whether the figure falls forwards or backwards.
    const glm::vec3 lying = glm::vec3(Engine::PoseFigureMatrix(down) * glm::vec4(0, 1.7f, 0, 1));
    EXPECT_NEAR(lying.y, 0, 1e-4f);
    EXPECT_NEAR(std::abs(lying.z), 1.7f, 1e-4f);
}

TEST(FigurePose, AFigureIsDrawnInThePoseOfItsRunningAnimator) {
    Testing::TempDir assets;
    assets.Write("prefabs/figure.json", R"({ "name": "figure", "objects": [ { "id": 1, "name": "Figure", "components": [
        { "type": "Model", "fields": { "_parts": [
            { "name": "leg_l", "shape": "capsule", "position": [-0.12, 0.5, 0], "scale": [0.2, 0.3, 0.2] },
            { "name": "leg_r", "shape": "capsule", "position": [0.12, 0.5, 0], "scale": [0.2, 0.3, 0.2] },
            { "name": "body", "shape": "capsule", "position": [0, 1.1, 0], "scale": [0.6, 0.3, 0.4] } ] } },
        { "type": "Animator", "fields": { "controller": { "defaultState": "Idle", "parameters": [], "states": [
            { "name": "Idle", "length": 2.0, "loop": true, "speed": 1.0, "pose": "idle" },
            { "name": "Run", "length": 0.6, "loop": true, "speed": 1.0, "pose": "run" } ] } } } ] } ] })");
    Engine::RuntimeOptions o;
    o.assetsDir = assets.path();
    Engine::Runtime rt(o);
    // Both sets of components are registered before the prefab is instantiated, since it names the
    // types Model and Animator.
    Engine::RegisterGraphicsComponents(rt.registry());
    Engine::RegisterEngineAnimComponents(rt.registry());
    auto* camera = Engine::GameObject::Create("Cam")->AddComponent<Engine::Camera>();
    camera->transform().SetPosition({0, 1, -6});
    Engine::GameObject* figure = rt.Instantiate("prefabs/figure.json");
    ASSERT_NE(figure, nullptr);
    auto* animator = figure->GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);

    // Reads the parts as the renderer would get them, by the translation of each opaque item. A
    // leg turns about its hip, so its centre moves as well as its foot. Samples are compared by
    // index, which relies on the parts keeping their order from frame to frame.
    auto partCentres = [&] {
        std::vector<glm::vec3> out;
        for (const auto& item : Engine::BuildRenderFrame(*camera).opaque) out.push_back(glm::vec3(item.model[3]));
        return out;
    };
    // The rest sample is taken after one step in the default Idle state, so it may already hold a
    // trace of the idle pose.
    rt.Step(1.0f / 60);
    const auto rest = partCentres();
    animator->Play("Run");
    // Nine steps of 1/60 s make 0.15 s, and the Run state is 0.6 s long.
    for (int i = 0; i < 9; ++i) rt.Step(1.0f / 60);  // a quarter of the stride: the legs far apart
    const auto running = partCentres();
    ASSERT_EQ(rest.size(), 3u);
    ASSERT_EQ(running.size(), 3u);
    float legMoved = 0;
    // The largest shift is used because the body need not move along z. A leg's centre lies 0.3
    // below its hip, so a shift of 0.1 takes a swing of roughly 20 degrees.
    for (size_t i = 0; i < 3; ++i) legMoved = std::max(legMoved, std::abs(running[i].z - rest[i].z));
    EXPECT_GT(legMoved, 0.1f);

    // No step runs between switching the animator off and building the frame, so the frame itself
    // must take account of the animator being disabled.
    animator->SetEnabled(false);  // a figure whose animator is off stands at rest
    const auto stopped = partCentres();
    // The tolerance of 0.02 allows for the difference between the idle pose sampled above and the
    // unposed parts drawn now.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(glm::distance(stopped[i], rest[i]), 0, 0.02f);
}

}  // namespace
