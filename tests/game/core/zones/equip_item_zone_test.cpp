/*
 * Lends an item from an equip zone to the player, lets the loan run out and the zone recharge, and
 * checks each stage. The fixture builds a small zone inside the station world, with an item model
 * and two text labels, and wires it by hand. Each stage is then read from several sides that must
 * agree: the zone's status, the sign, the player and the equip data held by ProgressManager. The
 * loan's clock needs an active level, so the fixture starts the level unless told not to.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/core/characters/station_world.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/zones/equip_item_zone.h"

namespace {

using namespace StationTesting;

struct EquipWorld : StationWorld {
    EquipItemZone* zone = nullptr;
    Engine::Text* status = nullptr;
    Engine::Text* percentage = nullptr;
    Engine::GameObject* item = nullptr;

    explicit EquipWorld(bool startLevel = true) {
        auto* go = Engine::GameObject::Create("EquipZone_Hoverboard");
        item = Engine::GameObject::Create("HoverboardModel", &go->transform());
        auto* statusGo = Engine::GameObject::Create("Status", &go->transform());
        status = statusGo->AddComponent<Engine::Text>();
        auto* percentageGo = Engine::GameObject::Create("Percentage", &go->transform());
        percentage = percentageGo->AddComponent<Engine::Text>();
        zone = go->AddComponent<EquipItemZone>();
        // The 1, 2 and 3 given for the model and the two texts are keys into the object map in the
        // last argument. The short times, 2 seconds of loan and 1 of recharge, keep the run brief.
        SetFields(*zone,
                  {{"_equipZoneName", "hoverboard_zone"}, {"_remoteName", "Hoverboard"},
                   {"_equipType", static_cast<int>(EquippedItemType::Hoverboard)}, {"_activeTime", 2}, {"_rechargeTime", 1},
                   {"_itemModel", 1}, {"_statusText", 2}, {"_percentageText", 3}},
                  {{1, item}, {2, statusGo}, {3, percentageGo}});
        Frames(1);
        if (startLevel) LevelManager::Instance()->StartLevel();
    }
    const EquippedItemData& Saved() const { return ProgressManager::Instance()->GetEquipData(); }
};

TEST(EquipItemZone, LendsTheItemForItsTimeThenRechargesAndSavesTheLoan) {
    EquipWorld w;
    EXPECT_EQ(w.zone->Status(), EquipItemZoneStatus::Charged);
    EXPECT_EQ(w.status->text, "FREE");
    EXPECT_FALSE(w.percentage->gameObject().activeSelf());

    // With both arguments at 2 the loan starts whole: the remaining time runs down from 2 while
    // the saved total stays at 2.
    w.zone->ActivateEquipItem(2, 2);
    EXPECT_EQ(w.zone->Status(), EquipItemZoneStatus::Equipped);
    EXPECT_FALSE(w.item->activeSelf());  // in the player's hands
    EXPECT_TRUE(w.player->IsHoverboarding());
    EXPECT_EQ(w.Saved().EquipZoneName.value_or(""), "hoverboard_zone");
    EXPECT_EQ(w.Saved().EquipType, EquippedItemType::Hoverboard);
    w.Frames(1);
    EXPECT_EQ(w.status->text, "IN USE");
    EXPECT_EQ(w.percentage->text, "% 99");

    w.Seconds(1);  // half the loan: the remaining time is saved as it runs
    EXPECT_NEAR(w.Saved().EquipTimeRemaining, 1, 0.05f);
    EXPECT_FLOAT_EQ(w.Saved().TotalEquipTime, 2);

    // Together with the second already run this passes the 2 second loan by about 0.1, well short
    // of the 1 second recharge.
    w.Seconds(1.1f);
    EXPECT_EQ(w.zone->Status(), EquipItemZoneStatus::Charging);
    EXPECT_TRUE(w.item->activeSelf());
    EXPECT_FALSE(w.player->IsHoverboarding());
    EXPECT_FALSE(w.Saved().EquipZoneName.has_value());
    EXPECT_EQ(w.Saved().EquipType, EquippedItemType::None);
    EXPECT_EQ(w.status->text, "CHARGING");

    w.Seconds(1.1f);
    EXPECT_EQ(w.zone->Status(), EquipItemZoneStatus::Charged);
    EXPECT_EQ(w.status->text, "FREE");
}

TEST(EquipItemZone, TimeStandsStillWhileTheLevelIsNotActive) {
    EquipWorld w(false);  // before the first tap
    w.zone->ActivateEquipItem(2, 2);
    ASSERT_FALSE(LevelManager::Instance()->IsLevelActive());
    // Longer than the whole 2 second loan, so a running clock would have ended it.
    w.Seconds(3);
    EXPECT_EQ(w.zone->Status(), EquipItemZoneStatus::Equipped);
    EXPECT_FLOAT_EQ(w.zone->EquipRemainingTime(), 2);
}

}  // namespace
