// With resting pairs off, colliders that stand where they were put (a zone on the ground, two zones
// side by side) do not hear each other; everything that moves, or can move unseen, still meets them
// with the same enters, stays and exits as before.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "physics_test_support.h"

namespace {

using namespace PhysicsTesting;
using Engine::BoxCollider;
using Engine::CapsuleCollider;
using Engine::GameObject;

using Lines = std::vector<std::string>;

struct StillWorld : World {
    StillWorld() { Engine::PhysicsWorld::Get().SetPairRestingColliders(false); }
};

TEST(RestingPairs, PiecesThatStayPutDoNotHearEachOtherAndAMoverHearsThemAll) {
    StillWorld w;
    w.Box<BoxCollider>("Zone", {0, 0, 0}, {2, 2, 2}, true);
    w.Box<BoxCollider>("Ground", {0, -1, 0}, {10, 1, 10}, false);
    w.Box<BoxCollider>("Other", {1.5f, 0, 0}, {2, 2, 2}, true);
    GameObject* walker = w.Object("Walker", {6, 0, 0});
    walker->AddComponent<CapsuleCollider>();
    w.Steps(3);
    EXPECT_EQ(w.log.Lines("Zone"), Lines{});
    EXPECT_EQ(w.log.Lines("Ground"), Lines{});
    EXPECT_EQ(w.log.Lines("Other"), Lines{});
    EXPECT_EQ(Engine::PhysicsWorld::Get().touchingPairCount(), 0u);

    // Into the zone, over the ground (the ground is solid: a walker's capsule only reports on it with
    // a dynamic body), and out again: the zone hears it as it always did.
    walker->transform().SetPosition({-0.5f, 0, 0});
    w.Steps(2);
    walker->transform().SetPosition({-6, 0, 0});
    w.Steps(2);
    EXPECT_EQ(w.log.Lines("Zone"), (Lines{"TriggerEnter:Walker", "TriggerStay:Walker", "TriggerExit:Walker"}));
    EXPECT_EQ(w.log.Lines("Walker"), (Lines{"TriggerEnter:Zone", "TriggerStay:Zone", "TriggerExit:Zone"}));
    EXPECT_EQ(w.log.Lines("Other"), Lines{});
}

TEST(RestingPairs, APieceThatMovesMeetsTheRestingOnesItTouchesWithAnEnter) {
    StillWorld w;
    w.Box<BoxCollider>("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* crate = w.Box<BoxCollider>("Crate", {0.5f, 0, 0}, {1, 1, 1}, false);
    w.Steps(2);
    ASSERT_EQ(w.log.Lines("Zone"), Lines{});
    // A nudge that keeps it inside: from now on it is a mover, and the contact begins.
    crate->transform().SetPosition({0.25f, 0, 0});
    w.Steps(3);
    EXPECT_EQ(w.log.Lines("Zone"), (Lines{"TriggerEnter:Crate", "TriggerStay:Crate", "TriggerStay:Crate"}));
    EXPECT_EQ(w.log.Lines("Crate"), (Lines{"TriggerEnter:Zone", "TriggerStay:Zone", "TriggerStay:Zone"}));
    // Standing still again changes nothing: a mover stays one while it is in the world.
    const size_t heard = w.log.Lines("Zone").size();
    w.Steps(2);
    EXPECT_EQ(w.log.Lines("Zone").size(), heard + 2);
    crate->gameObject().SetActive(false);
    EXPECT_EQ(w.log.Lines("Zone").back(), "TriggerExit:Crate");
}

// Standing still is not resting for what may move without its transform being set by code: a
// character controller, a collider on a body (kinematic or not), one under a body's object.
enum class Carrier { Controller, KinematicBody, BodyOnParent };

class NeverResting : public ::testing::TestWithParam<Carrier> {};

TEST_P(NeverResting, StandingStillInAZoneItIsHeardFromTheStart) {
    StillWorld w;
    w.Box<BoxCollider>("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* standing = w.Object("Standing", {0, 0, 0});
    switch (GetParam()) {
        case Carrier::Controller: standing->AddComponent<Engine::CharacterController>(); break;
        case Carrier::KinematicBody:
            standing->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
            standing->AddComponent<CapsuleCollider>();
            break;
        case Carrier::BodyOnParent: {
            GameObject* car = w.Object("Car", {0, 0, 0}, false);
            car->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
            standing->transform().SetParent(&car->transform());
            standing->AddComponent<CapsuleCollider>();
            break;
        }
    }
    w.Steps(2);
    EXPECT_EQ(w.log.Lines("Zone"), (Lines{"TriggerEnter:Standing", "TriggerStay:Standing"}));
}

INSTANTIATE_TEST_SUITE_P(Carriers, NeverResting,
                         ::testing::Values(Carrier::Controller, Carrier::KinematicBody, Carrier::BodyOnParent));

TEST(RestingPairs, SwitchingItOffEndsRestingContactsAndOnBeginsThemAgain) {
    World w;  // on, as every world starts
    ASSERT_TRUE(Engine::PhysicsWorld::Get().pairRestingColliders());
    w.Box<BoxCollider>("Zone", {0, 0, 0}, {2, 2, 2}, true);
    w.Box<BoxCollider>("Pad", {0.5f, 0, 0}, {1, 1, 1}, true);
    GameObject* walker = w.Object("Walker", {0, 0, 0});
    walker->AddComponent<CapsuleCollider>();
    walker->transform().SetPosition({-0.8f, 0, 0});  // a mover from its first step, clear of the pad
    w.Steps(2);
    EXPECT_EQ(w.log.Lines("Zone"),
              (Lines{"TriggerEnter:Pad", "TriggerEnter:Walker", "TriggerStay:Pad", "TriggerStay:Walker"}));

    w.log.entries.clear();
    Engine::PhysicsWorld::Get().SetPairRestingColliders(false);
    w.Steps(2);
    EXPECT_EQ(w.log.Lines("Zone"), (Lines{"TriggerExit:Pad", "TriggerStay:Walker", "TriggerStay:Walker"}));
    EXPECT_EQ(w.log.Lines("Pad"), Lines{"TriggerExit:Zone"});

    w.log.entries.clear();
    Engine::PhysicsWorld::Get().SetPairRestingColliders(true);
    w.Steps(1);
    EXPECT_EQ(w.log.Lines("Zone"), (Lines{"TriggerEnter:Pad", "TriggerStay:Walker"}));
}

}  // namespace
