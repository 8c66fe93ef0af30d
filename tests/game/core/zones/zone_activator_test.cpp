#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/core/characters/station_world.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/zones/zone_activator.h"

namespace {

using namespace StationTesting;

constexpr glm::vec3 kAway{0, 0, -3};

struct ActivatorWorld : StationWorld {
    ZoneActivator* activator = Find<ZoneActivator>("ZoneActivator_CarWash");
    glm::vec3 pad;
    int activated = 0, deactivated = 0;
    ActivatorWorld() {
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
