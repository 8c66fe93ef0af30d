/*
 * Builds a small zone in a running station world and checks how it reacts to unlocking, locking
 * and a player who stands in it, leaves or touches the screen. The world fixture assembles the
 * zone object while it is inactive, then activates it. From there the tests move the player or
 * change the touch and step time, physics trigger callbacks reach the zone through a relay, and
 * hook counters and an event log record what came out. Each test builds its own world, so counts
 * start from zero.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/core/characters/station_world.h"
#include "game/core/zones/unlocked_zone.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace {

using namespace StationTesting;

// A zone that counts its hooks.
class CountingZone : public UnlockedZone {
public:
    int started = 0, stopped = 0, unlocked = 0, locked = 0;

protected:
    void OnActivateStarted() override { ++started; }
    void OnActivateStopped() override { ++stopped; }
    void OnUnlocked() override { ++unlocked; }
    void OnLocked() override { ++locked; }
};

// The zone's player trigger volume, wired to its handlers as a scene would.
class PlayerTriggerRelay : public Engine::Behaviour {
public:
    // Must be set before the object goes active, since the handlers dereference it unchecked.
    UnlockedZone* zone = nullptr;
    void OnTriggerEnter(Engine::Collider& c) override { zone->OnPlayerTriggerEnter(c); }
    void OnTriggerStay(Engine::Collider& c) override { zone->OnPlayerTriggerStayed(c); }
    void OnTriggerExit(Engine::Collider& c) override { zone->OnPlayerTriggerExit(c); }
};

// Listens for exactly as long as it lives, so a log declared after the world misses any event
// raised during setup.
struct UnlockedZoneEventLog : Utils::EventListener<UnlockedZoneEvent> {
    std::vector<UnlockedZone*> zones;
    UnlockedZoneEventLog() { Utils::EventManager::AddListener<UnlockedZoneEvent>(this); }
    ~UnlockedZoneEventLog() override { Utils::EventManager::RemoveListener<UnlockedZoneEvent>(this); }
    void OnPWEvent(UnlockedZoneEvent e) override { zones.push_back(e.Zone.Get()); }
};

constexpr glm::vec3 kZone{0, 0, -9};
constexpr glm::vec3 kOutside{0, 0, -3};

struct ZoneWorld : StationWorld {
    CountingZone* zone;
    Engine::GameObject* content;
    Engine::Animator* animator;
    ZoneWorld() {
        auto* go = Engine::GameObject::Create("TestZone");
        // Kept inactive until every component and reference is in place, so that activation sees a
        // fully wired zone.
        go->SetActive(false);
        go->transform().SetPosition(kZone);
        content = Engine::GameObject::Create("Built", &go->transform());
        animator = go->AddComponent<Engine::Animator>();
        animator->SetController(nlohmann::ordered_json::parse(R"({ "defaultState": "Idle",
            "parameters": [ { "name": "Activated", "type": "Trigger" } ],
            "states": [ { "name": "Idle" }, { "name": "Activated", "length": 1, "loop": false } ],
            "transitions": [ { "from": "Idle", "to": "Activated", "duration": 0,
                               "conditions": [ { "parameter": "Activated", "mode": "If" } ] } ] })")
                                    .get<Engine::AnimatorControllerData>());
        zone = go->AddComponent<CountingZone>();
        // The first map gives each field an id and the second resolves ids to objects; id 2 is the
        // zone's own object, which carries the animator.
        SetFields(*zone, {{"_unlockedContainer", 1}, {"_animator", 2}}, {{1, content}, {2, go}});
        auto* trigger = go->AddComponent<Engine::BoxCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetSize({3, 2, 3});
        trigger->SetCenter({0, 1, 0});
        go->AddComponent<PlayerTriggerRelay>()->zone = zone;
        go->SetActive(true);
    }
};

TEST(UnlockedZone, ShowsItsContentOnlyWhileUnlockedAndAnnouncesUnlocks) {
    ZoneWorld w;
    UnlockedZoneEventLog log;
    EXPECT_FALSE(w.content->activeSelf());
    w.zone->Unlock(true);
    EXPECT_TRUE(w.zone->Unlocked);
    EXPECT_TRUE(w.content->activeSelf());
    // Stops the test here on an empty log, as the next line indexes it.
    ASSERT_EQ(log.zones.size(), 1u);
    EXPECT_EQ(log.zones[0], w.zone);
    EXPECT_EQ(w.zone->unlocked, 1);
    w.zone->Lock();
    EXPECT_FALSE(w.zone->Unlocked);
    EXPECT_FALSE(w.content->activeSelf());
    EXPECT_EQ(w.zone->locked, 1);
    EXPECT_FALSE(w.zone->CanBeTargeted(CharacterType::Staff));
}

TEST(UnlockedZone, ABuyInPlayAnimatesForTwoSecondsAndALoadTimeUnlockDoesNot) {
    ZoneWorld w;
    EXPECT_FALSE(w.animator->enabled());  // switched off at creation
    w.zone->Unlock(true);
    w.Frames(2);
    EXPECT_FALSE(w.animator->enabled());

    w.zone->Lock();
    w.zone->Unlock(false);
    EXPECT_TRUE(w.animator->enabled());
    w.Frames(2);
    EXPECT_TRUE(w.animator->GetCurrentAnimatorStateInfo().IsName("Activated"));
    // The second unlock comes about 1.5 s after the first. Without a restart the animator would go
    // off some 0.5 s later; instead it is still on 1.9 s after the second unlock and off by 2.1 s.
    w.Seconds(1.5f);
    w.zone->Unlock(false);  // a second unlock restarts the switch-off clock
    w.Seconds(1.9f);
    EXPECT_TRUE(w.animator->enabled());
    w.Seconds(0.2f);
    EXPECT_FALSE(w.animator->enabled());
}

TEST(UnlockedZone, StandingStillFillsTheRingAndLeavingStopsItOnce) {
    ZoneWorld w;
    w.zone->Unlock(true);
    w.Teleport(kZone);
    w.Frames(2);
    EXPECT_TRUE(w.zone->IsPlayerIn());
    EXPECT_TRUE(w.zone->IsActivateTimerStarted());
    // The ring takes 2 s: not full at just over 1.9 s, full 0.2 s later.
    w.Seconds(1.9f);
    EXPECT_FALSE(w.zone->IsActivated);
    w.Seconds(0.2f);
    EXPECT_TRUE(w.zone->IsActivated);
    EXPECT_EQ(w.zone->started, 1);
    w.Seconds(2);
    EXPECT_EQ(w.zone->started, 1);
    w.Teleport(kOutside);
    w.Seconds(0.2f);
    EXPECT_FALSE(w.zone->IsPlayerIn());
    EXPECT_FALSE(w.zone->IsActivated);
    EXPECT_EQ(w.zone->stopped, 1);
}

TEST(UnlockedZone, TouchingStopsTheRingAndTransitionalTouchStatesChangeNothing) {
    ZoneWorld w;
    // The zone is never unlocked here, so the ring fills regardless of that state.
    w.Teleport(kZone);
    w.Seconds(1.0f);
    ASSERT_TRUE(w.zone->IsActivateTimerStarted());
    w.Press();
    w.Frames(1);  // JustTouching: still filling
    EXPECT_EQ(w.player->CurrentTouchStatus(), TouchStatus::JustTouching);
    EXPECT_TRUE(w.zone->IsActivateTimerStarted());
    w.Seconds(0.1f);  // Touching: stopped, never activated
    EXPECT_FALSE(w.zone->IsActivateTimerStarted());
    // Together with the first second this would have filled a ring that was merely hidden or still
    // running.
    w.Seconds(2);
    EXPECT_FALSE(w.zone->IsActivated);
    w.Lift();
    w.Frames(1);  // JustNotTouching: not yet
    EXPECT_FALSE(w.zone->IsActivateTimerStarted());
    w.Seconds(0.05f);  // NotTouching: fills again from empty
    EXPECT_TRUE(w.zone->IsActivateTimerStarted());
    w.Seconds(2.0f);
    EXPECT_TRUE(w.zone->IsActivated);
    // Leaving a zone that was never activated calls nothing.
    ZoneWorld idle;
    idle.Teleport(kZone);
    // A quarter of the ring, so the stop hook has no start to pair with.
    idle.Seconds(0.5f);
    idle.Teleport(kOutside);
    idle.Seconds(0.2f);
    EXPECT_EQ(idle.zone->stopped, 0);
    EXPECT_EQ(idle.zone->started, 0);
}

}  // namespace
