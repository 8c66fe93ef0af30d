/*
 * Drives the fuel delivery truck through the station world and checks when it leaves, what it
 * charges and how much it puts into the tank. A test builds a TruckWorld, calls the truck through
 * the zone, waits until it offers its hose, then moves the player from the truck's hose to the
 * tank's inlet and away. The truck's action tells how far the visit has come, while the tank
 * amount and the Gold quantity show its effect.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/core/characters/station_world.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/station/station_manager.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_hose.h"
#include "game/core/zones/gas_tank_truck.h"
#include "game/core/zones/gas_tank_zone.h"

namespace {

using namespace StationTesting;

// By the truck's hose when it stands at the tank, at the tank's truck inlet, and away.
constexpr glm::vec3 kTruckHose{11.6f, 0, 2.8f};
constexpr glm::vec3 kTankInlet{10, 0, 0.4f};
constexpr glm::vec3 kAway{2.8f, 0, -2.6f};

// The base is constructed before these member initialisers run, so both lookups search a world
// that StationWorld has already set up.
struct TruckWorld : StationWorld {
    GasTankZone* zone = Find<GasTankZone>("GasTankZone_Gas");
    GasTank* tank = Find<GasTank>("StationTank_Gas");
    TruckWorld() {
        EXPECT_NE(zone, nullptr);
        Teleport(kAway);
        Seconds(0.2f);
    }
    double Money() const { return ProgressManager::Instance()->GetItemQuantity(ItemType::Gold); }
    void SetMoney(double m) { LevelManager::Instance()->SetItem(ItemType::Gold, m, "test"); }
    GasTankTruck* CallAndWaitAtTank(bool isFree) {
        EXPECT_TRUE(zone->CallTruck(isFree));
        GasTankTruck* truck = zone->Truck();
        // Gives the truck at most 1200 frames to arrive. The loop stops at the first action other
        // than None, so the check below also catches a truck that goes straight to some other
        // action.
        for (int i = 0; i < 60 * 20 && truck->Action() == GasTankTruck::ActionType::None; ++i) Frames(1);
        EXPECT_EQ(truck->Action(), GasTankTruck::ActionType::CanFillGas);
        return truck;
    }
    void Stand(glm::vec3 p, float seconds = 0.1f) {
        Teleport(p);
        Seconds(seconds);
    }
};

TEST(GasTankTruck, ATruckNobodyServesLeavesAfterFifteenSeconds) {
    TruckWorld w;
    GasTankTruck* truck = w.CallAndWaitAtTank(false);
    EXPECT_FALSE(w.zone->CanGasBasePriceChange);
    EXPECT_TRUE(StationManager::Instance()->IsTruckCalledBefore);
    EXPECT_FALSE(w.zone->CallTruck(false));  // one truck at a time
    // The two waits end at 14.8 s and 15.2 s, which brackets the fifteen seconds with room for
    // frame rounding on both sides.
    w.Seconds(14.8f);
    EXPECT_EQ(truck->Action(), GasTankTruck::ActionType::CanFillGas);
    w.Seconds(0.4f);
    EXPECT_EQ(truck->Action(), GasTankTruck::ActionType::GetOut);
    // It drives on to the exit, and the zone may call again.
    for (int i = 0; i < 60 * 30 && w.zone->Truck(); ++i) w.Frames(1);
    EXPECT_EQ(w.zone->Truck(), nullptr);
    EXPECT_TRUE(w.zone->CanGasBasePriceChange);
}

TEST(GasTankTruck, APaidTruckFillsAtTheFrozenPriceUntilTheMoneyIsExactlyZero) {
    TruckWorld w;
    w.tank->SetCurrentGasAmount(100);
    // 30 buys 30 / price units, for example 20 at 1.5. The tank has 900 units of room below its
    // 1000, so the money has to run out first.
    w.SetMoney(30);
    GasTankTruck* truck = w.CallAndWaitAtTank(false);
    const float price = w.zone->CurrentGasBasePrice;
    ASSERT_GT(price, 0);
    w.Stand(kTruckHose);
    ASSERT_EQ(truck->Action(), GasTankTruck::ActionType::HoldingHose);
    EXPECT_EQ(w.player->Action().CurrentState(), CharacterAction::HoldingHose);
    w.Stand(kTankInlet, 0.05f);
    ASSERT_EQ(truck->Action(), GasTankTruck::ActionType::Pumping);
    EXPECT_EQ(w.player->Action().CurrentState(), CharacterAction::None);
    w.Stand(kAway, 0.9f);
    // Only 0.95 s have passed since the player reached the inlet: 0.05 s there and 0.9 s away from
    // it.
    EXPECT_FLOAT_EQ(w.tank->CurrentGasAmount(), 100);  // a second before fuel flows
    for (int i = 0; i < 60 * 10 && truck->Action() == GasTankTruck::ActionType::Pumping; ++i) w.Frames(1);
    EXPECT_EQ(truck->Action(), GasTankTruck::ActionType::GetOut);
    EXPECT_EQ(w.Money(), 0.0);
    EXPECT_NEAR(w.tank->CurrentGasAmount(), 100 + 30 / price, 0.01f);
}

TEST(GasTankTruck, AFreeTruckFillsTheTankWithoutTouchingTheMoney) {
    TruckWorld w;
    // Leaves 40 units of room, so the fill ends on a full tank.
    w.tank->SetCurrentGasAmount(960);
    w.SetMoney(12);
    GasTankTruck* truck = w.CallAndWaitAtTank(true);
    w.Stand(kTruckHose);
    w.Stand(kTankInlet, 0.05f);
    w.Stand(kAway, 1);
    for (int i = 0; i < 60 * 10 && truck->Action() == GasTankTruck::ActionType::Pumping; ++i) w.Frames(1);
    EXPECT_FLOAT_EQ(w.tank->CurrentGasAmount(), 1000);
    EXPECT_EQ(w.Money(), 12.0);
}

}  // namespace
