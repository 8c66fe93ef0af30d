// The player's capsule: walls stop it and it slides along them, low steps are climbed and high
// ones are not, it lands on ground and says so.
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace {

using namespace PhysicsTesting;
using Engine::BoxCollider;
using Engine::CharacterController;

// Flat ground with its top at y = 0 and a wall whose near face is at x = 2.
struct Yard : World {
    CharacterController* cc;
    Yard() {
        Box<BoxCollider>("Ground", {0, -0.5f, 0}, {40, 1, 40}, false, false);
        Box<BoxCollider>("Wall", {2.5f, 1.5f, 0}, {1, 3, 40}, false, false);
        auto* player = Object("Player", {0, 0, 0}, false);
        cc = player->AddComponent<CharacterController>();
        cc->SetCenter({0, 1, 0});
    }
    glm::vec3 pos() const { return cc->transform().position(); }
    void Walk(glm::vec3 perMove, int moves) {
        for (int i = 0; i < moves; ++i) {
            cc->Move(perMove + glm::vec3(0, -0.01f, 0));  // a little gravity keeps it on the ground
            rt.Step(1.0f / 60);
        }
    }
};

TEST(CharacterController, CannotPassAWall) {
    Yard y;
    y.Walk({0.1f, 0, 0}, 60);  // 6 m towards a wall 2 m away
    EXPECT_LE(y.pos().x, 1.5f + 1e-3f) << "capsule radius 0.5 keeps it 0.5 m off the face";
    EXPECT_GT(y.pos().x, 1.4f);
    EXPECT_NEAR(y.pos().z, 0.0f, 1e-3f);
    EXPECT_TRUE(y.cc->collisionFlags() & Engine::CollisionSides);
    EXPECT_TRUE(y.cc->isGrounded());
    EXPECT_NEAR(y.pos().y, 0.0f, 0.05f);
}

// An idle player presses down on the ground every frame: once it rests, the moves leave its
// transform as it is, so nothing downstream sees it as moved.
TEST(CharacterController, RestingOnTheGroundAnIdleMoveChangesNothing) {
    Yard y;
    y.Walk({0, 0, 0}, 30);
    ASSERT_TRUE(y.cc->isGrounded());
    const glm::vec3 rest = y.pos();
    const unsigned long long version = y.cc->transform().version();
    y.Walk({0, 0, 0}, 30);
    EXPECT_TRUE(y.cc->isGrounded());
    EXPECT_TRUE(y.cc->collisionFlags() & Engine::CollisionBelow);
    EXPECT_EQ(y.pos(), rest);
    EXPECT_EQ(y.cc->transform().version(), version);
    EXPECT_EQ(y.cc->velocity(), glm::vec3(0.0f));
    y.Walk({0.1f, 0, 0}, 1);  // and the next real step moves it
    EXPECT_GT(y.pos().x, rest.x);
}

TEST(CharacterController, SlidesAlongTheWall) {
    Yard y;
    y.cc->transform().SetPosition({1.4f, 0, 0});
    y.Walk({0.1f, 0, 0.1f}, 30);  // diagonally into the wall
    EXPECT_LE(y.pos().x, 1.5f + 1e-3f);
    // The part of the motion along the wall survives: 30 moves of 0.1 m along z.
    EXPECT_NEAR(y.pos().z, 3.0f, 0.1f);
}

struct StepCase {
    float stepHeight;
    bool climbs;
};

class Steps : public ::testing::TestWithParam<StepCase> {};

TEST_P(Steps, ClimbsOnlyUpToTheStepOffset) {
    Yard y;
    y.cc->SetStepOffset(0.3f);
    const StepCase tc = GetParam();
    y.Box<BoxCollider>("Kerb", {1, tc.stepHeight / 2, -5}, {0.5f, tc.stepHeight, 20}, false, false);
    y.Walk({0.05f, 0, 0}, 30);  // from x = 0 across the kerb at 0.75 .. 1.25
    if (tc.climbs) {
        EXPECT_GT(y.pos().x, 1.4f);
    } else {
        EXPECT_LT(y.pos().x, 0.3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, Steps, ::testing::Values(StepCase{0.2f, true}, StepCase{0.5f, false}));

TEST(CharacterController, SimpleMoveFallsAndLands) {
    Yard y;
    y.cc->transform().SetPosition({-5, 3, 0});
    y.rt.Step(1.0f / 60);
    bool grounded = false;
    int frames = 0;
    for (; frames < 120 && !grounded; ++frames) {
        grounded = y.cc->SimpleMove({1, 0, 0});
        y.rt.Step(1.0f / 60);
    }
    EXPECT_TRUE(grounded);
    // A 3 m fall under 9.81 takes about 0.78 s.
    EXPECT_NEAR(frames / 60.0f, 0.78f, 0.1f);
    EXPECT_NEAR(y.pos().y, 0.0f, 0.05f);
    EXPECT_NEAR(y.pos().x, -5 + frames / 60.0f, 0.05f) << "walked 1 m/s meanwhile";
    EXPECT_TRUE(y.cc->SimpleMove({0, 0, 0}));
}

TEST(CharacterController, SteepSlopeIsAWall) {
    Yard y;
    y.cc->SetStepOffset(0.1f);
    // A 60 degree ramp rising towards +x from x = 1.
    auto* ramp = y.Box<BoxCollider>("Ramp", {2, 0, 0}, {2, 0.2f, 10}, false, false);
    ramp->transform().SetEulerAngles({0, 0, 60});
    y.Walk({0.05f, 0, 0}, 60);
    EXPECT_LT(y.pos().y, 0.5f) << "it does not walk up a slope beyond its limit";
}

TEST(CharacterController, TriggersDoNotBlock) {
    Yard y;
    y.Box<BoxCollider>("Zone", {1, 1, 0}, {0.5f, 2, 2}, true, false);
    y.Walk({0.05f, 0, 0}, 20);
    EXPECT_NEAR(y.pos().x, 1.0f, 1e-3f);
}

}  // namespace
