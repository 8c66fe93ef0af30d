// A contact pair is made only where some behaviour on either side can hear it: a walker's trigger
// over ground that nobody listens on costs no narrowphase test, and a listener that arrives later
// still hears the contact from its start.
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/physics/physics_world.h"
#include "physics_test_support.h"

namespace {

using namespace PhysicsTesting;
using Engine::BoxCollider;
using Engine::CapsuleCollider;
using Engine::ContactHooks;
using Engine::ContactHooksOverriddenBy;
using Engine::GameObject;

class Silent : public Engine::Behaviour {
public:
    void Update() override {}
};
class HearsExitOnly : public Engine::Behaviour {
public:
    void OnTriggerExit(Engine::Collider&) override {}
};
class HearsCollisionStay : public Engine::Behaviour {
public:
    void OnCollisionStay(const Engine::Collision&) override {}
};
class InheritsExit : public HearsExitOnly {};
class HidesItsHook : public Engine::Behaviour {
    void OnTriggerEnter(Engine::Collider&) override {}
};

static_assert(ContactHooksOverriddenBy<Silent>() == Engine::kNoContactHooks);
static_assert(ContactHooksOverriddenBy<BoxCollider>() == Engine::kNoContactHooks);
static_assert(ContactHooksOverriddenBy<HearsExitOnly>() == Engine::kTriggerHooks);
static_assert(ContactHooksOverriddenBy<HearsCollisionStay>() == Engine::kCollisionHooks);
static_assert(ContactHooksOverriddenBy<InheritsExit>() == Engine::kTriggerHooks);
static_assert(ContactHooksOverriddenBy<Listener>() == Engine::kAllContactHooks);
// A hook it cannot name is taken to be overridden.
static_assert(ContactHooksOverriddenBy<HidesItsHook>() == Engine::kTriggerHooks);

// A listener the registry can make by name: it writes into the log the test points it at.
ContactLog* g_log = nullptr;
class RegisteredListener : public Listener {
public:
    RegisteredListener() { log = g_log; }
};

struct HearingWorld : World {
    HearingWorld() {
        g_log = &log;
        rt.registry().Add<Silent>("Silent");
        rt.registry().Add<RegisteredListener>("RegisteredListener");
        rt.registry().Add<Mover>("Mover");
    }
    ~HearingWorld() { g_log = nullptr; }
    GameObject* Quiet(const std::string& name, glm::vec3 pos) {
        GameObject* go = Object(name, pos, false);
        go->AddComponent("Silent");
        return go;
    }
};

TEST(ContactHearing, TypesTheRegistryNeverSawHearEverything) {
    HearingWorld w;
    auto* unregistered = GameObject::Create("U")->AddComponent<Silent>();
    EXPECT_EQ(Engine::ComponentRegistry().ContactHooksOf(*unregistered), Engine::kAllContactHooks);
    EXPECT_EQ(w.rt.registry().ContactHooksOf(*GameObject::Create("S")->AddComponent("Silent")), Engine::kNoContactHooks);
}

TEST(ContactHearing, ATriggerNobodyHearsMakesNoPairUntilAListenerArrives) {
    HearingWorld w;
    GameObject* ground = w.Quiet("Ground", {0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    GameObject* walker = w.Quiet("Walker", {0, 0.9f, 0});
    auto* capsule = walker->AddComponent<CapsuleCollider>();
    capsule->SetIsTrigger(true);
    static_cast<Mover*>(walker->AddComponent("Mover"))->perStep = {0.01f, 0, 0};
    w.Steps(5);
    EXPECT_EQ(Engine::PhysicsWorld::Get().touchingPairCount(), 0u);

    // A listener made by name while the walker stands on the ground hears the contact go on, as it
    // would had the pair been there all along; and it ends when the walker leaves.
    walker->AddComponent("RegisteredListener");
    w.Steps(3);
    EXPECT_EQ(Engine::PhysicsWorld::Get().touchingPairCount(), 1u);
    const std::vector<std::string> stays{"TriggerStay:Ground", "TriggerStay:Ground", "TriggerStay:Ground"};
    EXPECT_EQ(w.log.Lines("Walker"), stays);
    w.log.entries.clear();
    walker->transform().SetPosition({0, 5, 0});
    w.Steps(2);
    EXPECT_EQ(w.log.Lines("Walker"), std::vector<std::string>{"TriggerExit:Ground"});

    // Walking onto ground that is new since the last step is a new contact: it begins.
    GameObject* patch = w.Quiet("Patch", {0, 4.5f, 0});
    patch->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
    w.Steps(1);
    EXPECT_EQ(w.log.Lines("Walker"), (std::vector<std::string>{"TriggerExit:Ground", "TriggerEnter:Patch"}));
}

TEST(ContactHearing, AListenerOnTheOtherSideIsEnoughAndItsBodyObjectCounts) {
    struct Case {
        const char* what;
        bool listenerOnGround;
        bool listenerOnBodyParent;
    };
    for (const Case& c : {Case{"on the ground", true, false}, Case{"on the walker's body object", false, true}}) {
        SCOPED_TRACE(c.what);
        HearingWorld w;
        GameObject* ground = w.Quiet("Ground", {0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        if (c.listenerOnGround) ground->AddComponent("RegisteredListener");
        GameObject* rig = w.Quiet("Rig", {0, 0.9f, 0});
        auto* rb = rig->AddComponent<Engine::Rigidbody>();
        rb->SetIsKinematic(true);
        if (c.listenerOnBodyParent) rig->AddComponent("RegisteredListener");
        GameObject* walker = w.Quiet("Walker", {0, 0, 0});
        walker->transform().SetParent(&rig->transform(), false);
        walker->AddComponent<CapsuleCollider>()->SetIsTrigger(true);
        w.Steps(2);
        EXPECT_EQ(Engine::PhysicsWorld::Get().touchingPairCount(), 1u);
        EXPECT_EQ(w.log.Count(c.listenerOnGround ? "Ground" : "Rig", "TriggerEnter"), 1);
    }
}

}  // namespace
