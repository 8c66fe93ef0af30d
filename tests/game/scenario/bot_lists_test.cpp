// The scripted player reads what is out on the site from the kinds' registries instead of walking
// the scene: on the real site, before and after buying everything, with cars and notes about and
// objects hidden or on their way out, it must see exactly what the scene walk finds, in its order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/bot/out_on_site.h"
#include "game/core/characters/money.h"
#include "game/core/characters/stack_supply_point.h"
#include "game/core/characters/station_world.h"
#include "game/core/flow/level_manager.h"
#include "game/core/station/area.h"
#include "game/core/station/station_manager.h"
#include "game/core/station/vehicle_spline_mover.h"
#include "game/core/zones/buyable_zone.h"
#include "game/core/zones/gas_price_zone.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_hose_distributer.h"
#include "game/core/zones/gas_tank_zone.h"
#include "game/core/zones/money_generate_zone.h"
#include "game/core/zones/money_zone.h"
#include "game/core/zones/zone_activator.h"
#include "library/utils/contact_notifiers.h"

namespace {

using namespace StationTesting;
using PebblewickGames::Game::Bot::OnSiteShownOrHidden;
using PebblewickGames::Game::Bot::OutOnSite;
using PebblewickGames::Library::Utils::TriggerNotifier;

template <class T>
std::vector<std::string> Names(const std::vector<T*>& list) {
    std::vector<std::string> names;
    for (const T* item : list) names.push_back(item->gameObject().name());
    return names;
}

// The registry's list against the scene walk's, for one kind; the count it saw.
template <class T>
size_t ExpectSameAsTheWalk(const char* kind, const std::string& when, bool hiddenToo = false) {
    const std::vector<T*> walked = Engine::FindObjectsOfType<T>(hiddenToo);
    const std::vector<T*> listed = hiddenToo ? OnSiteShownOrHidden<T>() : OutOnSite<T>();
    EXPECT_EQ(listed, walked) << kind << " " << when << "\nlisted: " << testing::PrintToString(Names(listed))
                              << "\nwalked: " << testing::PrintToString(Names(walked));
    return listed.size();
}

struct Counts {
    size_t tankZones, racks, tanks, drops, buyables, piles, notes, generators, boards, areas, pads, supplies;
    size_t vehiclesShownOrHidden, triggers;
};

Counts ExpectEveryKindSameAsTheWalk(const std::string& when) {
    return {ExpectSameAsTheWalk<GasTankZone>("GasTankZone", when),
            ExpectSameAsTheWalk<GasTankHoseDistributer>("GasTankHoseDistributer", when),
            ExpectSameAsTheWalk<GasTank>("GasTank", when),
            ExpectSameAsTheWalk<StackDropPoint>("StackDropPoint", when),
            ExpectSameAsTheWalk<BuyableZone>("BuyableZone", when),
            ExpectSameAsTheWalk<MoneyZone>("MoneyZone", when),
            ExpectSameAsTheWalk<Money>("Money", when),
            ExpectSameAsTheWalk<MoneyGenerateZone>("MoneyGenerateZone", when),
            ExpectSameAsTheWalk<GasPriceZone>("GasPriceZone", when),
            ExpectSameAsTheWalk<Area>("Area", when),
            ExpectSameAsTheWalk<GasTankZoneActivator>("GasTankZoneActivator", when),
            ExpectSameAsTheWalk<StackSupplyPoint>("StackSupplyPoint", when),
            ExpectSameAsTheWalk<VehicleSplineMover>("VehicleSplineMover shown or hidden", when, true),
            ExpectSameAsTheWalk<TriggerNotifier>("TriggerNotifier", when)};
}

TEST(BotLists, WhatIsOutOnTheSiteIsWhatTheSceneWalkFindsInItsOrder) {
    StationWorld w;
    LevelManager::Instance()->StartLevel();
    w.Frames(1);
    const Counts fresh = ExpectEveryKindSameAsTheWalk("on a fresh site");
    EXPECT_GE(fresh.tankZones, 1u);
    EXPECT_GE(fresh.buyables, 1u);
    EXPECT_GE(fresh.areas, 1u);
    EXPECT_GT(fresh.notes, 0u);  // the notes lying on the money patch
    EXPECT_GT(fresh.drops, 0u);
    EXPECT_GT(fresh.pads, 0u);
    EXPECT_GT(fresh.supplies, 0u);

    // Everything bought, cars served for a minute: zones shown, notes taken from their pool.
    StationManager::Instance()->IsCeoTutorialShownBefore = true;
    for (BuyableZone* zone : Engine::FindObjectsOfType<BuyableZone>(true))
        if (!zone->IsBuyed()) zone->BuyNow(true);
    StationManager::Instance()->OnHoseAttachedToGasTank();
    w.Seconds(60);
    const Counts full = ExpectEveryKindSameAsTheWalk("with everything bought");
    EXPECT_GT(full.tanks, fresh.tanks);
    EXPECT_GT(full.racks, 0u);
    EXPECT_GT(full.piles, 0u);
    EXPECT_GT(full.boards, 0u);
    EXPECT_GT(full.vehiclesShownOrHidden, 0u);  // cars out and pooled, trucks waiting in theirs
    EXPECT_GT(full.triggers, fresh.triggers);

    // A zone hidden drops out with all below it; one being destroyed drops out at once, before
    // the end of the frame takes it.
    Engine::GameObject* tankZone = Engine::GameObject::Find("GasTankZone_Gas");
    ASSERT_NE(tankZone, nullptr);
    tankZone->SetActive(false);
    const std::vector<MoneyZone*> piles = OutOnSite<MoneyZone>();
    ASSERT_FALSE(piles.empty());
    Engine::Destroy(&piles.front()->gameObject());
    const Counts cut = ExpectEveryKindSameAsTheWalk("with the station tank hidden and a pile being destroyed");
    EXPECT_EQ(cut.tankZones, full.tankZones - 1);
    EXPECT_LT(cut.tanks, full.tanks);
    EXPECT_EQ(cut.piles, full.piles - 1);
    EXPECT_EQ(cut.vehiclesShownOrHidden, full.vehiclesShownOrHidden);  // hidden ones are listed still
    tankZone->SetActive(true);
    w.Frames(1);
    const Counts back = ExpectEveryKindSameAsTheWalk("with the station tank shown again");
    EXPECT_EQ(back.tankZones, full.tankZones);
}

}  // namespace
