// Trigger and collision relays: the layer filter, one-shot notifiers, and real contacts from physics.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "library/utils/contact_notifiers.h"

namespace Utils = PebblewickGames::Library::Utils;

namespace {

// Checks the relays along two paths: bodies moved through a real trigger volume over simulated
// frames, and handlers called directly with a collider or collision, where no frame has to run.
// The fixture owns the runtime and the seen log. The listeners wired by MakeZone append the kind
// of contact and the object's name to that log, so a test can compare the order of events as well
// as their number.
struct Contacts : ::testing::Test {
    Engine::Runtime rt;
    std::vector<std::string> seen;

    // The mask holds one bit per layer: 1 << 3 admits layer 3 alone, ~(1 << 4) everything but
    // layer 4, and ~0 every layer.
    Utils::TriggerNotifier* MakeZone(int mask, bool once) {
        auto* zone = Engine::GameObject::Create("Zone");
        auto* box = zone->AddComponent<Engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({2, 2, 2});
        auto* n = zone->AddComponent<Utils::TriggerNotifier>();
        n->TriggerLayer = mask;
        n->TriggerOnce = once;
        n->OnEnterEvent.AddListener([this](Engine::Collider* c) { seen.push_back("enter " + c->gameObject().name()); });
        n->OnStayEvent.AddListener([this](Engine::Collider* c) { seen.push_back("stay " + c->gameObject().name()); });
        n->OnExitEvent.AddListener([this](Engine::Collider* c) { seen.push_back("exit " + c->gameObject().name()); });
        return n;
    }
    Engine::Collider* MakeBody(const std::string& name, int layer, glm::vec3 at) {
        auto* go = Engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        auto* body = go->AddComponent<Engine::Rigidbody>();
        // Kinematic and without gravity, the body stays where a test puts it and cannot fall into
        // or out of the zone.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        return go->AddComponent<Engine::SphereCollider>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(1.0f / 60);
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        // rfind limited to position 0 can match only at the start, so this is a prefix test; the
        // bool adds 0 or 1.
        for (const auto& s : seen) n += s.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(Contacts, RealTriggerContactsAreRelayedForLayersInTheMask) {
    MakeZone(1 << 3, false);
    Engine::Collider* player = MakeBody("Player", 3, {10, 0, 0});
    Engine::Collider* other = MakeBody("Other", 4, {10, 0, 0});
    // Frames pass with both bodies outside first, so the move that follows is seen as an entry.
    Frames(3);
    player->transform().SetPosition({0, 0, 0});
    other->transform().SetPosition({0, 0, 0});
    Frames(10);
    player->transform().SetPosition({10, 0, 0});
    other->transform().SetPosition({10, 0, 0});
    Frames(5);
    ASSERT_FALSE(seen.empty());
    // Stays come in between in a number that depends on the physics steps, so only the two ends
    // are fixed and the stays are merely counted as more than none.
    EXPECT_EQ(seen.front(), "enter Player");
    EXPECT_EQ(seen.back(), "exit Player");
    EXPECT_GT(Count("stay Player"), 0);
    // Other makes the same moves in the same frames, so only its layer, 4, explains its silence.
    EXPECT_EQ(Count("enter Other") + Count("stay Other") + Count("exit Other"), 0);
}

TEST_F(Contacts, AOneShotNotifierIsSpentByItsFirstRelayedEnter) {
    auto* n = MakeZone(~(1 << 4), true);
    Engine::Collider* filtered = MakeBody("Filtered", 4, {10, 0, 0});
    Engine::Collider* first = MakeBody("First", 0, {10, 0, 0});
    // A filtered collider neither relays nor arms it.
    n->OnTriggerEnter(*filtered);
    EXPECT_FALSE(n->_triggeredBefore);
    n->OnTriggerEnter(*first);
    n->OnTriggerStay(*first);
    n->OnTriggerExit(*first);
    n->OnTriggerEnter(*first);
    // The first relayed enter spends the notifier: the stay, the exit and the second enter after
    // it are all dropped.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter First"}));
    EXPECT_TRUE(n->Spent());
}

TEST_F(Contacts, OnTriggerDisarmsFromOutsideAndAnEmptyEnterStillArms) {
    auto* n = MakeZone(~0, true);
    Engine::Collider* c = MakeBody("C", 0, {10, 0, 0});
    // The message reaches the method by its name and spends the notifier before any contact, so
    // even a mask of all layers relays nothing.
    EXPECT_TRUE(n->SendMessage("OnTrigger"));
    n->OnTriggerEnter(*c);
    EXPECT_TRUE(seen.empty());

    auto* quiet = Engine::GameObject::Create("Quiet")->AddComponent<Utils::TriggerNotifier>();
    quiet->TriggerOnce = true;
    quiet->OnTriggerEnter(*c);  // nothing wired: still counts as triggered
    EXPECT_TRUE(quiet->Spent());
}

TEST_F(Contacts, CollisionsAreRelayedUnfiltered) {
    auto* n = Engine::GameObject::Create("Wall")->AddComponent<Utils::CollisionNotifier>();
    std::vector<float> speeds;
    n->OnEnterEvent.AddListener([&](const Engine::Collision& c) { speeds.push_back(c.relativeVelocity.x); });
    // The exit is stored negated, so 3 and then -3 shows which event fired and in which order.
    n->OnExitEvent.AddListener([&](const Engine::Collision& c) { speeds.push_back(-c.relativeVelocity.x); });
    Engine::Collision hit;
    hit.relativeVelocity = {3, 0, 0};
    n->OnCollisionEnter(hit);
    n->OnCollisionExit(hit);
    EXPECT_EQ(speeds, (std::vector<float>{3, -3}));
}

}  // namespace
