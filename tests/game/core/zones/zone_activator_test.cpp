#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/core/characters/station_world.h"
#include "game/core/flow/gameplay_controller.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"
#include "game/core/characters/character.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/zones/zone_activator.h"

namespace {

using namespace StationTesting;

constexpr glm::vec3 kAway{0, 0, -3};

// A pad of the site's activator prefab on open ground, wired to nothing: the site's own activators
// buy what they open and go with the purchase.
constexpr glm::vec3 kPadSpot{-4.5f, 0, -4.5f};

struct ActivatorWorld : StationWorld {
    ZoneActivator* activator = nullptr;
    glm::vec3 pad;
    int activated = 0, deactivated = 0;
    ActivatorWorld() {
        Engine::GameObject* go = rt.Instantiate("prefabs/zone_activator_pad.json");
        go->transform().SetPosition(kPadSpot);
        activator = go->GetComponent<ZoneActivator>();
        Frames(1);
        pad = activator->transform().position();
        activator->OnZoneActivated().AddListener([this] { ++activated; });
        activator->OnZoneDeActivated().AddListener([this] { ++deactivated; });
        Seconds(0.6f);  // an activator ignores a player already standing in it as it is enabled
    }
    // Steps until the activator fires; the game seconds it took, or -1 after `limit`.
    float SecondsUntilActivated(float limit) {
        const float start = Engine::Time::time();
        while (Engine::Time::time() - start < limit) {
            Frames(1);
            if (activated > 0) return Engine::Time::time() - start;
        }
        return -1;
    }
    Engine::CanvasGroup& Ring() const { return *player->TimeCircleContainer(); }
};

TEST(ZoneActivator, RingFillsAfterTheDelayAndFiresOnceWhenFull) {
    struct Case {
        float delay, fill;
        float expected;  // delay + max(0.3, fill)
    };
    for (Case c : {Case{1, 1, 2}, Case{0.5f, 0.1f, 0.8f}, Case{0, 2, 2}}) {
        ActivatorWorld w;
        SetFields(*w.activator, {{"_activateDelay", c.delay}, {"_activateTimer", c.fill}});
        w.Teleport(w.pad);
        const float took = w.SecondsUntilActivated(5);
        // The ring starts on the first physics step inside (up to one fixed step late).
        EXPECT_GE(took, c.expected) << c.delay << "+" << c.fill;
        EXPECT_LE(took, c.expected + 0.06f) << c.delay << "+" << c.fill;
        EXPECT_TRUE(w.activator->IsActivated());
        EXPECT_EQ(w.activator->ActivatorCharacter(), w.player);
        w.Seconds(2);
        EXPECT_EQ(w.activated, 1);  // standing on changes nothing
        // The ring fades out after it fired.
        EXPECT_NEAR(w.Ring().alpha, 0, 1e-4f);
        EXPECT_NEAR(w.player->TimeCircle()->fillAmount(), 1, 1e-4f);
        w.Teleport(kAway);
        w.Seconds(0.2f);
        EXPECT_FALSE(w.activator->IsActivated());
        EXPECT_EQ(w.deactivated, 1);
    }
}

TEST(ZoneActivator, TheRingShowsWhileFillingAndFadesAfterAStop) {
    ActivatorWorld w;
    w.Teleport(w.pad);
    w.Seconds(1.0f + 0.3f + 0.2f);  // past the delay and the fade-in, half filled
    EXPECT_TRUE(w.activator->IsActivateTimerStarted());
    EXPECT_NEAR(w.Ring().alpha, 1, 1e-3f);
    EXPECT_NEAR(w.player->TimeCircle()->fillAmount(), 0.5f, 0.06f);
    w.Press();  // a touch stops it before it is full
    w.Seconds(0.05f);
    EXPECT_FALSE(w.activator->IsActivateTimerStarted());
    EXPECT_GT(w.Ring().alpha, 0.9f);  // the fade waits 0.1 s
    w.Seconds(0.45f);
    EXPECT_NEAR(w.Ring().alpha, 0, 1e-4f);
    w.Seconds(3);
    EXPECT_EQ(w.activated, 0);
}

TEST(ZoneActivator, StartsOnlyWithTheFingerOffAndNothingHoldingThePlayer) {
    struct Stopper : IPlayerStopper {} stopper;
    ActivatorWorld w;
    w.Press();  // touching but not steering: the player stands in the pad
    w.Teleport(w.pad);
    w.Seconds(3);
    EXPECT_FALSE(w.activator->IsActivateTimerStarted());
    EXPECT_EQ(w.activated, 0);
    // Released: it fills from empty.
    w.Lift();
    EXPECT_NEAR(w.SecondsUntilActivated(5), 2.0f, 0.1f);

    ActivatorWorld held;
    GameplayController::Instance()->AddPlayerStopper(&stopper);
    held.Teleport(held.pad);
    held.Seconds(3);
    EXPECT_EQ(held.activated, 0);
    GameplayController::Instance()->RemovePlayerStopper(&stopper);
    EXPECT_NEAR(held.SecondsUntilActivated(5), 2.0f, 0.1f);
}

TEST(ZoneActivator, EnabledUnderAStandingPlayerWaitsUntilThePlayerStepsOutAndIn) {
    ActivatorWorld w;
    w.activator->gameObject().SetActive(false);
    w.Teleport(w.pad);
    w.Seconds(0.5f);
    w.activator->gameObject().SetActive(true);
    w.Seconds(4);
    EXPECT_EQ(w.activated, 0);
    w.Teleport(kAway);
    w.Seconds(0.2f);
    w.Teleport(w.pad);
    EXPECT_NEAR(w.SecondsUntilActivated(5), 2.0f, 0.1f);
}

TEST(ZoneActivator, UnavailableActivatorsStartNoRingUntilAllowed) {
    ActivatorWorld w;
    w.activator->CanBeActivated = false;
    w.Teleport(w.pad);
    w.Seconds(3);
    EXPECT_EQ(w.activated, 0);
    EXPECT_FALSE(w.activator->IsActivateTimerStarted());
    w.activator->CanBeActivated = true;
    EXPECT_NEAR(w.SecondsUntilActivated(5), 2.0f, 0.1f);
}

}  // namespace

namespace {

using namespace StationTesting;

// A staff worker stand-in: a character whose collider sits on a child object, as the scenes do it.
class Worker : public Character {
public:
    CharacterType Type() const override { return CharacterType::Staff; }
    Engine::Transform* Body() const override { return &transform(); }
};

Worker* MakeWorker(glm::vec3 at) {
    auto* root = Engine::GameObject::Create("Worker");
    root->transform().SetPosition(at);
    auto* worker = root->AddComponent<Worker>();
    auto* body = Engine::GameObject::Create("WorkerBody", &root->transform());
    auto* capsule = body->AddComponent<Engine::CapsuleCollider>();
    capsule->SetCenter({0, 0.9f, 0});
    capsule->SetHeight(1.8f);
    capsule->SetRadius(0.35f);
    return worker;
}

TEST(ZoneActivator, AWorkerActivatesByStandingStillAndHoldsItAgainstThePlayer) {
    ActivatorWorld w;
    Worker* worker = MakeWorker(w.pad + glm::vec3(0.4f, 0, 0));
    Character* firedFor = nullptr;
    w.activator->OnZoneActivatedCharacter().AddListener([&](Character* c) { firedFor = c; });
    w.Seconds(0.1f);
    EXPECT_EQ(w.activator->ActivatorCharacter(), worker);
    // The player arriving meanwhile is ignored: one activator at a time.
    w.Teleport(w.pad);
    EXPECT_NEAR(w.SecondsUntilActivated(5), 1.9f, 0.1f);
    EXPECT_EQ(firedFor, worker);
    EXPECT_EQ(w.activator->ActivatorCharacter(), worker);
    // The worker leaves: reset, and the standing player is served next.
    worker->transform().SetPosition({-20, 0, -8});
    w.Seconds(0.1f);
    EXPECT_EQ(w.deactivated, 1);
    w.activated = 0;
    EXPECT_NEAR(w.SecondsUntilActivated(5), 2.0f, 0.1f);
    EXPECT_EQ(firedFor, w.player);
}

TEST(ZoneActivator, AMovingWorkerStopsTheRing) {
    ActivatorWorld w;
    Worker* worker = MakeWorker(w.pad);
    w.Seconds(1.5f);
    ASSERT_TRUE(w.activator->IsActivateTimerStarted());
    // Walking about inside the pad.
    for (int i = 0; i < 30; ++i) {
        worker->transform().SetPosition(w.pad + glm::vec3(0.02f * static_cast<float>(i % 10), 0, 0));
        w.Frames(1);
    }
    EXPECT_FALSE(w.activator->IsActivateTimerStarted());
    EXPECT_EQ(w.activated, 0);
    EXPECT_NEAR(w.SecondsUntilActivated(5), 2.0f, 0.1f);  // standing again: a full ring
}

}  // namespace

namespace {

using namespace StationTesting;

TEST(ZoneActivatorFilled, ARewardedActivatorDimsAndShowsLoadingUntilAnAdIsReady) {
    Engine::Runtime rt;
    auto* go = Engine::GameObject::Create("RewardedPad");
    go->SetActive(false);
    auto* label = Engine::GameObject::Create("Label", &go->transform());
    auto* text = label->AddComponent<Engine::Text>();
    text->color = {1, 1, 1, 1};
    auto* reward = Engine::GameObject::Create("RewardIcon", &go->transform());
    auto* loading = Engine::GameObject::Create("LoadingIcon", &go->transform());
    auto* activator = go->AddComponent<ZoneActivatorFilled>();
    SetFields(*activator, {{"_fillText", 2}, {"_rewardIcon", 3}, {"_rewardLoadingIcon", 4}, {"_isRewarded", true}},
              {{2, label}, {3, reward}, {4, loading}});
    go->SetActive(true);
    rt.Step(1.0f / 60);
    EXPECT_FALSE(activator->IsZoneAvailable());
    EXPECT_FALSE(reward->activeSelf());
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FLOAT_EQ(text->color.a, 0.5f);
    Utils::EventManager::TriggerEvent(SdkManagerRewardAdAvailabilityEvent{true});
    rt.Step(1.0f / 60);
    EXPECT_TRUE(activator->IsZoneAvailable());
    EXPECT_TRUE(reward->activeSelf());
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    // Not rewarded: both icons hidden and available without an ad.
    SetFields(*activator, {{"_isRewarded", false}});
    Utils::EventManager::TriggerEvent(SdkManagerRewardAdAvailabilityEvent{false});
    EXPECT_TRUE(activator->IsZoneAvailable());
    EXPECT_FALSE(reward->activeSelf());
    EXPECT_FALSE(loading->activeSelf());
}

TEST(GasTankZoneActivator, OnlyThePlayerWithMoneyOrAnAdAndOnlyWhileTheTankAllows) {
    StationWorld w;
    auto* go = Engine::GameObject::Create("TankPad");
    go->SetActive(false);
    auto* activator = go->AddComponent<GasTankZoneActivator>();
    SetFields(*activator, {{"_isRewarded", false}});
    go->SetActive(true);
    w.Frames(1);
    // No money (the site's new game starts with some: spend it all).
    ProgressManager::Instance()->AddItems(ItemType::Gold, 0, false, true);
    EXPECT_FALSE(activator->IsZoneAvailable());
    EXPECT_FALSE(activator->CanCharacterActivate(*w.player));
    SetFields(*activator, {{"_isRewarded", true}});
    Utils::EventManager::TriggerEvent(SdkManagerRewardAdAvailabilityEvent{true});
    EXPECT_TRUE(activator->CanCharacterActivate(*w.player));
    activator->GasTankZoneCanActivate = false;
    EXPECT_FALSE(activator->IsZoneAvailable());
}

}  // namespace
