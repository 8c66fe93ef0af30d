// The battery truck that refills the charger's store, on the real site: called at the store's pads
// (paid or after a rewarded ad), it drives in on its own road, the player carries its cable to the
// store, it charges the store at the store's speed and the frozen base price, and leaves. Also: the
// charge is conserved frame by frame, the store keeps its level across a restart, and the charger
// and the store stand where the game camera sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/core/characters/station_world.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/services/ads_service.h"
#include "game/core/station/station_manager.h"
#include "game/core/station/vehicle.h"
#include "game/core/zones/buyable_zone.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_hose.h"
#include "game/core/zones/gas_tank_hose_distributer.h"
#include "game/core/zones/gas_tank_truck.h"
#include "game/core/zones/gas_tank_zone.h"
#include "game/core/zones/zone_activator.h"
#include "game/report/conservation_audit.h"
#include "support/temp_dir.h"

namespace {

using namespace StationTesting;
using Action = GasTankTruck::ActionType;

// The charger bought, the player beside the store's pads with the site's camera on him.
struct ElectricSupplyWorld : StationWorld {
    GasTankZone* zone = Find<GasTankZone>("ElectricStoreZone");
    GasTankZone* petrolZone = Find<GasTankZone>("GasTankZone_Gas");
    StandInAdsService* ads = dynamic_cast<StandInAdsService*>(AdsService::Current());
    GasTank* store = nullptr;

    explicit ElectricSupplyWorld(bool buyCharger = true) { SetUp(buyCharger); }
    // A restart on a first world's saves.
    ElectricSupplyWorld(const Testing::SavesIn& saves, bool buyCharger = true) : StationWorld(saves) {
        SetUp(buyCharger);
    }
    void SetUp(bool buyCharger) {
        if (!zone || !petrolZone) throw std::runtime_error("no station tank zones on the site");
        store = zone->Tank();
        if (!buyCharger) return;
        Find<BuyableZone>("BuyableZone_Charger")->Buy(true);
        for (int f = 0; f < 60 * 10 && !player->CanMove(); ++f) Frames(1);
        Stand(Away(), 1.3f);
    }
    // Spots in site coordinates, from the scene's own objects.
    glm::vec3 At(const char* name, glm::vec3 local = {}) const {
        Engine::GameObject* go = Engine::GameObject::Find(name);
        if (!go) throw std::runtime_error(std::string("no ") + name);
        return Flat(go->transform().TransformPoint(local));
    }
    glm::vec3 PaidPad() const { return At("CallElectricTruckPad"); }
    glm::vec3 FreePad() const { return At("FreeElectricTruckPad"); }
    glm::vec3 StoreInlet() const { return At("StoreTruckCableZone"); }
    glm::vec3 TruckCable(GasTankTruck& truck) const {
        // The middle of the truck's cable trigger volume.
        return Flat(truck.transform().Find("HoseZone")->TransformPoint({-1.9f, 0, -1.4f}));
    }
    glm::vec3 Away() const { return At("StackSupply", {1.5f, 0, 2.5f}); }
    static glm::vec3 Flat(glm::vec3 p) { return {p.x, 0, p.z}; }

    double Money() const { return ProgressManager::Instance()->GetItemQuantity(ItemType::Gold); }
    void SetMoney(double m) { LevelManager::Instance()->SetItem(ItemType::Gold, m, "test"); }
    void Stand(glm::vec3 p, float seconds = 0.1f) {
        Teleport(p);
        Seconds(seconds);
    }
    // Frames until the truck stands offering its cable; the seconds it took (negative: never).
    float WaitAtStore(GasTankTruck& truck) {
        const float from = Engine::Time::time();
        for (int i = 0; i < 60 * 30 && truck.Action() == Action::None; ++i) Frames(1);
        return truck.Action() == Action::CanFillGas ? Engine::Time::time() - from : -1;
    }
    void Plug(GasTankTruck& truck) {
        Stand(TruckCable(truck));
        ASSERT_EQ(truck.Action(), Action::HoldingHose);
        Stand(StoreInlet(), 0.05f);
        ASSERT_EQ(truck.Action(), Action::Pumping);
    }
    void WaitWhilePumping(GasTankTruck& truck) {
        for (int i = 0; i < 60 * 120 && truck.Action() == Action::Pumping; ++i) Frames(1);
    }
    void WaitUntilGone() {
        for (int i = 0; i < 60 * 30 && zone->Truck(); ++i) Frames(1);
    }
};

TEST(ElectricTruck, TheStoreIsTheElectricStationsTankWithItsOwnPadsRoadAndBatteryTruck) {
    ElectricSupplyWorld w;
    ASSERT_NE(w.store, nullptr);
    EXPECT_EQ(w.zone->Station(), StationType::Electric);
    EXPECT_EQ(w.store->Station(), StationType::Electric);
    EXPECT_EQ(w.store->FillType(), GasTankFillType::Battery);
    EXPECT_TRUE(w.zone->Unlocked);
    EXPECT_NE(w.zone->Spline(), w.petrolZone->Spline());
    ASSERT_NE(w.zone->PaidActivator(), nullptr);
    ASSERT_NE(w.zone->FreeActivator(), nullptr);
    EXPECT_NE(w.zone->PaidActivator(), w.petrolZone->PaidActivator());
    // The free call is named after the electric area.
    EXPECT_EQ(w.zone->FreeCallRequestName(), GasTankZone::FreeCallRequestPrefix + "electric_0");

    ASSERT_TRUE(w.zone->CallTruck(false));
    GasTankTruck* truck = w.zone->Truck();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->Station(), StationType::Electric);
    EXPECT_EQ(truck->CurrentGasTankZone(), w.zone);
    EXPECT_EQ(truck->gameObject().name().rfind("battery_truck", 0), 0u) << truck->gameObject().name();
    // The petrol station's pads still call its own truck meanwhile.
    EXPECT_EQ(w.petrolZone->Truck(), nullptr);
    ASSERT_TRUE(w.petrolZone->CallTruck(true));
    ASSERT_NE(w.petrolZone->Truck(), nullptr);
    EXPECT_NE(w.petrolZone->Truck(), truck);
    EXPECT_EQ(w.petrolZone->Truck()->Station(), StationType::Gas);
}

TEST(ElectricTruck, TheStoresPadsAndTruckComeOnlyWithTheCharger) {
    ElectricSupplyWorld w(false);
    w.SetMoney(500);
    Engine::GameObject* pad = &w.zone->PaidActivator()->gameObject();
    EXPECT_FALSE(pad->activeInHierarchy());
    EXPECT_FALSE(w.zone->FreeActivator()->gameObject().activeInHierarchy());
    EXPECT_FALSE(w.zone->Tank()->gameObject().activeInHierarchy());
    // Pads not out on the site are not to be used (by the player or anyone playing for him).
    EXPECT_FALSE(w.zone->PaidActivator()->IsZoneAvailable());
    EXPECT_FALSE(w.zone->FreeActivator()->IsZoneAvailable());
    w.Find<BuyableZone>("BuyableZone_Charger")->Buy(true);
    w.Frames(2);
    EXPECT_TRUE(pad->activeInHierarchy());
    EXPECT_TRUE(w.zone->FreeActivator()->gameObject().activeInHierarchy());
    EXPECT_TRUE(w.zone->Tank()->gameObject().activeInHierarchy());
    w.Seconds(1);  // the purchase's camera shot gives the player back
    EXPECT_TRUE(w.zone->PaidActivator()->IsZoneAvailable());
}

// A paid truck called from its pad: the drive in, the cable offered after 0.7 s, the player's carry,
// a second before the charge flows, the store's speed, the price frozen at the call, the level
// reached and saved, and the truck gone with the pads free again.
TEST(ElectricTruck, APaidTruckChargesTheStoreFullAtItsSpeedAndPriceAndLeaves) {
    ElectricSupplyWorld w;
    LevelManager::Instance()->StartLevel();
    w.store->SetCurrentGasAmount(1000);  // 500 of room
    w.SetMoney(5000);
    w.Stand(w.PaidPad(), 2.0f);
    GasTankTruck* truck = w.zone->Truck();
    ASSERT_NE(truck, nullptr);
    EXPECT_FALSE(truck->IsFree());
    EXPECT_FALSE(w.zone->CanGasBasePriceChange);
    const float price = w.zone->CurrentGasBasePrice;
    ASSERT_GT(price, 0);
    EXPECT_FALSE(w.zone->PaidActivator()->GasTankZoneCanActivate);  // one truck at a time
    w.Stand(w.Away());

    const float drive = w.WaitAtStore(*truck);
    ASSERT_GT(drive, 0.7f);
    EXPECT_LT(drive, 20);
    ASSERT_EQ(StationManager::Instance()->WaitingTruckToPointAt(), truck);
    w.Plug(*truck);
    const float pluggedAt = Engine::Time::time();
    const double moneyAtPlug = w.Money();
    const float levelAtPlug = w.store->CurrentGasAmount();
    w.Stand(w.Away(), 0.9f);  // nothing flows in the first second
    EXPECT_FLOAT_EQ(w.store->CurrentGasAmount(), levelAtPlug);
    EXPECT_DOUBLE_EQ(w.Money(), moneyAtPlug);
    w.Seconds(2);
    // At the store's speed, each unit at the price frozen when the truck was called.
    const float charged = w.store->CurrentGasAmount() - levelAtPlug;
    const float flowing = Engine::Time::time() - pluggedAt - GasTankTruck::StartPumpingDelay;
    EXPECT_NEAR(charged, w.store->PumpSpeed() * flowing, w.store->PumpSpeed() * 2 * StationWorld::kFrame);
    EXPECT_NEAR(moneyAtPlug - w.Money(), charged * price, 0.01);

    w.WaitWhilePumping(*truck);
    EXPECT_EQ(truck->Action(), Action::GetOut);
    EXPECT_FLOAT_EQ(w.store->CurrentGasAmount(), w.store->MaxGasAmount());
    // (Each frame's share is paid as asked for; the store's float level rounds it, a little either way.)
    const double paidFor = (w.store->MaxGasAmount() - levelAtPlug) * price;
    EXPECT_NEAR(moneyAtPlug - w.Money(), paidFor, paidFor * 1e-3);
    EXPECT_FLOAT_EQ(truck->FuelPumpedThisVisit(), 500);
    const PlayerGasTank* saved = ProgressManager::Instance()->GetGasTank(w.store->ProgressId());
    ASSERT_NE(saved, nullptr);
    EXPECT_FLOAT_EQ(saved->CurrentGasAmount, w.store->MaxGasAmount());
    EXPECT_EQ(w.store->LitBatteryCells(), 4);

    w.WaitUntilGone();
    EXPECT_EQ(w.zone->Truck(), nullptr);
    EXPECT_TRUE(w.zone->CanGasBasePriceChange);
    EXPECT_TRUE(w.zone->PaidActivator()->CanBeActivated);
    EXPECT_TRUE(StationManager::Instance()->GasTrucksWaiting().empty());
}

TEST(ElectricTruck, MoneyRunningOutEndsTheChargeWithThePlayerAtExactlyZero) {
    ElectricSupplyWorld w;
    w.store->SetCurrentGasAmount(100);
    w.SetMoney(40);
    ASSERT_TRUE(w.zone->CallTruck(false));
    GasTankTruck* truck = w.zone->Truck();
    const float price = w.zone->CurrentGasBasePrice;
    ASSERT_GT(w.WaitAtStore(*truck), 0);
    w.Plug(*truck);
    w.Stand(w.Away());
    w.WaitWhilePumping(*truck);
    EXPECT_EQ(truck->Action(), Action::GetOut);
    EXPECT_EQ(w.Money(), 0.0);
    EXPECT_NEAR(w.store->CurrentGasAmount(), 100 + 40 / price, 0.01f);
}

TEST(ElectricTruck, OnlyASucceededAdOnTheFreePadSendsAFreeTruckThatCostsNothing) {
    for (const auto answer : {SDKAdsResponseType::Success, SDKAdsResponseType::Fail}) {
        const bool success = answer == SDKAdsResponseType::Success;
        SCOPED_TRACE(success ? "success" : "failed");
        ElectricSupplyWorld w;
        w.ads->SetAnswer(answer);
        w.SetMoney(25);
        w.store->SetCurrentGasAmount(1400);
        w.Stand(w.FreePad(), 2.0f);
        ASSERT_EQ(w.ads->RequestedPlacements().size(), 1u);
        EXPECT_EQ(w.ads->RequestedPlacements()[0], w.zone->FreeCallRequestName());
        w.Stand(w.Away(), 1.2f);
        EXPECT_EQ(w.petrolZone->Truck(), nullptr);
        GasTankTruck* truck = w.zone->Truck();
        ASSERT_EQ(truck != nullptr, success);
        if (!truck) {
            EXPECT_TRUE(w.zone->FreeActivator()->CanBeActivated);  // it may be tried again
            continue;
        }
        EXPECT_TRUE(truck->IsFree());
        ASSERT_GT(w.WaitAtStore(*truck), 0);
        w.Plug(*truck);
        w.Stand(w.Away());
        w.WaitWhilePumping(*truck);
        EXPECT_FLOAT_EQ(w.store->CurrentGasAmount(), w.store->MaxGasAmount());
        EXPECT_EQ(w.Money(), 25.0);
    }
}

// Its road crosses the entry of the lane the charger's cars queue on: with cars coming and going
// for a few minutes, every truck called gets to the store and back off the site.
TEST(ElectricTruck, AmidTheStationsTrafficEveryTruckReachesTheStoreAndLeaves) {
    ElectricSupplyWorld w;
    StationManager::Instance()->OnHoseAttachedToGasTank();  // the first hose laid: cars come to every pump
    LevelManager::Instance()->StartLevel();
    for (GasTank* tank : Engine::FindObjectsOfType<GasTank>()) tank->SetCurrentGasAmount(tank->MaxGasAmount());
    w.Seconds(40);  // lanes fill up
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        int cars = 0;
        for (Vehicle* car : Engine::FindObjectsOfType<Vehicle>())
            if (car->gameObject().activeInHierarchy()) ++cars;
        EXPECT_GE(cars, 3);  // there is traffic
        w.store->SetCurrentGasAmount(w.store->MaxGasAmount() - 100);
        ASSERT_TRUE(w.zone->CallTruck(true));
        GasTankTruck* truck = w.zone->Truck();
        const float drive = w.WaitAtStore(*truck);
        ASSERT_GT(drive, 0);
        EXPECT_LT(drive, 25);
        w.Plug(*truck);
        w.Stand(w.Away());
        w.WaitWhilePumping(*truck);
        EXPECT_FLOAT_EQ(w.store->CurrentGasAmount(), w.store->MaxGasAmount());
        w.WaitUntilGone();
        ASSERT_EQ(w.zone->Truck(), nullptr);
        w.Seconds(10);
    }
}

TEST(ElectricTruck, NobodyTakingTheCableSendsTheTruckAwayAfterFifteenSeconds) {
    ElectricSupplyWorld w;
    w.store->SetCurrentGasAmount(300);
    ASSERT_TRUE(w.zone->CallTruck(true));
    GasTankTruck* truck = w.zone->Truck();
    ASSERT_GT(w.WaitAtStore(*truck), 0);
    w.Seconds(14.8f);
    EXPECT_EQ(truck->Action(), Action::CanFillGas);
    w.Seconds(0.4f);
    EXPECT_EQ(truck->Action(), Action::GetOut);
    w.WaitUntilGone();
    EXPECT_EQ(w.zone->Truck(), nullptr);
    EXPECT_FLOAT_EQ(w.store->CurrentGasAmount(), 300);
}

// Frame by frame while a truck charges the store and the cable charges a dry charger from it, the
// station's stores change only by what the truck brought; the store counts as a station tank.
TEST(ElectricTruck, TheChargeIsConservedFrameByFrameAndTheStoreIsCountedAsAStationTank) {
    ElectricSupplyWorld w;
    auto* charger = w.Find<GasTank>("ChargerTank");
    ASSERT_NE(charger, nullptr);
    w.store->SetCurrentGasAmount(200);
    charger->SetCurrentGasAmount(0);
    PebblewickGames::Game::Report::ConservationAudit audit;
    audit.Begin();
    const float storeStart = w.store->CurrentGasAmount();
    ASSERT_TRUE(w.zone->CallTruck(true));
    GasTankTruck* truck = w.zone->Truck();
    for (int i = 0; i < 60 * 30 && truck->Action() == Action::None; ++i) {
        w.Frames(1);
        audit.AfterFrame();
    }
    ASSERT_EQ(truck->Action(), Action::CanFillGas);
    w.Plug(*truck);
    // The cable from the store's rack to the charger while the truck charges the store.
    auto* rack = w.Find<GasTankHoseDistributer>("CableRack");
    w.Stand(w.At("CableRack", {0, 0, -0.7f}), 1.0f);
    w.Stand(w.At("ChargerTank", {0, 0, 1.45f}), 0.05f);
    ASSERT_EQ(rack->ActiveHoses().size(), 1u);
    for (int i = 0; i < 60 * 90 && (truck->Action() == Action::Pumping || !rack->ActiveHoses().empty()); ++i) {
        w.Frames(1);
        audit.AfterFrame();
        ASSERT_TRUE(audit.Fuel().ok) << "frame " << i << ": " << audit.Fuel().worstFrameExcess;
    }
    const double delivered = truck->FuelPumpedThisVisit();
    EXPECT_GT(delivered, 0);
    EXPECT_NEAR(audit.Fuel().deliveredByTrucks, delivered, 0.05);  // a float sum of 1600 units
    EXPECT_GT(audit.Fuel().throughHoses, 0);
    EXPECT_TRUE(audit.Fuel().ok);
    EXPECT_FLOAT_EQ(w.store->CurrentGasAmount(), w.store->MaxGasAmount());
    EXPECT_GT(charger->CurrentGasAmount(), 0);
    // What the store has now is what it had, plus the truck's, less what the cable gave.
    EXPECT_NEAR(w.store->CurrentGasAmount(), storeStart + delivered - audit.Fuel().throughHoses, 0.05);

    audit.TakeFuelFigures();
    const float petrol = w.petrolZone->Tank()->CurrentGasAmount();
    EXPECT_NEAR(audit.Fuel().stationTanks, petrol + w.store->CurrentGasAmount(), 0.01);
}

// The store sits under the charger, not under its zone: with the zone hidden the store still
// holds its charge, so the books count it as a station tank while the player sees none there.
TEST(ElectricTruck, AHiddenZonesStoreIsAStationTankForTheBooksButNotOutOnTheSite) {
    ElectricSupplyWorld w;
    GasTank* petrol = w.petrolZone->Tank();
    auto* charger = w.Find<GasTank>("ChargerTank");
    ASSERT_NE(petrol, nullptr);
    ASSERT_NE(charger, nullptr);
    w.store->SetCurrentGasAmount(300);
    struct Case {
        const char* tank;
        GasTank* which;
        bool outOnSite, every;
    };
    auto expectStationTanks = [](const std::vector<Case>& cases, const char* when) {
        for (const Case& c : cases) {
            EXPECT_EQ(GasTankZone::IsStationTank(*c.which, StationTankZones::OutOnSite), c.outOnSite) << c.tank << when;
            EXPECT_EQ(GasTankZone::IsStationTank(*c.which, StationTankZones::Every), c.every) << c.tank << when;
        }
    };
    expectStationTanks(
        {{"petrol", petrol, true, true}, {"store", w.store, true, true}, {"charger", charger, false, false}},
        " with every zone out");

    w.zone->gameObject().SetActive(false);
    ASSERT_TRUE(w.store->isActiveAndEnabled());
    expectStationTanks(
        {{"petrol", petrol, true, true}, {"store", w.store, false, true}, {"charger", charger, false, false}},
        " with the store's zone hidden");
    PebblewickGames::Game::Report::ConservationAudit audit;
    audit.TakeFuelFigures();
    EXPECT_NEAR(audit.Fuel().stationTanks, petrol->CurrentGasAmount() + 300, 0.01);
    // Every tank counted once, on one side or the other.
    double everyTank = 0;
    for (GasTank* tank : Engine::FindObjectsOfType<GasTank>()) everyTank += tank->CurrentGasAmount();
    EXPECT_NEAR(audit.Fuel().stationTanks + audit.Fuel().pumpTanks, everyTank, 0.01);
    EXPECT_GT(audit.Fuel().pumpTanks, 0);  // the charger's and the pumps'
}

TEST(ElectricTruck, TheStoresLevelAfterARefillIsThereAfterARestart) {
    Testing::TempDir saves("forecourt-electric-restart");
    float level = 0;
    {
        ElectricSupplyWorld w(Testing::SavesIn{saves.path()});
        w.store->SetCurrentGasAmount(600);
        ASSERT_TRUE(w.zone->CallTruck(true));
        GasTankTruck* truck = w.zone->Truck();
        ASSERT_GT(w.WaitAtStore(*truck), 0);
        w.Plug(*truck);
        w.Stand(w.Away(), 4.0f);  // quit while it charges
        ASSERT_EQ(truck->Action(), Action::Pumping);
        level = w.store->CurrentGasAmount();
        ASSERT_GT(level, 600 + 2 * w.store->PumpSpeed());
        w.rt.SendApplicationQuit();
    }
    ElectricSupplyWorld again(Testing::SavesIn{saves.path()}, false);
    ASSERT_TRUE(again.zone->Tank()->gameObject().activeInHierarchy());  // the charger stays bought
    EXPECT_FLOAT_EQ(again.zone->Tank()->CurrentGasAmount(), level);
    EXPECT_EQ(again.zone->Truck(), nullptr);  // a visit is not kept: the pads call the next one
    EXPECT_TRUE(again.zone->CanGasBasePriceChange);
}

// Standing by the charger, and by the store, the game camera has it on screen with nothing in
// between (the shop stood in front of them once).
TEST(ElectricTruck, TheGameCameraSeesTheChargerAndTheStore) {
    ElectricSupplyWorld w;
    struct Case {
        const char* name;
        const char* standBy;
        glm::vec3 offset;
        const char* seen;  // the object whose collider the view must reach first
    };
    const Case cases[] = {
        {"charger", "ChargerBuilt", {0, 0, 0}, "ChargerBuilt"},
        {"store", "ElectricStore", {0, 0, 0}, "ElectricStore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* seen = Engine::GameObject::Find(c.seen);
        ASSERT_NE(seen, nullptr);
        // A few steps south of it, where a player walks up to it.
        w.Stand(w.At(c.standBy) + glm::vec3(0, 0, -3.5f), 2.0f);
        Engine::Camera* camera = Engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 eye = camera->transform().position();
        for (const float height : {0.4f, 1.0f, 1.6f}) {
            const glm::vec3 target = seen->transform().position() + glm::vec3(0, height, 0);
            const glm::vec3 vp = camera->WorldToViewportPoint(target);
            EXPECT_GT(vp.z, 0);
            EXPECT_TRUE(vp.x > 0.05f && vp.x < 0.95f && vp.y > 0.05f && vp.y < 0.95f) << vp.x << ", " << vp.y;
            Engine::RaycastHit hit;
            ASSERT_TRUE(Engine::Physics::Raycast(eye, glm::normalize(target - eye), hit, 1e4f,
                                                 Engine::LayerMask::DefaultRaycastLayers,
                                                 Engine::QueryTriggerInteraction::Ignore));
            EXPECT_EQ(&hit.collider->gameObject(), seen) << "height " << height << ": the view meets "
                                                         << hit.collider->gameObject().name();
        }
    }
}

}  // namespace
