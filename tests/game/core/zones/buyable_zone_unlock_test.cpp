// Opening the site beyond its patches: the free activator, the companions that make patches
// appear, the rewarded-ad unlock, the camera presentation of a purchase and what a purchase sounds
// and looks like. The real scene, headless; a second run on the same saves is the game restarted.
#include <gtest/gtest.h>

#include <string>

#include "buying_run.h"
#include "engine/audio/audio.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/time.h"
#include "engine/graphics/model.h"
#include "game/core/flow/gameplay_controller.h"
#include "engine/services/haptics.h"
#include "game/core/services/ads_service.h"
#include "game/core/ui/bounce.h"
#include "game/core/ui/floating_texts.h"
#include "game/core/zones/unlocked_zone.h"
#include "game/core/zones/zone_activator.h"
#include "support/temp_dir.h"

namespace {

using namespace BuyingTesting;

constexpr const char* kCarWash = "BuyableZone_CarWash";
constexpr int kCarWashId = 501;
const glm::vec3 kCarWashActivator{8.6f, 0, -1.7f};
constexpr const char* kVending = "BuyableZone_Vending";
constexpr int kVendingId = 41;
const glm::vec3 kVendingPad{-11.5f, 0, 2.4f};
constexpr const char* kPump3 = "BuyableZone_Pump3";
const glm::vec3 kPump3Patch{5.0f, 0.0f, 3.5f};
const glm::vec3 kAway{-3.0f, 0.0f, -4.0f};

// An activator ignores a player who stands in it as it is enabled: a player walks onto it later.
void LetActivatorsSettle(GameRun& run) { run.Seconds(0.6f); }

// Stands on the car wash's activator until its ring is full (1 s wait, 1 s fill).
void ActivateCarWash(GameRun& run) {
    LetActivatorsSettle(run);
    run.StandAt(kCarWashActivator);
    run.Seconds(2.2f);
}

StandInAdsService* Ads() { return dynamic_cast<StandInAdsService*>(AdsService::Current()); }

TEST(FreeZone, TheActivatorOpensTheCarWashOnceAndIsGoneAfterARestart) {
    Testing::TempDir saves("forecourt-unlock");
    {
        GameRun run(saves.path());
        BuyableZone& zone = run.Zone(kCarWash);
        ASSERT_EQ(zone.PayType(), BuyablePayType::None);
        ASSERT_TRUE(zone.CanBeBought());
        ASSERT_NE(Engine::GameObject::Find("ZoneActivator_CarWash"), nullptr) << "the activator shows";
        ActivateCarWash(run);
        EXPECT_TRUE(zone.IsFocusing());
        ASSERT_NE(run.Saved(kCarWashId), nullptr);
        EXPECT_TRUE(run.Saved(kCarWashId)->IsBought) << "saved the moment it fired";
        run.AwaitPresentation(kCarWash);
        EXPECT_TRUE(zone.IsBuyed());
        EXPECT_TRUE(zone.Zone()->Unlocked);
        EXPECT_EQ(Engine::GameObject::Find("ZoneActivator_CarWash"), nullptr) << "it went with the purchase";
        EXPECT_NE(Engine::GameObject::Find("CarWashBuilt"), nullptr);
    }
    GameRun run(saves.path());
    BuyableZone& zone = run.Zone(kCarWash);
    EXPECT_TRUE(zone.IsBuyed());
    EXPECT_TRUE(zone.Zone()->Unlocked) << "still open after the restart";
    EXPECT_NE(Engine::GameObject::Find("CarWashBuilt"), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("ZoneActivator_CarWash"), nullptr) << "no activator to fire again";
    int unlocks = 0;
    zone.Zone()->OnUnlockedEvent().AddListener([&] { ++unlocks; });
    Engine::Audio::Current().ClearHeard();
    ActivateCarWash(run);
    run.Seconds(3);
    EXPECT_EQ(unlocks, 0);
    EXPECT_EQ(Engine::Audio::Current().HeardCount("zone_activated"), 0);
    EXPECT_TRUE(Player::Instance()->CanMove()) << "no presentation either";
}

TEST(FreeZone, AnOldSaveOfTheActivatorsUnlockStillOpensTheCarWash) {
    Testing::TempDir saves("forecourt-unlock");
    {
        GameRun run(saves.path());
        // What the game stored for the car wash before it had a zone of its own to buy.
        ProgressManager::Instance()->SetBuyable(kCarWashId, true, true, 0);
    }
    GameRun run(saves.path());
    EXPECT_TRUE(run.Zone(kCarWash).IsBuyed());
    EXPECT_EQ(Engine::GameObject::Find("ZoneActivator_CarWash"), nullptr);
}

// The presentation of a purchase: the camera cuts to the zone and holds the player, the building
// appears while the camera looks at it, and both are handed back.
TEST(UnlockPresentation, HoldsThePlayerShowsTheBuildingAndHandsBack) {
    Testing::TempDir saves("forecourt-unlock");
    GameRun run(saves.path());
    auto* brain = Engine::GameObject::Find("Main Camera")->GetComponent<Engine::CameraBrain>();
    auto* gameplayCamera = Engine::GameObject::Find("GameplayCamera")->GetComponent<Engine::VirtualCamera>();
    auto* carWashCamera = Engine::GameObject::Find("FocusCamera_CarWash")->GetComponent<Engine::VirtualCamera>();
    BuyableZone& zone = run.Zone(kCarWash);
    LetActivatorsSettle(run);
    run.StandAt(kCarWashActivator);
    const double start = Engine::Time::timeAsDouble();
    while (!zone.IsFocusing() && Engine::Time::timeAsDouble() - start < 5) run.Frames(1);
    ASSERT_TRUE(zone.IsFocusing());
    const double fired = Engine::Time::timeAsDouble();
    // Scene delays: 1 s on the camera before the building appears, 1.5 s after, the player freed
    // 0.75 s after the cut back.
    const struct {
        float at;
        bool cameraLive, built, canMove;
    } timeline[] = {
        {0.1f, true, false, false},  {0.9f, true, false, false}, {1.1f, true, true, false},
        {2.4f, true, true, false},   {2.6f, false, true, false}, {3.2f, false, true, false},
        {3.4f, false, true, true},
    };
    for (const auto& t : timeline) {
        while (Engine::Time::timeAsDouble() - fired < t.at) run.Frames(1);
        EXPECT_EQ(brain->activeVirtualCamera() == carWashCamera, t.cameraLive) << t.at;
        EXPECT_EQ(zone.Zone()->Unlocked, t.built) << t.at;
        EXPECT_EQ(Player::Instance()->CanMove(), t.canMove) << t.at;
    }
    EXPECT_EQ(brain->activeVirtualCamera(), gameplayCamera);
    EXPECT_FALSE(zone.IsFocusing());
    EXPECT_EQ(GameplayController::Instance()->CurrentlyOnBoarding(), nullptr) << "the guided slot is free again";
}

TEST(UnlockPresentation, WithTheGuidedSlotTakenThePurchaseHappensAtOnce) {
    struct Busy : IOnBoarding {} busy;
    Testing::TempDir saves("forecourt-unlock");
    GameRun run(saves.path());
    ASSERT_TRUE(GameplayController::Instance()->AddOnBoarding(&busy));
    BuyableZone& zone = run.Zone(kPump3);
    run.SetBalance(300);
    zone.BuyWithCamera();
    EXPECT_TRUE(zone.IsBuyed());
    EXPECT_FALSE(zone.IsFocusing());
    EXPECT_TRUE(Player::Instance()->CanMove());
    GameplayController::Instance()->RemoveOnBoarding(&busy, 0);
}

// Which patch appears after what, and that it is still there after a restart.
TEST(ZoneCompanions, TimersOpenTheNextPatchesAfterTheirZonesAndARestartKeepsThem) {
    Testing::TempDir saves("forecourt-unlock");
    {
        GameRun run(saves.path());
        BuyableZone& vending = run.Zone(kVending);
        BuyableZone& pump4 = run.Zone("BuyableZone_Pump4");
        BuyableZone& restaurant = run.Zone("BuyableZone_Restaurant");
        BuyableZone& mechanic = run.Zone("BuyableZone_Mechanic");
        for (BuyableZone* z : {&vending, &pump4, &restaurant, &mechanic}) EXPECT_FALSE(z->CanBeBought());
        EXPECT_EQ(BuyingTesting::GameRun::Child(kVending, "Patches_Vending")->activeSelf(), false);

        // The car wash opens the vending machine 3 s after it is unlocked.
        ActivateCarWash(run);
        run.AwaitPresentation(kCarWash);
        run.StandAt(kAway);
        run.Seconds(1.0f);  // about 2.75 s since the unlock
        EXPECT_FALSE(vending.CanBeBought());
        run.Seconds(0.5f);
        EXPECT_TRUE(vending.CanBeBought());
        EXPECT_TRUE(vending.IsActivated());
        EXPECT_TRUE(BuyingTesting::GameRun::Child(kVending, "Patches_Vending")->activeSelf());

        // Pump 3 opens pump 4 after 2 s, pump 4 the restaurant after 3 s.
        run.Zone(kPump3).Buy(true);
        run.Seconds(1.8f);
        EXPECT_FALSE(pump4.CanBeBought());
        run.Seconds(0.4f);
        EXPECT_TRUE(pump4.CanBeBought());
        pump4.Buy(true);
        run.Seconds(3.2f);
        EXPECT_TRUE(restaurant.CanBeBought());
        EXPECT_FALSE(mechanic.CanBeBought()) << "the mechanic waits for the restaurant and the car wash";
        restaurant.Buy(true);
        run.Seconds(2.8f);
        EXPECT_FALSE(mechanic.CanBeBought());
        run.Seconds(0.4f);
        EXPECT_TRUE(mechanic.CanBeBought());
    }
    GameRun run(saves.path());
    EXPECT_TRUE(run.Zone(kVending).CanBeBought());
    EXPECT_TRUE(run.Zone("BuyableZone_Mechanic").CanBeBought());
    EXPECT_TRUE(run.Zone("BuyableZone_Mechanic").IsActivated());
    EXPECT_TRUE(BuyingTesting::GameRun::Child(kVending, "Patches_Vending")->activeSelf());
    EXPECT_TRUE(run.Zone("BuyableZone_Restaurant").IsBuyed());
}

// A timer's zone open before the game stopped: the next run schedules nothing that changes it,
// and a timer whose target is already open leaves it as it is.
TEST(ZoneCompanions, ATimerThatFindsItsZoneOpenOrBoughtDoesNothing) {
    Testing::TempDir saves("forecourt-unlock");
    {
        GameRun run(saves.path());
        run.Zone(kPump3).Buy(true);
        run.Zone("BuyableZone_Pump4").Buy(true);  // bought before its timer came
        run.Seconds(2.5f);
        EXPECT_TRUE(run.Zone("BuyableZone_Pump4").IsBuyed());
        EXPECT_FALSE(run.Zone("BuyableZone_Pump4").CanBeBought()) << "never made buyable again";
    }
    GameRun run(saves.path());
    run.Seconds(3.5f);
    EXPECT_TRUE(run.Zone("BuyableZone_Pump4").IsBuyed());
    EXPECT_TRUE(run.Zone("BuyableZone_Restaurant").CanBeBought()) << "the restaurant's timer ran again at load";
}

TEST(ZoneCompanions, TheElectricStationAppearsOnceThePlayerHoldsFiveStars) {
    Testing::TempDir saves("forecourt-unlock");
    {
        GameRun run(saves.path(), R"({"GameSetting_CeoSpawnOnStarCountReached": 1000})");
        BuyableZone& charger = run.Zone("BuyableZone_Charger");
        ASSERT_EQ(charger.PayType(), BuyablePayType::Star);
        EXPECT_FALSE(charger.CanBeBought());
        run.SetBalance(4, ItemType::Star);
        run.Frames(1);
        EXPECT_FALSE(charger.CanBeBought());
        run.SetBalance(5, ItemType::Star);
        run.Frames(1);
        EXPECT_TRUE(charger.CanBeBought());
        run.SetBalance(0, ItemType::Star);
        run.Frames(1);
        EXPECT_TRUE(charger.CanBeBought()) << "once open it stays open";
    }
    GameRun run(saves.path(), R"({"GameSetting_CeoSpawnOnStarCountReached": 1000})");
    EXPECT_TRUE(run.Zone("BuyableZone_Charger").CanBeBought()) << "and after a restart";
}

// ---- the rewarded unlock ----

struct RewardedRun : GameRun {
    BuyableZone& zone;
    explicit RewardedRun(const std::filesystem::path& saves, const std::string& remote = "{}")
        : GameRun(saves, remote), zone(Zone(kVending)) {
        zone.ActivateBuyableZone(true, false);
        LetActivatorsSettle(*this);
    }
    // Stands on the ad pad until its ring is full (0.5 s wait, 1 s fill).
    void StandOnPad() {
        StandAt(kVendingPad);
        Seconds(1.7f);
    }
};

TEST(RewardedUnlock, OnlyAnAdWatchedToTheEndUnlocksTheZone) {
    struct Case {
        const char* answer;
        bool bought;
    };
    for (const Case c : {Case{"success", true}, Case{"failed", false}, Case{"skipped", false}}) {
        Testing::TempDir saves("forecourt-unlock");
        RewardedRun run(saves.path(), std::string(R"({"AdsStandIn_Answer": ")") + c.answer + "\"}");
        ASSERT_EQ(run.zone.PayType(), BuyablePayType::Rewarded) << c.answer;
        ASSERT_NE(Ads(), nullptr);
        run.StandOnPad();
        ASSERT_EQ(Ads()->RequestedPlacements().size(), 1u) << c.answer;
        EXPECT_EQ(Ads()->RequestedPlacements()[0], "rw_area_unlock_services_0") << c.answer;
        EXPECT_TRUE(run.zone.IsRewardRequestPending()) << c.answer;
        run.Seconds(1.2f);  // the stand-in answers after 1 s
        EXPECT_FALSE(run.zone.IsRewardRequestPending()) << c.answer;
        run.AwaitPresentation(kVending);
        EXPECT_EQ(run.zone.IsBuyed(), c.bought) << c.answer;
        EXPECT_EQ(run.zone.Zone()->Unlocked, c.bought) << c.answer;
        const PlayerBuyable* saved = run.Saved(kVendingId);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->IsBought, c.bought) << c.answer;
        EXPECT_DOUBLE_EQ(run.Balance(), 50) << "an ad costs no money";
    }
}

TEST(RewardedUnlock, OnePressAsksForOneAdAndAnotherNeedsTheNextPress) {
    Testing::TempDir saves("forecourt-unlock");
    RewardedRun run(saves.path(), R"({"AdsStandIn_Answer": "failed"})");
    auto* pad = Engine::GameObject::Find("RewardPatch_Vending")->GetComponent<ZoneActivator>();
    EXPECT_TRUE(pad->CanBeActivated) << "an ad is ready";
    EXPECT_TRUE(BuyingTesting::GameRun::Child("RewardPatch_Vending", "PlayIcon")->activeSelf());
    run.StandOnPad();
    EXPECT_FALSE(pad->CanBeActivated) << "no second ring while the ad is on its way";
    EXPECT_TRUE(BuyingTesting::GameRun::Child("RewardPatch_Vending", "LoadingIcon")->activeSelf());
    run.zone.OnRewardZoneActivated();  // a second completion meanwhile asks for nothing
    EXPECT_EQ(Ads()->RequestedPlacements().size(), 1u);
    run.Seconds(3.0f);  // answered (failed); standing on does not ask again
    EXPECT_EQ(Ads()->RequestedPlacements().size(), 1u);
    EXPECT_TRUE(pad->CanBeActivated);
    EXPECT_TRUE(BuyingTesting::GameRun::Child("RewardPatch_Vending", "PlayIcon")->activeSelf());
    // Off the pad and on again: the next press, the next ad.
    Ads()->SetAnswer(SDKAdsResponseType::Success);
    run.StandAt(kAway);
    run.Frames(3);
    run.StandOnPad();
    EXPECT_EQ(Ads()->RequestedPlacements().size(), 2u);
    run.Seconds(1.2f);
    run.AwaitPresentation(kVending);
    EXPECT_TRUE(run.zone.IsBuyed());
    EXPECT_FALSE(BuyingTesting::GameRun::Child(kVending, "Patches_Vending")->activeSelf());
}

TEST(RewardedUnlock, WithoutAnAdsServiceThePadWaitsAndNothingIsBought) {
    Testing::TempDir saves("forecourt-unlock");
    RewardedRun run(saves.path());
    AdsService::Install(nullptr);
    run.zone.SetRewardLoadingStatus();
    auto* pad = Engine::GameObject::Find("RewardPatch_Vending")->GetComponent<ZoneActivator>();
    EXPECT_FALSE(pad->CanBeActivated);
    EXPECT_TRUE(BuyingTesting::GameRun::Child("RewardPatch_Vending", "LoadingIcon")->activeSelf());
    run.StandOnPad();
    run.Seconds(2);
    EXPECT_FALSE(run.zone.IsBuyed());
}

// ---- how paying and buying sound and look ----

TEST(BuyingFeedback, PayingTicksAtAMeasuredPaceAndTheFillFollowsThenTheBuyingIsHeard) {
    Testing::TempDir saves("forecourt-unlock");
    GameRun run(saves.path());
    BuyableZone& zone = run.Zone(kPump3);
    Engine::Audio& audio = Engine::Audio::Current();
    run.SetBalance(1000);
    audio.ClearHeard();
    const long long hapticsBefore = Engine::Haptics::Current().playedCount();
    run.StandAt(kPump3Patch);
    run.Seconds(2.5f);  // 2 s of paying
    const int ticks = audio.HeardCount("pay_tick");
    // One tick at most every 0.25 s of paying, each for what was paid since the last.
    EXPECT_GE(ticks, 7);
    EXPECT_LE(ticks, 9);
    EXPECT_EQ(FloatingTexts::Instance()->LastText().front(), '-');
    auto* patch = BuyingTesting::GameRun::Child(kPump3, "BuyPatch_Pump3")->GetComponent<Engine::Model>();
    ASSERT_NE(patch, nullptr);
    EXPECT_NEAR(patch->PartMaterial("fill")->GetFloat("_paid"), zone.PaidFraction(), 1e-6f);
    EXPECT_NEAR(zone.PaidFraction(), zone.TotalPaid / 300.0f, 1e-6f);
    EXPECT_GT(zone.PaidFraction(), 0.3f);
    EXPECT_EQ(audio.HeardCount("bought"), 0);
    run.Seconds(3.5f);
    run.AwaitPresentation(kPump3);
    ASSERT_TRUE(zone.IsBuyed());
    EXPECT_EQ(audio.HeardCount("bought"), 1);
    auto* built = BuyingTesting::GameRun::Child("GasZone_Pump3", "Pump3Built")->GetComponent<Bounce>();
    ASSERT_NE(built, nullptr) << "the pump popped up";
    EXPECT_EQ(built->popCount(), 1);
    // Entering, paying steps and the purchase were felt.
    EXPECT_GE(Engine::Haptics::Current().playedCount() - hapticsBefore, 3);
}

}  // namespace
