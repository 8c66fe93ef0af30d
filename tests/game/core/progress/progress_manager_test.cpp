// The progress manager on a real preference store in a temporary data folder: start-up, repairs,
// coalesced writes on the game clock, writes at pause and quit, and the operations' edge cases.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/field_io.h"
#include "engine/core/time.h"
#include "engine/io/file_ops.h"
#include "game/core/services/haptic_manager.h"
#include "library/utils/event_manager.h"
#include "progress_world.h"
#include "support/log_capture.h"

namespace {

using namespace ProgressTesting;
namespace Utils = PebblewickGames::Library::Utils;

// An unreadable fixture becomes empty text. Json() throws on that and a direct comparison fails,
// so the test that asked for it can't pass by accident.
std::string Fixture(const std::string& name) {
    return Engine::ReadWholeFile(std::string(FORECOURT_TEST_FIXTURES) + "/progress/" + name).value_or("");
}

// The ordered variant keeps members in document order, so a document that is edited and dumped
// again differs only by the edit. Malformed text throws.
nlohmann::ordered_json Json(const std::string& text) { return nlohmann::ordered_json::parse(text); }

// Builds a pick-up that adds to the Gold total. With AddItemQuantity cleared, the same event sets
// the total instead, which the event test below relies on.
PickableItemEvent Money(double amount) {
    PickableItemEvent e;
    e.PickedItem = {ItemType::Gold, amount};
    e.AddItemQuantity = true;
    e.Source = "item_picker";
    return e;
}

TEST(ProgressManager, FirstStartBuildsANewGameAndWritesItOnceInDocumentOrder) {
    World w;
    ProgressManager* pm = w.Start(100);
    EXPECT_EQ(pm->WriteCount(), 1);
    EXPECT_FALSE(pm->IsSaveQueued());
    // Compared as raw text rather than parsed, so member order, spacing and number format all
    // count.
    EXPECT_EQ(w.Stored(), Fixture("new_game.json"));
    EXPECT_EQ(pm->GetItemQuantity(ItemType::Gold), 100);
    EXPECT_EQ(pm->GetCurrentLevelIndex(), 1);
    EXPECT_EQ(pm->GetCurrentLevel(), "gas_station_1");
}

TEST(ProgressManager, ANewGameTakesTheHapticsSwitchOfTheHapticsManager) {
    World w;
    auto* haptics = Engine::GameObject::Create("HapticManager")->AddComponent<HapticManager>();
    // Set before the start, because a new game copies the switch while it is being built; the
    // stored document is expected to hold it straight away.
    haptics->IsEnabled = false;
    ProgressManager* pm = w.Start();
    EXPECT_FALSE(pm->GetHapticEnabled());
    EXPECT_EQ(Json(w.Stored())["HapticEnabled"], false);
}

// In the splash scene the haptics manager comes after this one: both are created with their scene
// values, then woken in order, so the new game is built before the haptics manager wakes.
TEST(ProgressManager, ANewGameTakesTheSwitchOfAHapticsManagerThatHasNotWokenYet) {
    // Both values are tried, since one alone could match a built-in default and pass without the
    // switch being read.
    for (const bool sceneSwitch : {false, true}) {
        SCOPED_TRACE(sceneSwitch);
        World w;
        auto* go = Engine::GameObject::Create("GameManagers");
        // Keeping the object inactive holds back waking until both components exist with their
        // scene values; SetActive(true) then wakes them in the order they were added.
        go->SetActive(false);
        auto* pm = go->AddComponent<ProgressManager>();
        pm->Levels = {{"gas_station_1", 11}};
        auto* haptics = go->AddComponent<HapticManager>();
        haptics->IsEnabled = sceneSwitch;
        go->SetActive(true);
        EXPECT_EQ(pm->GetHapticEnabled(), sceneSwitch);
        EXPECT_EQ(Json(w.Stored())["HapticEnabled"], sceneSwitch);
        // Looking up the haptics manager before it woke must not leave another object registered
        // as the instance.
        EXPECT_EQ(HapticManager::Instance(), haptics);
    }
}

// The scene value is 100 in each case. A usable remote value wins over it, an unusable one falls
// back to it with a warning, and a missing one falls back silently because that is a normal
// configuration.
TEST(ProgressManager, RemoteStartingMoneyReplacesTheSceneValueAndANegativeOneGivesTheSceneValue) {
    struct Case {
        const char* remote;
        double gold;
        bool warns;
    };
    const Case cases[] = {
        {R"({"GameSetting_PlayerMoneyOnGameStart": 750})", 750, false},
        {R"({"GameSetting_PlayerMoneyOnGameStart": -1})", 100, true},  // outside its range: the scene value
        {R"({"GameSetting_PlayerMoneyOnGameStart": "lots"})", 100, true},  // wrong type: the scene value
        {R"({})", 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote);
        Testing::LogCapture log;
        World w(c.remote);
        ProgressManager* pm = w.Start(100);
        EXPECT_EQ(pm->GetItemQuantity(ItemType::Gold), c.gold);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning) > 0, c.warns) << log.Dump();
        EXPECT_EQ(Json(w.Stored())["Items"][0]["Quantity"], c.gold);
    }
}

TEST(ProgressManager, AStoredGameIsLoadedAndRepairedRecordsAreWrittenBackAtOnce) {
    World w;
    auto doc = Json(Fixture("full_game.json"));
    // Two records are removed so that start-up has something to repair; the rest of the document
    // stays intact and must survive the repair.
    doc.erase("PlayerCustomization");
    doc.erase("OfferData");
    w.Store(doc.dump());
    ProgressManager* pm = w.Start();
    EXPECT_EQ(pm->GetItemQuantity(ItemType::Gold), 1234.56);
    EXPECT_EQ(pm->GetCurrentLevelIndex(), 5);
    EXPECT_EQ(pm->WriteCount(), 1);  // the repairs queued a save, written during start-up
    const auto stored = Json(w.Stored());
    EXPECT_EQ(stored["PlayerCustomization"]["EquippedSkinName"], "Default");
    EXPECT_EQ(stored["PlayerCustomization"]["UnlockedSkins"][0]["SkinName"], "Default");
    EXPECT_TRUE(stored["OfferData"]["ActiveOffers"].is_array());
    // A member that needed no repair is still there after the rewrite.
    EXPECT_EQ(stored["StationData"]["GasPriceInflationCycleIndex"], 3);
}

TEST(ProgressManager, AnIntactStoredGameIsNotRewrittenAtStart) {
    World w;
    w.Store(Json(Fixture("full_game.json")).dump());
    ProgressManager* pm = w.Start();
    EXPECT_EQ(pm->WriteCount(), 0);
    // The copy is taken at start even though nothing was written, so WriteCount does not include
    // writes of the copy.
    EXPECT_EQ(w.prefs().GetString(ProgressManager::LastGoodPlayerDataPrefKey), w.Stored());
}

TEST(ProgressManager, ADocumentWithoutNestedRecordsAndListsLoadsWithThemCreated) {
    World w;
    w.Store(R"({"LevelId":12,"LevelIndex":2,"LevelName":"gas_station_2","Items":[{"Type":1,"Quantity":5.5}]})");
    ProgressManager* pm = w.Start();
    EXPECT_EQ(pm->GetItemQuantity(ItemType::Gold), 5.5);
    EXPECT_EQ(pm->GetBuyable(3), nullptr);
    pm->SetBuyable(3, false, true, 10);  // an absent list is an empty one to append to
    pm->SetGasTank(3, 50, 200);
    pm->SetVendingMachine(9, 2);
    pm->GainUpgrade(ItemType::Gold, 0, UpgradeType::GasTankCapacity, 3);
    EXPECT_EQ(pm->GetPlayerCustomization().EquippedSkinName, "Default");
    EXPECT_EQ(pm->GetEquipData().EquipType, EquippedItemType::None);
    EXPECT_EQ(pm->GetSdkDataInterstitialIndex(), 0);
    // Unlike the skin and equipment records, station data gets no default when the document lacks
    // it, so callers have to handle null.
    EXPECT_EQ(pm->GetStationData(), nullptr);
    // No game time has run since the changes, so this direct call is what puts them in the store,
    // not the timed save.
    pm->SavePlayerDataIfQueued(false);
    const auto stored = Json(w.Stored());
    EXPECT_EQ(stored["Buyables"].size(), 1u);
    EXPECT_EQ(stored["GasTanks"][0]["MaxGasAmount"], 200.0);
    EXPECT_EQ(stored["VendingMachines"][0]["ItemCount"], 2);
    // The first gain of an upgrade creates its record at level 1, not 0.
    EXPECT_EQ(stored["Upgrades"][0]["CurrentLevel"], 1);
}

TEST(ProgressManager, ManyChangesWithinTheIntervalGiveOneWriteHalfASecondAfterThePrevious) {
    World w;
    ProgressManager* pm = w.Start(0);
    // Moves past the half second that follows the start-up write, so the next change may be
    // written without waiting.
    w.Run(1.0f);
    ASSERT_EQ(pm->WriteCount(), 1);
    // 100 pick-ups over 0.2 s of game time, starting more than 0.5 s after the start-up write.
    for (int frame = 0; frame < 12; ++frame) {
        // Four frames of 9 events and eight of 8 make 36 + 64 = 100 pick-ups.
        for (int i = 0; i < (frame < 4 ? 9 : 8); ++i) Utils::EventManager::TriggerEvent(Money(1));
        w.rt.Step(1.0f / 60.0f);
    }
    // The first frame's change was written at once (the interval had passed); the rest wait 0.5 s.
    EXPECT_EQ(pm->WriteCount(), 2);
    // Read after the twelfth step, while the write happened in the first, so 11 frames of the wait
    // have already passed.
    const double writtenAt = Engine::Time::time();
    while (pm->IsSaveQueued()) w.rt.Step(1.0f / 60.0f);
    EXPECT_EQ(pm->WriteCount(), 3);
    // What remains of the wait is 0.5 - 11/60, about 0.317 s. One frame of tolerance is allowed
    // because a save can only happen on a step.
    EXPECT_NEAR(Engine::Time::time() - writtenAt, 0.5 - 11.0 / 60.0, 1.0 / 60.0 + 1e-6);
    // All the pick-ups are in the total: merging the saves drops writes, not changes.
    EXPECT_EQ(Json(w.Stored())["Items"][0]["Quantity"], 100.0);
    w.Run(2.0f);
    EXPECT_EQ(pm->WriteCount(), 3);  // nothing new wanted, nothing written
}

TEST(ProgressManager, ASaveWantedWhileTimeStandsStillWaitsForTheGameToResume) {
    World w;
    ProgressManager* pm = w.Start(0);
    // Uses up 0.1 s of the interval after the start-up write, so the save wanted below can't go
    // out at once.
    w.Run(0.1f);
    Engine::Time::SetTimeScale(0);
    Utils::EventManager::TriggerEvent(Money(40));
    w.Run(3.0f);  // a full-screen ad: real time passes, game time does not
    EXPECT_EQ(pm->WriteCount(), 1);
    Engine::Time::SetTimeScale(1);
    // Game time since the last write is now about 0.1 + 0.3 = 0.4 s, still short of 0.5. The next
    // 0.2 s brings it to 0.6 and the save goes out. Counting the 3 s of standstill would have
    // written it earlier.
    w.Run(0.3f);
    EXPECT_EQ(pm->WriteCount(), 1);
    w.Run(0.2f);
    EXPECT_EQ(pm->WriteCount(), 2);
    EXPECT_EQ(Json(w.Stored())["Items"][0]["Quantity"], 40.0);
}

TEST(ProgressManager, PausingOrQuittingWritesAWantedSaveAtOnce) {
    for (const bool quit : {false, true}) {
        World w;
        ProgressManager* pm = w.Start(0);
        Utils::EventManager::TriggerEvent(Money(25));
        w.rt.Step(1.0f / 60.0f);
        // Only a frame has passed since the start-up write, so the save must still be waiting;
        // otherwise the pause or quit below would have nothing to write.
        ASSERT_TRUE(pm->IsSaveQueued());
        if (quit) w.rt.SendApplicationQuit();
        else w.rt.SendApplicationPause(true);
        EXPECT_FALSE(pm->IsSaveQueued());
        EXPECT_EQ(Json(w.Stored())["Items"][0]["Quantity"], 25.0);
        // Resuming must not write again: the two writes are the one at start-up and the one forced
        // by the pause or quit.
        w.rt.SendApplicationPause(false);
        EXPECT_EQ(pm->WriteCount(), 2);
    }
}

TEST(ProgressManager, EventsOfTheBusChangeTheTree) {
    World w;
    ProgressManager* pm = w.Start(10);
    UpgradeEvent up;
    up.Type = UpgradeType::ElectricGasPumpTankCapacity;
    up.UpgradeId = 7;
    Utils::EventManager::TriggerEvent(up);
    // Each event raises the level by one, so the same type and id sent twice gives level 2 in one
    // record.
    Utils::EventManager::TriggerEvent(up);
    EXPECT_EQ(pm->GetPlayerUpgrade(UpgradeType::ElectricGasPumpTankCapacity, 7), 2u);

    PickableItemEvent set = Money(3);
    // Cleared, the amount replaces the total: 10 becomes 3, not 13.
    set.AddItemQuantity = false;
    Utils::EventManager::TriggerEvent(set);
    EXPECT_EQ(pm->GetItemQuantity(ItemType::Gold), 3);

    StationGasPriceEvent price;
    price.InflationCycleIndex = 2;
    price.NewPrice = 2.5f;
    price.OldPrice = 2.25f;
    price.NewBasePrice = 9;  // not stored
    price.StationTime = 60;
    price.IsTruckCalledBefore = true;
    price.GasPriceAutoAdjustTimePassed = 4;
    price.IsVIPCameraFocusedBefore = true;
    Utils::EventManager::TriggerEvent(price);
    ASSERT_NE(pm->GetStationData(), nullptr);
    EXPECT_EQ(pm->GetStationData()->NewPrice, 2.5f);
    EXPECT_EQ(pm->GetStationData()->InflationCycleIndex, 2);
    EXPECT_TRUE(pm->GetStationData()->IsTruckCalledBefore);
    EXPECT_TRUE(pm->GetStationData()->IsVIPCameraFocusedBefore);
    EXPECT_EQ(pm->GetStationData()->GasPriceAutoAdjustTimePassed, 4);

    pm->gameObject().SetActive(false);  // disabled: no longer listening
    Utils::EventManager::TriggerEvent(Money(100));
    EXPECT_EQ(pm->GetItemQuantity(ItemType::Gold), 3);
}

TEST(ProgressManager, CurrencyAndUpgradeLookUps) {
    World w;
    ProgressManager* pm = w.Start(0);
    EXPECT_EQ(pm->GetItemQuantity(ItemType::Star), 0);
    // The third argument chooses between adding and replacing: true adds 5 to nothing, and false
    // below sets the total to 2 rather than 7.
    pm->AddItems(ItemType::Star, 5, true, true);
    EXPECT_EQ(pm->GetItemQuantity(ItemType::Star), 5);
    pm->AddItems(ItemType::Star, 2, false, true);
    EXPECT_EQ(pm->GetItemQuantity(ItemType::Star), 2);
    // One record for Gold and one for Star: replacing a quantity reuses the existing record
    // instead of appending another.
    EXPECT_EQ(pm->playerData().Items.size(), 2u);

    // Upgrades are told apart by type and id together, so these three calls leave two records: id
    // 4 at level 2 and id 5 at level 1. An id of -1 in a look-up matches on the type alone.
    pm->GainUpgrade(ItemType::Gold, 0, UpgradeType::GasTankCapacity, 4);
    pm->GainUpgrade(ItemType::Gold, 0, UpgradeType::GasTankCapacity, 4);
    pm->GainUpgrade(ItemType::Gold, 0, UpgradeType::GasTankCapacity, 5);
    EXPECT_EQ(pm->GetPlayerUpgrade(UpgradeType::GasTankCapacity, -1), 2u);  // the first record of the type
    EXPECT_EQ(pm->GetPlayerUpgrade(UpgradeType::GasTankCapacity, 5), 1u);
    EXPECT_EQ(pm->GetPlayerUpgrade(UpgradeType::ElectricGasTankCapacity, -1), 0u);

    Testing::LogCapture log;
    pm->AddItems(ItemType::Gold, std::nan(""), true, true);  // would be stored as null and lost
    EXPECT_EQ(pm->GetItemQuantity(ItemType::Gold), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "not a finite number"));
}

TEST(ProgressManager, LevelsWrapRoundButKeepTheirNumber) {
    World w;
    ProgressManager* pm = w.Start();
    // Levels count from 1, so level 5 of three is entry (5 - 1) % 3 = 1 counting from zero, the
    // one with id 12. The saved index stays 5, not the wrapped value.
    pm->SetLevel(5);  // three levels configured: level 5 is the second
    EXPECT_EQ(pm->GetCurrentLevelIndex(), 5);
    EXPECT_EQ(pm->GetCurrentLevel(), "gas_station_2");
    EXPECT_EQ(pm->playerData().LevelId, 12);
    EXPECT_EQ(pm->playerData().LevelMaxUnlockedIndex, 5);
    pm->SetSceneIndexToPrevious();
    EXPECT_EQ(pm->GetCurrentLevelIndex(), 4);
    // Going back lowers the current level only; the highest unlocked level does not drop with it.
    EXPECT_EQ(pm->playerData().LevelMaxUnlockedIndex, 5);
    // This getter gives the level number as text, whereas GetCurrentLevel gives the configured
    // scene name.
    EXPECT_EQ(pm->GetCurrentLevelName(), "4");
    EXPECT_EQ(pm->GetLevelProgressWithLevelId(13)->LevelName, "gas_station_3");
    EXPECT_EQ(pm->GetLevelProgressWithLevelId(99), nullptr);
    Testing::LogCapture log;
    // Numbering starts at 1, so 0 is refused with null and a logged error instead of being wrapped
    // to some level.
    EXPECT_EQ(pm->GetLevel(0), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GetLevel(0)"));
}

TEST(ProgressManager, OffersSkinsAndBookkeeping) {
    World w;
    ProgressManager* pm = w.Start();
    w.Run(1.0f);
    pm->SetActiveOffer("Profit", 30);
    // Setting an offer that is already active overwrites its time left, 30 to 20, while showing
    // one again raises its count.
    pm->SetActiveOffer("Profit", 20);
    pm->AddShownOffer("Profit");
    pm->AddShownOffer("Profit");
    EXPECT_EQ(pm->GetActiveOffer("Profit")->OfferTimeLeft, 20);
    EXPECT_EQ(pm->GetShownOffer("Profit")->ShownCount, 2);
    pm->SavePlayerDataIfQueued(false);
    // The flush above leaves no save waiting, so a later rise in this count can only come from
    // something that happens after it.
    const int writes = pm->WriteCount();

    pm->RemoveActiveOffer("Profit");  // queues nothing on its own
    EXPECT_EQ(pm->GetActiveOffer("Profit"), nullptr);
    w.Run(1.0f);
    EXPECT_EQ(pm->WriteCount(), writes);
    // Memory and store differ here on purpose: the offer is gone from the look-up but still in the
    // stored document until some other change queues a save.
    EXPECT_EQ(Json(w.Stored())["OfferData"]["ActiveOffers"].size(), 1u);
    pm->AddUnlockedSkin("Racer", ItemType::Star, 10);  // the next change carries the removal along
    // A tenth of a second is enough, as more than the half-second interval has passed since the
    // last write.
    w.Run(0.1f);
    EXPECT_EQ(Json(w.Stored())["OfferData"]["ActiveOffers"].size(), 0u);

    pm->AddUnlockedSkin("Racer", ItemType::Star, 99);  // already unlocked: nothing, no save
    EXPECT_FALSE(pm->IsSaveQueued());
    // The Default skin and one Racer: the repeated unlock, with its different price, added no
    // second record.
    EXPECT_EQ(pm->GetPlayerCustomization().UnlockedSkins->size(), 2u);
    pm->SetSelectedSkin("Racer");
    pm->SetEquippedItem("Hoverboard_1", EquippedItemType::Hoverboard, 12, 60);
    pm->SetSdkDataInterstitialIndex(3);
    pm->SetHapticStatus(false);
    EXPECT_EQ(pm->IncreaseGameDataLastUnlockedBuildingIndex(), 1);
    pm->SavePlayerDataIfQueued(false);

    // Read back from the store and parsed afresh, so these checks cover what was written and not
    // what the manager holds in memory.
    auto stored = ProgressManager::ReadStoredPlayerData();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored->PlayerCustomization->EquippedSkinName, "Racer");
    EXPECT_EQ(*stored->EquippedData->EquipZoneName, "Hoverboard_1");
    EXPECT_EQ(stored->SdkData->InterstitialIndex, 3);
    EXPECT_FALSE(stored->HapticEnabled);
    EXPECT_EQ(stored->GameData->LastUnlockedBuildingIndex, 1);
}

TEST(ProgressManager, ZoneRecordsStayInPlaceWhenOthersAreAdded) {
    World w;
    ProgressManager* pm = w.Start();
    // Holds a reference across the 198 additions below. The container must not move its records as
    // it grows; with a plain vector, reallocation would leave this reference dangling.
    PlayerBuyable& first = pm->SetBuyable(1, false, true, 0);
    for (int id = 2; id < 200; ++id) pm->SetBuyable(id, false, false, 0);
    first.PayedAmount = 42;  // a zone keeps its record and writes into it
    EXPECT_EQ(pm->GetBuyable(1)->PayedAmount, 42);
    // Setting an existing id updates the record in place and returns the same address, so a zone's
    // reference stays good after a later set too.
    EXPECT_EQ(&pm->SetBuyable(1, true, true, 50), &first);
}

TEST(ProgressManager, ASecondCopyInALaterSceneLeavesTheFirstAlone) {
    World w;
    ProgressManager* pm = w.Start(100);
    pm->AddItems(ItemType::Gold, 5, true, true);
    // The Ref turns false once its component is destroyed, which is how the test sees the
    // duplicate go. Its starting money of 999 must not reach the running game.
    Engine::Ref<ProgressManager> copy = w.Start(999);
    Utils::EventManager::TriggerEvent(Money(1));  // only the first copy listens
    w.Run(1.0f);
    EXPECT_EQ(ProgressManager::Instance(), pm);
    EXPECT_FALSE(copy);
    // 100 at start, plus 5, plus 1 from the event. A duplicate that also listened, or started its
    // own game, would give another total.
    EXPECT_EQ(Json(w.Stored())["Items"][0]["Quantity"], 106.0);
    EXPECT_EQ(pm->GetItemQuantity(ItemType::Gold), 106);
}

}  // namespace

namespace {

TEST(ProgressManagerFields, TheSceneSetsTheLevelListAndABadEntryChangesNothing) {
    Engine::Runtime rt;
    auto* go = Engine::GameObject::Create("P");
    // The object stays inactive throughout, so the manager does not wake and the test can read its
    // fields without preparing a stored game.
    go->SetActive(false);
    auto* pm = go->AddComponent<PebblewickGames::Game::Core::ProgressManager>();
    std::vector<std::string> errors;
    // Errors are collected through the callback and kept across both calls, so the count after the
    // second read includes any from the first.
    auto read = [&](const char* json) {
        const auto fields = nlohmann::ordered_json::parse(json);
        Engine::JsonFieldReader reader(fields, nullptr, [&](const std::string& f, const std::string& r) {
            errors.push_back(f + ": " + r);
        });
        pm->Fields(reader);
    };
    read(R"({"MoneyStart": 50, "Levels": [{"LevelName": "gas_station_1", "LevelId": 1}, {"LevelName": "b", "LevelId": 2}]})");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(pm->MoneyStart, 50);
    ASSERT_EQ(pm->Levels.size(), 2u);
    EXPECT_EQ(pm->Levels[1].LevelName, "b");
    read(R"({"Levels": [{"LevelName": "c", "LevelId": 3}, {"LevelId": "four"}]})");
    ASSERT_EQ(errors.size(), 1u);
    // The message gives the position in the list as well as the member, so a mistake in a long
    // level list can be found.
    EXPECT_NE(errors[0].find("[1].LevelId"), std::string::npos) << errors[0];
    EXPECT_EQ(pm->Levels.size(), 2u);
}

}  // namespace
