// The scripted player meets the free-truck offer (opened by the paid call pad when the pocket is
// empty) and answers it through the panel's buttons, as a player would; and it calls each tank's
// own truck.
#include <gtest/gtest.h>

#include "game/bot/game_bot.h"
#include "game/core/characters/station_world.h"
#include "game/core/flow/level_manager.h"
#include "game/core/services/ads_service.h"
#include "game/core/zones/buyable_zone.h"
#include "game/core/zones/free_call_truck_ui.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_truck.h"
#include "game/core/zones/gas_tank_zone.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace {

using namespace StationTesting;
using PebblewickGames::Game::Bot::GameBot;

constexpr glm::vec3 kPaidPad{5.0f, 0, -1.2f};
constexpr glm::vec3 kAway{1, 0, -5};

TEST(BotOffer, TheBotTakesTheFreeTruckWhenTheTankHasRoomAndAnAdCanShowElseClosesTheOffer) {
    struct Case {
        const char* what;
        float tankShare;
        bool adReady;
        bool takes;
    };
    const Case cases[] = {
        {"a low tank and an ad to show", 0.2f, true, true},
        {"a full tank", 1.0f, true, false},
        {"a low tank but no ad to show", 0.2f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StationWorld w;
        LevelManager::Instance()->StartLevel();
        auto* zone = w.Find<GasTankZone>("GasTankZone_Gas");
        auto* offer = w.Find<FreeCallTruckUI>("FreeCallTruckUI");
        auto* ads = dynamic_cast<StandInAdsService*>(AdsService::Current());
        ASSERT_TRUE(zone && offer && ads);
        GasTank& tank = *zone->Tank();
        tank.SetCurrentGasAmount(tank.MaxGasAmount() * c.tankShare);
        w.Teleport(kAway);
        w.Seconds(0.6f);  // pads ignore a player who was on them as they came up
        LevelManager::Instance()->SetItem(ItemType::Gold, 0, "test");
        if (!c.adReady) Utils::EventManager::TriggerEvent(SdkManagerRewardAdAvailabilityEvent{false});
        // Onto the paid pad with an empty pocket: the offer opens and holds the player.
        w.Teleport(kPaidPad);
        w.Seconds(0.1f);
        ASSERT_TRUE(offer->IsShowing());
        ASSERT_FALSE(w.player->CanMove());

        GameBot bot(w.rt);
        for (int i = 0; i < 30 && offer->IsShowing(); ++i) {
            bot.BeforeFrame();
            w.Frames(1);
        }
        EXPECT_FALSE(offer->IsShowing()) << "answered within half a second";
        EXPECT_EQ(bot.Stats().freeTrucksAsked, c.takes ? 1 : 0);
        EXPECT_EQ(bot.Stats().freeTrucksDeclined, c.takes ? 0 : 1);
        // The stand-in's ad runs its second, then the free truck is on its way; a refused offer
        // asked for no ad.
        for (int i = 0; i < 90; ++i) {
            bot.BeforeFrame();
            w.Frames(1);
        }
        if (c.takes) {
            ASSERT_EQ(ads->RequestedPlacements().size(), 1u);
            EXPECT_EQ(ads->RequestedPlacements()[0], zone->FreeCallRequestName());
            ASSERT_NE(zone->Truck(), nullptr);
            EXPECT_TRUE(zone->Truck()->IsFree());
            // (The first truck of a game is shown arriving, which holds the player a while.)
        } else {
            EXPECT_TRUE(ads->RequestedPlacements().empty());
            EXPECT_EQ(zone->Truck(), nullptr);
            EXPECT_TRUE(w.player->CanMove()) << "the refused offer lets the player go";
        }
    }
}

// With the battery truck out for the charger's store, the petrol tank running low still gets its
// own truck: the call goal is not taken as done because some other tank's truck is out.
TEST(BotTrucks, AnotherTanksTruckOutDoesNotCountAsThisTanksCall) {
    StationWorld w;
    LevelManager::Instance()->StartLevel();
    w.Find<BuyableZone>("BuyableZone_Charger")->Buy(true);
    w.Seconds(0.6f);
    auto* petrol = w.Find<GasTankZone>("GasTankZone_Gas");
    auto* electric = w.Find<GasTankZone>("ElectricStoreZone");
    ASSERT_TRUE(petrol && electric);
    ASSERT_TRUE(electric->CallTruck(true));
    ASSERT_NE(electric->Truck(), nullptr);
    GasTank& tank = *petrol->Tank();
    tank.SetCurrentGasAmount(tank.MaxGasAmount() * 0.1f);
    LevelManager::Instance()->SetItem(ItemType::Gold, 5000, "test");

    GameBot bot(w.rt);
    for (int i = 0; i < 60 * 30 && !petrol->Truck(); ++i) {
        bot.BeforeFrame();
        w.Frames(1);
    }
    EXPECT_NE(petrol->Truck(), nullptr) << "the petrol tank's truck was called";
    const auto& started = bot.Stats().started;
    const auto calls = started.find(PebblewickGames::Game::Bot::BotTask::CallTruck);
    ASSERT_NE(calls, started.end());
    EXPECT_LE(calls->second, 2) << "one walk to the pad, not a goal begun every frame";
}

}  // namespace
