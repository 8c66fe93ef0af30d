// The tanker trucks around their visit: the free call through a rewarded ad and its panel, the
// station's list of waiting trucks with the guidance arrow, the remote settings of the tank and the
// truck, the labels and sound of a visit, and the first call's camera presentation.
#include <memory>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "engine/io/data_folder.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/services/remote_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_automation.h"
#include "game/core/characters/station_world.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/services/ads_service.h"
#include "game/core/services/sound_effects.h"
#include "game/core/station/station_manager.h"
#include "game/core/ui/arrow_ui.h"
#include "game/core/ui/floating_texts.h"
#include "game/core/zones/free_call_truck_ui.h"
#include "game/core/zones/gas_pumping_obj.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_hose.h"
#include "game/core/zones/gas_tank_truck.h"
#include "game/core/zones/gas_tank_zone.h"
#include "game/core/zones/zone_activator.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace {

using namespace StationTesting;

// By the truck's hose when it stands at the tank, at the tank's truck inlet, on the two call pads,
// near the tank and far across the forecourt.
constexpr glm::vec3 kTruckHose{11.6f, 0, 2.8f};
constexpr glm::vec3 kTankInlet{10, 0, 0.4f};
constexpr glm::vec3 kPaidPad{5.0f, 0, -1.2f};
constexpr glm::vec3 kFreePad{5.0f, 0, -4.3f};
constexpr glm::vec3 kAway{1, 0, -5};
constexpr glm::vec3 kFarAway{-14, 0, 8};

struct SupplyWorld : StationWorld {
    GasTankZone* zone = Find<GasTankZone>("GasTankZone_Gas");
    GasTank* tank = Find<GasTank>("StationTank_Gas");
    StationManager* station = StationManager::Instance();
    StandInAdsService* ads = dynamic_cast<StandInAdsService*>(AdsService::Current());
    SupplyWorld() {
        EXPECT_NE(zone, nullptr);
        EXPECT_NE(ads, nullptr);
        Teleport(kAway);
        Seconds(0.6f);  // pads ignore a player who was on them as they came up
    }
    double Money() const { return ProgressManager::Instance()->GetItemQuantity(ItemType::Gold); }
    void SetMoney(double m) { LevelManager::Instance()->SetItem(ItemType::Gold, m, "test"); }
    void Stand(glm::vec3 p, float seconds = 0.1f) {
        Teleport(p);
        Seconds(seconds);
    }
    // Until the truck stands at the tank offering its hose (false if it never does).
    bool WaitAtTank(GasTankTruck* truck) {
        for (int i = 0; i < 60 * 20 && truck->Action() == GasTankTruck::ActionType::None; ++i) Frames(1);
        return truck->Action() == GasTankTruck::ActionType::CanFillGas;
    }
    void WaitUntilGone() {
        for (int i = 0; i < 60 * 30 && zone->Truck(); ++i) Frames(1);
    }
    void Plug(GasTankTruck* truck) {
        Stand(kTruckHose);
        ASSERT_EQ(truck->Action(), GasTankTruck::ActionType::HoldingHose);
        Stand(kTankInlet, 0.05f);
        ASSERT_EQ(truck->Action(), GasTankTruck::ActionType::Pumping);
    }
};

// ---- the free call ------------------------------------------------------------------------------

TEST(FreeTruckCall, OnlyASucceededAdOnTheFreePadCallsATruckAndItCostsNothing) {
    struct Case {
        const char* name;
        SDKAdsResponseType answer;
        bool truckComes;
    };
    const Case cases[] = {
        {"success", SDKAdsResponseType::Success, true},
        {"failed", SDKAdsResponseType::Fail, false},
        {"skipped", SDKAdsResponseType::Skipped, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupplyWorld w;
        w.SetMoney(40);
        w.ads->SetAnswer(c.answer);
        w.Stand(kFreePad, 2.0f);  // the pad fills, the ad is asked for
        ASSERT_EQ(w.ads->RequestedPlacements().size(), 1u);
        EXPECT_EQ(w.ads->RequestedPlacements()[0].rfind(GasTankZone::FreeCallRequestPrefix, 0), 0u)
            << w.ads->RequestedPlacements()[0];
        EXPECT_EQ(w.ads->RequestedPlacements()[0], w.zone->FreeCallRequestName());
        EXPECT_EQ(w.zone->Truck(), nullptr);  // nothing before the answer
        w.Stand(kAway, 1.2f);                 // the stand-in answers after a second
        EXPECT_FALSE(w.zone->IsFreeCallPending());
        GasTankTruck* truck = w.zone->Truck();
        ASSERT_EQ(truck != nullptr, c.truckComes);
        if (!truck) continue;
        EXPECT_TRUE(truck->IsFree());
        w.tank->SetCurrentGasAmount(900);
        ASSERT_TRUE(w.WaitAtTank(truck));
        w.Plug(truck);
        w.Stand(kAway, 1.0f);
        for (int i = 0; i < 60 * 10 && truck->Action() == GasTankTruck::ActionType::Pumping; ++i) w.Frames(1);
        EXPECT_FLOAT_EQ(w.tank->CurrentGasAmount(), 1000);
        EXPECT_EQ(w.Money(), 40.0);
    }
}

TEST(FreeTruckCall, PressingAgainWhileTheAdIsOnItsWayAsksForNoSecondAd) {
    SupplyWorld w;
    w.ads->SetAnswer(SDKAdsResponseType::Success);
    w.zone->OnGasTruckCalledFree();
    w.zone->OnGasTruckCalledFree();
    EXPECT_TRUE(w.zone->IsFreeCallPending());
    EXPECT_EQ(w.ads->RequestedPlacements().size(), 1u);
    w.Seconds(1.2f);
    ASSERT_NE(w.zone->Truck(), nullptr);
    // With a truck on its way no free call is asked for at all.
    w.zone->OnGasTruckCalledFree();
    EXPECT_EQ(w.ads->RequestedPlacements().size(), 1u);
    EXPECT_EQ(w.ads->PendingCount(), 0);
}

TEST(FreeTruckCall, ThePanelOffersTheFreeCallToAPlayerWithoutMoneyAndItsButtonFollowsAdAvailability) {
    SupplyWorld w;
    auto* ui = w.Find<FreeCallTruckUI>("FreeCallTruckUI");
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->IsShowing());
    w.SetMoney(25);
    w.Stand(kPaidPad, 0.1f);
    EXPECT_FALSE(ui->IsShowing());  // money in the pocket: the paid pad is for it
    w.Stand(kAway, 0.1f);
    w.SetMoney(0);
    w.Stand(kPaidPad, 0.1f);
    ASSERT_TRUE(ui->IsShowing());
    EXPECT_EQ(ui->Zone(), w.zone);
    EXPECT_TRUE(StationManager::Instance()->IsAnyUIShowing());
    Engine::Transform& button = ui->RewardButton()->transform();
    ASSERT_TRUE(button.Find("RewardIcon") && button.Find("RewardLoadingIcon"));
    Engine::GameObject* icon = &button.Find("RewardIcon")->gameObject();
    Engine::GameObject* loading = &button.Find("RewardLoadingIcon")->gameObject();
    EXPECT_TRUE(ui->RewardButton()->interactable);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_FALSE(loading->activeSelf());

    // No ad to show: the button waits with its loading icon and a tap asks for nothing.
    Utils::EventManager::TriggerEvent(SdkManagerRewardAdAvailabilityEvent{false});
    EXPECT_FALSE(ui->RewardButton()->interactable);
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_TRUE(loading->activeSelf());
    ui->OnRewardButtonClicked();
    EXPECT_TRUE(ui->IsShowing());
    EXPECT_TRUE(w.ads->RequestedPlacements().empty());

    // An ad again: one tap closes the panel and asks for exactly one ad; its success sends the truck.
    Utils::EventManager::TriggerEvent(SdkManagerRewardAdAvailabilityEvent{true});
    ASSERT_TRUE(Engine::UiAutomation::Tap("RewardButton"));
    w.Frames(2);
    EXPECT_FALSE(ui->IsShowing());
    EXPECT_EQ(ui->Zone(), nullptr);
    ui->OnRewardButtonClicked();  // a second press on a closed panel
    EXPECT_EQ(w.ads->RequestedPlacements().size(), 1u);
    w.Stand(kAway, 1.2f);
    ASSERT_NE(w.zone->Truck(), nullptr);
    EXPECT_TRUE(w.zone->Truck()->IsFree());
}

TEST(FreeTruckCall, ThePanelsCloseButtonLetsThePlayerWalkOn) {
    SupplyWorld w;
    auto* ui = w.Find<FreeCallTruckUI>("FreeCallTruckUI");
    w.SetMoney(0);
    w.Stand(kPaidPad, 0.1f);
    ASSERT_TRUE(ui->IsShowing());
    ASSERT_TRUE(Engine::UiAutomation::Tap("CloseButton"));
    w.Frames(2);
    EXPECT_FALSE(ui->IsShowing());
    EXPECT_FALSE(StationManager::Instance()->IsAnyUIShowing());
    EXPECT_TRUE(w.ads->RequestedPlacements().empty());
    EXPECT_EQ(w.zone->Truck(), nullptr);
}

// ---- the waiting list and the arrow ---------------------------------------------------------------

TEST(TruckArrow, AWaitingTruckIsPointedAtUntilItsHoseIsPluggedIn) {
    SupplyWorld w;
    LevelManager::Instance()->StartLevel();
    auto* arrow = ArrowUI::Existing();
    ASSERT_NE(arrow, nullptr);
    w.tank->SetCurrentGasAmount(500);
    ASSERT_TRUE(w.zone->CallTruck(true));
    GasTankTruck* truck = w.zone->Truck();
    w.Stand(kFarAway, 0.5f);
    EXPECT_TRUE(w.station->GasTrucksWaiting().empty());
    EXPECT_EQ(arrow->Target(), nullptr);  // driving in: nothing to point at yet
    EXPECT_FALSE(arrow->IsShowing());
    ASSERT_TRUE(w.WaitAtTank(truck));
    w.Frames(2);
    ASSERT_EQ(w.station->GasTrucksWaiting().size(), 1u);
    EXPECT_EQ(w.station->WaitingTruckToPointAt(), truck);
    EXPECT_EQ(arrow->Target(), truck->ArrowTarget());
    // The truck is off the screen from across the forecourt: the arrow stands at the screen's edge.
    EXPECT_TRUE(arrow->IsShowing());
    EXPECT_FALSE(w.station->IsGasTankArrowShownBefore);

    // Carrying the hose the truck still waits (the arrow keeps its target; beside it, it is on screen).
    w.Stand(kTruckHose, 0.6f);  // the camera catches up
    ASSERT_EQ(truck->Action(), GasTankTruck::ActionType::HoldingHose);
    EXPECT_EQ(arrow->Target(), truck->ArrowTarget());
    EXPECT_FALSE(arrow->IsShowing());
    // Plugged in: it no longer waits, the arrow goes.
    w.Stand(kTankInlet, 0.05f);
    ASSERT_EQ(truck->Action(), GasTankTruck::ActionType::Pumping);
    w.Frames(1);
    EXPECT_EQ(arrow->Target(), nullptr);
    EXPECT_FALSE(arrow->IsShowing());
    EXPECT_EQ(w.station->GasTrucksWaiting().size(), 1u);  // still standing at the tank
    // Done: it leaves the list (and the first-time flag is kept).
    for (int i = 0; i < 60 * 30 && !w.station->GasTrucksWaiting().empty(); ++i) w.Frames(1);
    EXPECT_TRUE(w.station->GasTrucksWaiting().empty());
    EXPECT_TRUE(w.station->IsGasTankArrowShownBefore);
    EXPECT_EQ(arrow->Target(), nullptr);
}

TEST(TruckArrow, ATruckNobodyServesStopsBeingPointedAtWhenItLeaves) {
    SupplyWorld w;
    LevelManager::Instance()->StartLevel();
    auto* arrow = ArrowUI::Existing();
    ASSERT_TRUE(w.zone->CallTruck(false));
    GasTankTruck* truck = w.zone->Truck();
    w.Stand(kFarAway, 0.1f);
    ASSERT_TRUE(w.WaitAtTank(truck));
    w.Frames(2);
    EXPECT_TRUE(arrow->IsShowing());
    int shownFrames = 0, stops = 0;
    arrow->OnShowing().AddListener([&] { ++shownFrames; });
    arrow->OnShowStopped().AddListener([&] { ++stops; });
    w.Seconds(15.2f);
    EXPECT_EQ(truck->Action(), GasTankTruck::ActionType::GetOut);
    EXPECT_EQ(arrow->Target(), nullptr);
    EXPECT_FALSE(arrow->IsShowing());
    EXPECT_EQ(stops, 1);
    EXPECT_GT(shownFrames, 60 * 14);
    w.WaitUntilGone();
    EXPECT_TRUE(w.station->GasTrucksWaiting().empty());
}

TEST(TruckArrow, TheArrowSitsOnTheBoundsWhereTheLineToTheTargetLeavesThem) {
    const Utils::Rect bounds{0, 0, 100, 200};
    struct Case {
        const char* name;
        glm::vec2 start, end;
        bool hits;
        glm::vec2 at;
    };
    const Case cases[] = {
        {"right", {50, 100}, {150, 100}, true, {100, 100}},
        {"left and down", {50, 100}, {-50, 0}, true, {0, 50}},
        {"straight up (a vertical line)", {50, 100}, {50, 400}, true, {50, 200}},
        {"straight down", {50, 100}, {50, -10}, true, {50, 0}},
        {"inside the bounds", {20, 20}, {80, 180}, false, {}},
        {"a point", {150, 100}, {150, 100}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = ArrowUI::SegmentRectIntersection(c.start, c.end, bounds);
        ASSERT_EQ(p.has_value(), c.hits);
        if (p) {
            EXPECT_NEAR(p->x, c.at.x, 1e-3f);
            EXPECT_NEAR(p->y, c.at.y, 1e-3f);
        }
    }
}

TEST(TruckArrow, APointBehindTheCameraIsMirroredInFrontOfIt) {
    SupplyWorld w;
    Engine::Camera* camera = Engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const Engine::Transform& t = camera->transform();
    // Behind the camera and to its right: still to the right of the screen's middle.
    const glm::vec3 behindRight = t.position() - t.forward() * 5.0f + t.right() * 20.0f;
    const glm::vec2 p = ArrowUI::WorldToScreenPointProjected(*camera, behindRight);
    EXPECT_GT(p.x, camera->pixelWidth() * 0.5f);
    const glm::vec3 ahead = t.position() + t.forward() * 10.0f;
    const glm::vec2 q = ArrowUI::WorldToScreenPointProjected(*camera, ahead);
    EXPECT_NEAR(q.x, camera->pixelWidth() * 0.5f, 1.0f);
}

// ---- labels, sound and the first call's camera ---------------------------------------------------

TEST(TruckVisit, APaidTruckShowsWhatItChargesAndAFreeOneShowsOnlyTheFuel) {
    for (const bool isFree : {false, true}) {
        SCOPED_TRACE(isFree ? "free" : "paid");
        SupplyWorld w;
        w.tank->SetCurrentGasAmount(isFree ? 900 : 100);
        w.SetMoney(30);
        auto& audio = Engine::Audio::Current();
        audio.ClearHeard();
        ASSERT_TRUE(w.zone->CallTruck(isFree));
        GasTankTruck* truck = w.zone->Truck();
        ASSERT_TRUE(w.WaitAtTank(truck));
        EXPECT_EQ(audio.HeardCount(Sounds::TruckArrive), 1);
        const float price = w.zone->CurrentGasBasePrice;
        const std::string priceLabel = fmt::format("- {:.2f}$", price);
        w.Plug(truck);
        w.Stand(kAway, 1.0f);
        int priceLabels = 0;
        std::string last;
        for (int i = 0; i < 60 * 10 && truck->Action() == GasTankTruck::ActionType::Pumping; ++i) {
            w.Frames(1);
            const std::string& now = FloatingTexts::Instance()->LastText();
            if (now != last && now == priceLabel) ++priceLabels;
            if (now == priceLabel) EXPECT_EQ(now, priceLabel);
            last = now;
        }
        w.Frames(2);
        const float pumped = truck->FuelPumpedThisVisit();
        if (isFree) {
            EXPECT_EQ(priceLabels, 0);
            EXPECT_FLOAT_EQ(pumped, 100);
        } else {
            // 30 money at the price: a label for each price's worth spent, at most four a second.
            EXPECT_GE(priceLabels, 1);
            EXPECT_LE(priceLabels, static_cast<int>(30 / price) + 1);
            EXPECT_NEAR(pumped, 30 / price, 0.01f);
        }
        // The visit ends with the fuel it brought over the tank.
        EXPECT_EQ(FloatingTexts::Instance()->LastText(), fmt::format("+{:.0f} L", pumped));
    }
}

TEST(TruckVisit, TheFirstTruckEverIsPresentedByItsCameraAndThePlayerIsFreedAfter) {
    SupplyWorld w;
    auto* gameplay = GameplayController::Instance();
    ASSERT_FALSE(w.station->IsTruckCalledBefore);
    ASSERT_TRUE(w.zone->CallTruck(false));
    GasTankTruck* truck = w.zone->Truck();
    auto* camera = Engine::GameObject::Find("TruckCamera")->GetComponent<Engine::VirtualCamera>();
    auto* gameplayCamera = Engine::GameObject::Find("GameplayCamera")->GetComponent<Engine::VirtualCamera>();
    ASSERT_TRUE(camera && gameplayCamera);
    int focused = 0;
    truck->OnFocusCamera().AddListener([&] { ++focused; });
    EXPECT_EQ(gameplay->CurrentlyOnBoarding(), w.zone);
    w.Seconds(0.5f);  // past the delay before the move
    EXPECT_GT(camera->priority(), gameplayCamera->priority());
    EXPECT_TRUE(gameplay->HasAnyStoppers());
    EXPECT_FALSE(w.player->CanMove());
    w.Seconds(2.0f);
    EXPECT_EQ(focused, 1);
    w.Seconds(1.5f);  // the camera is given back, the player a moment later
    EXPECT_LT(camera->priority(), gameplayCamera->priority());
    w.Seconds(0.8f);
    EXPECT_FALSE(gameplay->HasAnyStoppers());
    EXPECT_TRUE(w.player->CanMove());
    w.Seconds(1.0f);
    EXPECT_EQ(gameplay->CurrentlyOnBoarding(), nullptr);

    // The next truck comes without a presentation.
    w.WaitAtTank(truck);
    w.Seconds(15.5f);
    w.WaitUntilGone();
    ASSERT_TRUE(w.zone->CallTruck(false));
    w.Seconds(0.5f);
    EXPECT_FALSE(gameplay->HasAnyStoppers());
    EXPECT_EQ(gameplay->CurrentlyOnBoarding(), nullptr);
}

TEST(TruckVisit, FuelFlowsThroughTheTrucksHoseWhileItPumpsAndTheFlowIsBackInThePoolWhenItLeaves) {
    SupplyWorld w;
    w.tank->SetCurrentGasAmount(880);  // 120 of room: about 5 s of pumping
    ASSERT_TRUE(w.zone->CallTruck(true));
    GasTankTruck* truck = w.zone->Truck();
    ASSERT_TRUE(w.WaitAtTank(truck));
    w.Plug(truck);
    GasTankHoseController* hose = truck->HoseController();
    w.Stand(kAway, 0.5f);
    EXPECT_TRUE(hose->GasPumpingObjs().empty());
    const auto out = [] {
        int n = 0;
        for (GasPumpingObj* o : Engine::FindObjectsOfType<GasPumpingObj>())
            if (o->gameObject().activeInHierarchy()) ++n;
        return n;
    };
    int framesWithFlow = 0, pumpingFrames = 0;
    for (int i = 0; i < 60 * 10 && truck->Action() == GasTankTruck::ActionType::Pumping; ++i) {
        w.Frames(1);
        if (hose->Status != GasTankHoseStatus::Pumping) continue;
        ++pumpingFrames;
        if (!hose->GasPumpingObjs().empty()) ++framesWithFlow;
        EXPECT_EQ(out(), static_cast<int>(hose->GasPumpingObjs().size()));
    }
    EXPECT_GT(pumpingFrames, 60 * 4);
    EXPECT_GT(framesWithFlow, pumpingFrames / 2);  // the flow shows nearly all the time
    w.Seconds(0.7f);
    EXPECT_TRUE(hose->GasPumpingObjs().empty());
    EXPECT_EQ(out(), 0);
    w.WaitUntilGone();
    EXPECT_EQ(out(), 0);
}

// ---- remote settings ----------------------------------------------------------------------------

struct RemoteSupplyWorld : Testing::GameRuntime {
    explicit RemoteSupplyWorld(const std::string& remote) : GameRuntime("forecourt-supply-remote") {
        auto source = std::make_unique<Engine::FileRemoteSettings>();
        source->AddText(remote, "test");
        Engine::RemoteSettings::Current().SetSource(std::move(source));
        rt.scenes().LoadScene("gas_station_1");
        for (int i = 0; i < 3; ++i) rt.Step(1.0f / 60);
    }
};

TEST(TruckSupplyRemote, TheStationTanksStartAmountAndTheTrucksSpeedComeFromRemoteWithinTheirRanges) {
    struct Case {
        const char* name;
        const char* remote;
        float tankAmount;
        float truckSpeed;
    };
    // The scene: 600 in the tank, trucks at 8.
    const Case cases[] = {
        {"nothing remote", "{}", 600, 8},
        {"both given", R"({"GasTank_StartGasAmount_21": 750, "GameSetting_GasTruckMoveSpeed": 14})", 750, 14},
        {"a start above the capacity fills it", R"({"GasTank_StartGasAmount_21": 5000})", 1000, 8},
        {"out of range keeps the scene's",
         R"({"GasTank_StartGasAmount_21": -40, "GameSetting_GasTruckMoveSpeed": 0})", 600, 8},
        {"another tank's id is not this one", R"({"GasTank_StartGasAmount_22": 10})", 600, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteSupplyWorld w(c.remote);
        auto* tank = Engine::GameObject::Find("StationTank_Gas")->GetComponent<GasTank>();
        auto* zone = Engine::GameObject::Find("GasTankZone_Gas")->GetComponent<GasTankZone>();
        EXPECT_FLOAT_EQ(tank->CurrentGasAmount(), c.tankAmount);
        ASSERT_TRUE(zone->CallTruck(false));
        ASSERT_NE(zone->Truck()->VehicleMover(), nullptr);
        EXPECT_FLOAT_EQ(zone->Truck()->VehicleMover()->BaseVehicleSpeed(), c.truckSpeed);
    }
}

TEST(TruckSupplyRemote, ASavedTankLevelWinsOverTheRemoteStartAmount) {
    Testing::TempDir saves("forecourt-supply-saved");
    for (int run = 0; run < 2; ++run) {
        Engine::Runtime rt(Testing::GameAssetsOptions());
        PebblewickGames::Game::Boot::RegisterAllComponents(rt.registry());
        rt.GetOrAddSystem<Engine::Storage>().SetDataFolder(saves.path());
        auto source = std::make_unique<Engine::FileRemoteSettings>();
        source->AddText(R"({"GasTank_StartGasAmount_21": 750})", "test");
        Engine::RemoteSettings::Current().SetSource(std::move(source));
        rt.scenes().LoadScene("gas_station_1");
        for (int i = 0; i < 3; ++i) rt.Step(1.0f / 60);
        auto* tank = Engine::GameObject::Find("StationTank_Gas")->GetComponent<GasTank>();
        if (run == 0) {
            EXPECT_FLOAT_EQ(tank->CurrentGasAmount(), 750);
            tank->SetCurrentGasAmount(320);
            for (int i = 0; i < 60; ++i) rt.Step(1.0f / 60);  // the save is written
        } else {
            EXPECT_FLOAT_EQ(tank->CurrentGasAmount(), 320);
        }
    }
}

}  // namespace
