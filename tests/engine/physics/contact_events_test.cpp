// Trigger and collision callbacks as zones and pickups rely on them: exactly one enter, a stay per
// step while inside, one exit; both sides hear; ending a contact by disabling, deactivating or
// destroying either side sends the exits.
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace {

using namespace PhysicsTesting;
using Engine::BoxCollider;
using Engine::CapsuleCollider;
using Engine::CharacterController;
using Engine::GameObject;
using Engine::Rigidbody;

enum class Walker { PlainCapsule, KinematicBody, Controller };

class CapsuleThroughTrigger : public ::testing::TestWithParam<Walker> {};

// A 2 m trigger box at the origin; a capsule of radius 0.5 starts at x = -3.05 and moves 0.1 m per
// step along +x. It overlaps while -1.5 < x < 1.5: from step 16 (x = -1.45) to step 45 (x = 1.45).
TEST_P(CapsuleThroughTrigger, GivesExactlyEnterStaysExit) {
    World w;
    w.Box<BoxCollider>("Zone", {0, 1, 0}, {2, 2, 2}, true);
    GameObject* walker = w.Object("Walker", {-3.05f, 1, 0});
    auto* mover = walker->AddComponent<Mover>();
    switch (GetParam()) {
        case Walker::PlainCapsule:
            walker->AddComponent<CapsuleCollider>();
            mover->perStep = {0.1f, 0, 0};
            break;
        case Walker::KinematicBody: {
            walker->AddComponent<CapsuleCollider>();
            auto* rb = walker->AddComponent<Rigidbody>();
            rb->SetIsKinematic(true);
            mover->move = [rb](Mover&) { rb->MovePosition(rb->position() + glm::vec3(0.1f, 0, 0)); };
            break;
        }
        case Walker::Controller: {
            auto* cc = walker->AddComponent<CharacterController>();
            mover->move = [cc](Mover&) { cc->Move({0.1f, 0, 0}); };
            break;
        }
    }
    w.Steps(60);

    std::vector<std::string> expected{"TriggerEnter:Walker"};
    for (int i = 0; i < 29; ++i) expected.push_back("TriggerStay:Walker");
    expected.push_back("TriggerExit:Walker");
    EXPECT_EQ(w.log.Lines("Zone"), expected);
    ASSERT_NE(w.log.First("Zone", "TriggerEnter"), nullptr);
    EXPECT_EQ(w.log.First("Zone", "TriggerEnter")->step, 16);
    EXPECT_EQ(w.log.First("Zone", "TriggerExit")->step, 46);
    // The walker hears the same story about the zone.
    EXPECT_EQ(w.log.Count("Walker", "TriggerEnter"), 1);
    EXPECT_EQ(w.log.Count("Walker", "TriggerStay"), 29);
    EXPECT_EQ(w.log.Count("Walker", "TriggerExit"), 1);
    EXPECT_EQ(w.log.Lines("Walker").front(), "TriggerEnter:Zone");
}

INSTANTIATE_TEST_SUITE_P(Walkers, CapsuleThroughTrigger,
                         ::testing::Values(Walker::PlainCapsule, Walker::KinematicBody, Walker::Controller));

// The same walk through a zone turned on its axis, by a capsule and by a ball: a shape deep inside
// is known to overlap without the penetration search, and the enter and exit still come on the
// steps where the shapes begin and stop touching.
TEST(ContactEvents, ATurnedZoneGivesTheSameStepsToACapsuleAndABall) {
    for (const bool ball : {false, true}) {
        SCOPED_TRACE(ball ? "ball" : "capsule");
        World w;
        auto* zone = w.Box<BoxCollider>("Zone", {0, 1, 0}, {2, 2, 2}, true);
        zone->transform().SetLocalEulerAngles({0, 30, 0});
        const glm::vec3 along = zone->transform().rotation() * glm::vec3(1, 0, 0);
        GameObject* walker = w.Object("Walker", glm::vec3(0, 1, 0) - along * 3.05f);
        if (ball) walker->AddComponent<Engine::SphereCollider>()->SetRadius(0.5f);
        else walker->AddComponent<CapsuleCollider>();
        walker->AddComponent<Mover>()->perStep = along * 0.1f;
        w.Steps(60);
        EXPECT_EQ(w.log.Count("Zone", "TriggerEnter"), 1);
        EXPECT_EQ(w.log.Count("Zone", "TriggerStay"), 29);
        EXPECT_EQ(w.log.Count("Zone", "TriggerExit"), 1);
        ASSERT_NE(w.log.First("Zone", "TriggerEnter"), nullptr);
        EXPECT_EQ(w.log.First("Zone", "TriggerEnter")->step, 16);
        ASSERT_NE(w.log.First("Zone", "TriggerExit"), nullptr);
        EXPECT_EQ(w.log.First("Zone", "TriggerExit")->step, 46);
    }
}

TEST(ContactEvents, SameStepEventsComeInCreationOrderOfThePairs) {
    World w;
    w.Box<BoxCollider>("A", {0, 0, 0}, {2, 2, 2}, true);
    w.Box<BoxCollider>("B", {3, 0, 0}, {2, 2, 2}, true);
    w.Box<BoxCollider>("C", {10, 0, 0}, {4, 1, 1}, false);
    w.Steps(1);
    auto* c = GameObject::Find("C");
    c->transform().SetPosition({1.5f, 0, 0});  // across both
    w.log.entries.clear();
    w.Steps(1);
    std::vector<std::string> order;
    for (const auto& e : w.log.entries) order.push_back(e.who + ">" + e.other);
    // Pairs (A,C) then (B,C); within a pair the lower side first.
    EXPECT_EQ(order, (std::vector<std::string>{"A>C", "C>A", "B>C", "C>B"}));
}

enum class Ending { DisableCollider, DeactivateObject, DestroyObject, DisableZoneCollider, DeactivateZone };

struct EndingCase {
    Ending ending;
    bool zoneHearsExit;
    bool walkerHearsExit;
};

class ContactEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(ContactEnding, SendsTheExitsAtOnce) {
    const EndingCase tc = GetParam();
    World w;
    auto* zone = w.Box<BoxCollider>("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* walkerCollider = w.Object("Walker", {0, 0, 0})->AddComponent<CapsuleCollider>();
    w.Steps(3);
    ASSERT_EQ(w.log.Count("Zone", "TriggerEnter"), 1);
    ASSERT_EQ(w.log.Count("Zone", "TriggerStay"), 2);

    GameObject& walker = walkerCollider->gameObject();
    switch (tc.ending) {
        case Ending::DisableCollider: walkerCollider->SetEnabled(false); break;
        case Ending::DeactivateObject: walker.SetActive(false); break;
        case Ending::DestroyObject: w.rt.Destroy(&walker); w.Steps(1); break;
        case Ending::DisableZoneCollider: zone->SetEnabled(false); break;
        case Ending::DeactivateZone: zone->gameObject().SetActive(false); break;
    }
    EXPECT_EQ(w.log.Count("Zone", "TriggerExit"), tc.zoneHearsExit ? 1 : 0);
    EXPECT_EQ(w.log.Count("Walker", "TriggerExit"), tc.walkerHearsExit ? 1 : 0);
    const int stays = w.log.Count("Zone", "TriggerStay");
    w.Steps(5);
    EXPECT_EQ(w.log.Count("Zone", "TriggerStay"), stays) << "no stays after the contact ended";
    EXPECT_EQ(w.log.Count("Zone", "TriggerExit"), tc.zoneHearsExit ? 1 : 0) << "one exit only";
}

// A side whose object is going away does not hear about it; a side that only lost its collider
// (its object stays active) does.
INSTANTIATE_TEST_SUITE_P(Endings, ContactEnding,
                         ::testing::Values(EndingCase{Ending::DisableCollider, true, true},
                                           EndingCase{Ending::DeactivateObject, true, false},
                                           EndingCase{Ending::DestroyObject, true, false},
                                           EndingCase{Ending::DisableZoneCollider, true, true},
                                           EndingCase{Ending::DeactivateZone, false, true}));

TEST(ContactEvents, ReEnabledColliderEntersAgain) {
    World w;
    w.Box<BoxCollider>("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* c = w.Object("Walker", {0, 0, 0})->AddComponent<CapsuleCollider>();
    w.Steps(2);
    c->SetEnabled(false);
    w.Steps(2);
    c->SetEnabled(true);
    w.Steps(1);
    EXPECT_EQ(w.log.Lines("Zone"),
              (std::vector<std::string>{"TriggerEnter:Walker", "TriggerStay:Walker", "TriggerExit:Walker",
                                        "TriggerEnter:Walker"}));
}

TEST(ContactEvents, DestroyingTheOtherSideInsideEnterIsSafe) {
    World w;
    w.Box<BoxCollider>("Zone", {0, 0, 0}, {2, 2, 2}, true);
    w.Object("Coin", {0, 0, 0})->AddComponent<CapsuleCollider>();
    // A pickup: the zone deactivates the coin as soon as it enters.
    struct Picker : Engine::Behaviour {
        int enters = 0, exits = 0;
        void OnTriggerEnter(Engine::Collider& c) override {
            ++enters;
            c.gameObject().SetActive(false);
        }
        void OnTriggerExit(Engine::Collider&) override { ++exits; }
    };
    auto* picker = GameObject::Find("Zone")->AddComponent<Picker>();
    w.Steps(3);
    EXPECT_EQ(picker->enters, 1);
    EXPECT_EQ(picker->exits, 1);
    EXPECT_EQ(w.log.Count("Coin", "TriggerEnter"), 0) << "the coin went away before its turn";
}

TEST(ContactEvents, ChildColliderOfABodyReportsToTheBodyObjectToo) {
    World w;
    w.Box<BoxCollider>("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* car = w.Object("Car", {0, 0, 0});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    auto* sensor = GameObject::Create("Sensor", &car->transform());
    sensor->AddComponent<Listener>()->log = &w.log;
    sensor->AddComponent<BoxCollider>();
    w.Steps(1);
    EXPECT_EQ(w.log.Count("Car", "TriggerEnter"), 1);
    EXPECT_EQ(w.log.Count("Sensor", "TriggerEnter"), 1);
    EXPECT_EQ(w.log.Lines("Zone"), (std::vector<std::string>{"TriggerEnter:Sensor"}));
}

// Receivers are resolved once per collider, and again whenever what they come from changes: the
// components of the collider's object or of its body's object, or the body it hangs under.
TEST(ContactEvents, ReceiversFollowAddedRemovedComponentsAndANewParent) {
    World w;
    w.Box<BoxCollider>("Zone", {0, 0, 0}, {2, 2, 2}, true, false);
    GameObject* crate = w.Object("Crate", {0, 0, 0}, false);
    crate->AddComponent<CapsuleCollider>();
    w.Steps(2);
    auto* zone = GameObject::Find("Zone");
    auto* late = zone->AddComponent<Listener>();
    late->log = &w.log;
    w.Steps(1);
    EXPECT_EQ(w.log.Lines("Zone"), std::vector<std::string>{"TriggerStay:Crate"}) << "a listener added inside hears";

    w.log.entries.clear();
    Engine::Destroy(late);
    w.Steps(1);  // gone at the end of this frame; a destroyed listener hears nothing meanwhile
    w.Steps(1);
    EXPECT_EQ(w.log.Lines("Zone"), std::vector<std::string>{});

    // Put under a carrier with a body: the carrier's object hears from then on; taken off, no more.
    GameObject* carrier = w.Object("Carrier", {0, 0, 0});
    carrier->AddComponent<Rigidbody>()->SetIsKinematic(true);
    w.Steps(1);
    w.log.entries.clear();
    crate->transform().SetParent(&carrier->transform());
    w.Steps(1);
    EXPECT_EQ(w.log.Count("Carrier", "TriggerStay"), 1);
    crate->transform().SetParent(nullptr);
    w.log.entries.clear();
    w.Steps(2);
    EXPECT_EQ(w.log.Count("Carrier", "TriggerStay"), 0);
}

TEST(ContactEvents, LayerMatrixKeepsIgnoredLayersApart) {
    World w;
    Engine::PhysicsWorld::Get().IgnoreLayerCollision(8, 9, true);
    auto* zone = w.Box<BoxCollider>("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->gameObject().SetLayer(8);
    auto* a = w.Object("OnNine", {0, 0, 0})->AddComponent<CapsuleCollider>();
    a->gameObject().SetLayer(9);
    auto* b = w.Object("OnTen", {0, 0, 0})->AddComponent<CapsuleCollider>();
    b->gameObject().SetLayer(10);
    w.Steps(2);
    EXPECT_EQ(w.log.Count("Zone", "TriggerEnter"), 1);
    EXPECT_EQ(w.log.Lines("OnNine"), std::vector<std::string>{});
    // Moving it to a layer that touches makes the pair.
    a->gameObject().SetLayer(10);
    w.Steps(1);
    EXPECT_EQ(w.log.Lines("OnNine"), (std::vector<std::string>{"TriggerEnter:Zone"}));
}

TEST(ContactEvents, FallingBodyHitsGroundOnceAndRests) {
    World w;
    w.Box<BoxCollider>("Ground", {0, -0.5f, 0}, {20, 1, 20}, false);
    GameObject* ball = w.Object("Ball", {0, 3, 0});
    ball->AddComponent<Engine::SphereCollider>();
    ball->AddComponent<Rigidbody>();
    w.Steps(200);
    EXPECT_EQ(w.log.Count("Ball", "CollisionEnter"), 1);
    EXPECT_EQ(w.log.Count("Ground", "CollisionEnter"), 1);
    EXPECT_EQ(w.log.Count("Ball", "CollisionExit"), 0);
    EXPECT_GT(w.log.Count("Ball", "CollisionStay"), 100);
    const auto* hit = w.log.First("Ball", "CollisionEnter");
    ASSERT_FALSE(hit->collision.contacts.empty());
    EXPECT_NEAR(hit->collision.contacts[0].normal.y, 1.0f, 1e-3f) << "from the ground towards the ball";
    // Dropped from 2.5 m above contact: about sqrt(2 g h) = 7 m/s downwards.
    EXPECT_NEAR(hit->collision.relativeVelocity.y, -7.0f, 0.4f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

}  // namespace

namespace {

TEST(ContactEvents, DestroyImmediateInsideACallbackStopsTheRest) {
    PhysicsTesting::World w;
    w.Box<Engine::BoxCollider>("Zone", {0, 0, 0}, {2, 2, 2}, true, false);
    w.Object("Coin", {0, 0, 0}, false)->AddComponent<Engine::CapsuleCollider>();
    struct Eater : Engine::Behaviour {
        void OnTriggerEnter(Engine::Collider& c) override { Engine::DestroyImmediate(&c.gameObject()); }
    };
    auto* zone = Engine::GameObject::Find("Zone");
    zone->AddComponent<Eater>();
    zone->AddComponent<PhysicsTesting::Listener>()->log = &w.log;
    w.Steps(2);
    // The eater frees the coin while the enter is going round: the listener after it is not handed
    // the dead collider, and hears the contact end while the coin goes.
    EXPECT_EQ(w.log.Lines("Zone"), std::vector<std::string>{"TriggerExit:Coin"});
    EXPECT_EQ(Engine::GameObject::Find("Coin"), nullptr);
}

}  // namespace
