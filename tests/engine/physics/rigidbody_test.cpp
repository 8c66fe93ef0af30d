// Rigid bodies: gravity and forces on dynamic ones, kinematic ones moved by code and pushing the
// dynamic ones out of their way.
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace {

using namespace PhysicsTesting;
using Engine::BoxCollider;
using Engine::ForceMode;
using Engine::Rigidbody;

// After 1 s of free fall the speed is 9.81 m/s and the drop 4.905 m. The position tolerance leaves
// room for stepping: adding gravity to the velocity before moving, 50 steps of 0.02 s fall about
// 0.1 m further than the formula.
TEST(Rigidbody, FallsUnderGravityAsExpected) {
    World w;
    auto* go = w.Object("Crate", {0, 100, 0}, false);
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    w.Steps(50);  // 1 s
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(go->transform().position().y, 100 - 0.5f * 9.81f, 0.15f);
}

TEST(Rigidbody, NoGravityKeepsVelocityAndImpulsesChangeIt) {
    World w;
    auto* go = w.Object("Puck", {0, 0, 0}, false);
    go->AddComponent<Engine::SphereCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(2);
    w.Steps(1);
    rb->AddForce({4, 0, 0}, ForceMode::Impulse);  // 4 N s on 2 kg: 2 m/s
    w.Steps(50);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(go->transform().position().x, 2.0f, 0.05f);
    // VelocityChange leaves the mass out: 3 gives 3 m/s, where an impulse of 3 on 2 kg would give
    // 1.5.
    rb->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    w.Steps(1);
    EXPECT_NEAR(rb->velocity().z, 3.0f, 1e-3f);
}

// The mover asks for 0.02 m in each 0.02 s step, so 50 steps make 1 m and the reported velocity
// must be 1 m/s, although no velocity is ever set.
TEST(Rigidbody, KinematicBodyMovesByCodeAndReportsItsVelocity) {
    World w;
    auto* go = w.Object("Lift", {0, 0, 0}, false);
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    auto* mover = go->AddComponent<Mover>();
    // The target is built from the body's current position, so the steps add up.
    mover->move = [rb](Mover&) { rb->MovePosition(rb->position() + glm::vec3(0, 0.02f, 0)); };
    w.Steps(50);
    EXPECT_NEAR(go->transform().position().y, 1.0f, 1e-3f) << "gravity does not act on it";
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-3f);
}

// With unit boxes the pusher meets the crate when its centre is at x = -1, after 50 of the 150
// steps. At the end its front face is at 1.5, which puts the crate's centre near 2; the limit of
// 1.8 leaves some slack.
TEST(Rigidbody, KinematicPusherShovesADynamicBody) {
    World w;
    w.Box<BoxCollider>("Ground", {0, -0.5f, 0}, {40, 1, 40}, false, false);
    auto* crate = w.Object("Crate", {0, 0.5f, 0}, false);
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    auto* pusher = w.Object("Pusher", {-2, 0.5f, 0}, false);
    pusher->AddComponent<BoxCollider>();
    auto* rb = pusher->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    pusher->AddComponent<Mover>()->move = [rb](Mover&) { rb->MovePosition(rb->position() + glm::vec3(0.02f, 0, 0)); };
    w.Steps(150);  // the pusher ends at x = 1
    EXPECT_GT(crate->transform().position().x, 1.8f) << "the crate is pushed ahead, not passed through";
}

// The transform is set from outside while the body already has a place of its own. The new place
// must win and not be overwritten by the body's old one. With gravity off and no velocity, the
// ball then has no reason to leave it.
TEST(Rigidbody, TeleportingATransformMovesTheBody) {
    World w;
    auto* go = w.Object("Ball", {0, 0, 0}, false);
    go->AddComponent<Engine::SphereCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    w.Steps(2);
    go->transform().SetPosition({5, 5, 5});
    w.Steps(2);
    EXPECT_NEAR(glm::length(go->transform().position() - glm::vec3(5, 5, 5)), 0.0f, 1e-3f);
}

}  // namespace

namespace {

// Staff bodies are kinematic while idle and dynamic while they work.
TEST(Rigidbody, SwitchingKinematicOffLetsGravityTakeOver) {
    PhysicsTesting::World w;
    auto* go = w.Object("Worker", {0, 10, 0}, false);
    go->AddComponent<Engine::CapsuleCollider>();
    auto* rb = go->AddComponent<Engine::Rigidbody>();
    rb->SetIsKinematic(true);
    w.Steps(25);
    // Compared exactly: an idle kinematic body must not drift at all.
    EXPECT_EQ(go->transform().position().y, 10.0f);
    rb->SetIsKinematic(false);
    w.Steps(25);  // half a second of free fall: 1.23 m
    EXPECT_NEAR(go->transform().position().y, 10 - 0.5f * 9.81f * 0.25f, 0.1f);
    // The body is falling at about 4.9 m/s here. Were that speed kept, the 10 steps below would
    // carry it about 1 m further down.
    rb->SetIsKinematic(true);
    const float held = go->transform().position().y;
    w.Steps(10);
    // Exact again, as no step ran between the switch and reading held.
    EXPECT_EQ(go->transform().position().y, held);
}

}  // namespace
