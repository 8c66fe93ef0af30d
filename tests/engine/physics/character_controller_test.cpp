// The player's capsule: walls stop it and it slides along them, low steps are climbed and high
// ones are not, it lands on ground and says so.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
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

// An idle controller standing on the ground does not sweep again while nothing near it changes;
// whatever does change under or around it is felt at its next move, as a sweeping one would.
enum class Change { GroundDisabled, GroundLowered, GroundBecomesTrigger, LayerIgnoresGround, WallMovedOntoIt,
                    BoxEnabledInsideIt, Teleported, OtherControllerWalksIn };

struct ChangeCase {
    Change change;
    float expectY;  // where its feet are after the change and a second of idle moves (-1: below 0)
    float expectX;
};

class StandingIdle : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(StandingIdle, FeelsWhatChangesNearIt) {
    const ChangeCase tc = GetParam();
    Yard y;
    auto* farAway = y.Box<BoxCollider>("FarCrate", {15, 0.5f, 15}, {1, 1, 1}, false, false);
    y.Walk({0, 0, 0}, 20);
    ASSERT_TRUE(y.cc->isGrounded());
    farAway->transform().SetPosition({15, 0.5f, 12});  // a far move leaves it standing as it was
    y.Walk({0, 0, 0}, 5);
    ASSERT_TRUE(y.cc->isGrounded());
    ASSERT_EQ(y.pos(), glm::vec3(0.0f, y.pos().y, 0.0f));

    auto* ground = Engine::GameObject::Find("Ground");
    switch (tc.change) {
        case Change::GroundDisabled: ground->GetComponent<BoxCollider>()->SetEnabled(false); break;
        case Change::GroundLowered: ground->transform().SetPosition({0, -1.5f, 0}); break;
        case Change::GroundBecomesTrigger: ground->GetComponent<BoxCollider>()->SetIsTrigger(true); break;
        case Change::LayerIgnoresGround:
            ground->SetLayer(9);
            y.cc->gameObject().SetLayer(8);
            Engine::PhysicsWorld::Get().IgnoreLayerCollision(8, 9, true);
            break;
        case Change::WallMovedOntoIt: Engine::GameObject::Find("Wall")->transform().SetPosition({0.7f, 1.5f, 0}); break;
        case Change::BoxEnabledInsideIt: {
            auto* box = y.Box<BoxCollider>("Crate", {0.6f, 1, 0}, {0.6f, 2, 2}, false, false);
            box->transform().SetPosition({0.6f, 1, 0});
            break;
        }
        case Change::Teleported: y.cc->transform().SetPosition({3.5f, 0.5f, 0}); break;  // onto the wall's far side
        case Change::OtherControllerWalksIn: {
            auto* other = y.Object("Walker", {-3, 0, 0}, false)->AddComponent<CharacterController>();
            other->SetCenter({0, 1, 0});
            for (int i = 0; i < 30; ++i) other->Move({0.1f, -0.01f, 0});
            // It stops against the standing one; the standing one is not pushed.
            EXPECT_LE(other->transform().position().x, -1.0f + 1e-3f);
            break;
        }
    }
    y.Walk({0, 0, 0}, 60);
    if (tc.expectY < 0) {
        EXPECT_LT(y.pos().y, -0.2f) << "it falls";
    } else {
        EXPECT_NEAR(y.pos().y, tc.expectY, 0.05f);
    }
    EXPECT_NEAR(y.pos().x, tc.expectX, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Changes, StandingIdle,
                         ::testing::Values(ChangeCase{Change::GroundDisabled, -1, 0},
                                           ChangeCase{Change::GroundLowered, -1, 0},
                                           ChangeCase{Change::GroundBecomesTrigger, -1, 0},
                                           ChangeCase{Change::LayerIgnoresGround, -1, 0},
                                           ChangeCase{Change::WallMovedOntoIt, 0, -0.3f},
                                           ChangeCase{Change::BoxEnabledInsideIt, 0, -0.2f},
                                           ChangeCase{Change::Teleported, 0, 3.5f},
                                           ChangeCase{Change::OtherControllerWalksIn, 0, 0}));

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
