// The single entry for currencies and the level's result events.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "flow_world.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"

namespace {

using namespace FlowTesting;

// Listens to currency changes as the progress manager sees them.
class ItemRecorder : public LibUtils::EventListener<PickableItemEvent>, public LibUtils::EventListener<UpgradeEvent> {
public:
    // The bus holds a plain pointer to this object, so each registration here needs its match in
    // the destructor, or later events would reach a dead recorder.
    ItemRecorder() {
        LibUtils::EventManager::AddListener<PickableItemEvent>(this);
        LibUtils::EventManager::AddListener<UpgradeEvent>(this);
    }
    ~ItemRecorder() override {
        LibUtils::EventManager::RemoveListener<PickableItemEvent>(this);
        LibUtils::EventManager::RemoveListener<UpgradeEvent>(this);
    }
    void OnPWEvent(PickableItemEvent e) override { items.push_back(e); }
    void OnPWEvent(UpgradeEvent e) override { upgrades.push_back(e); }
    std::vector<PickableItemEvent> items;
    std::vector<UpgradeEvent> upgrades;
};

// What the level manager's own tally says while a result event is being delivered.
class TallyDuringResult : public LibUtils::EventListener<LevelEvent> {
public:
    TallyDuringResult() { LibUtils::EventManager::AddListener<LevelEvent>(this); }
    ~TallyDuringResult() override { LibUtils::EventManager::RemoveListener<LevelEvent>(this); }
    // Samples the tally inside the callback because the manager empties it once delivery is over.
    // The Pre events are skipped, so each final result adds one entry.
    void OnPWEvent(LevelEvent e) override {
        if (e.EventType == LevelEventType::Completed || e.EventType == LevelEventType::Failed)
            gold.push_back(LevelManager::Instance()->GetPickedItemCountThisLevel(ItemType::Gold));
    }
    std::vector<double> gold;
};

// Goes through the splash, then steps one frame so that Level.Opened is sent before a test creates
// its recorder. Every test starts with 100 gold.
struct LevelFixture : ::testing::Test {
    GameWorld world;
    LevelManager* level = nullptr;
    ProgressManager* progress = nullptr;
    void SetUp() override {
        world.rt.scenes().LoadScene("splash");
        ASSERT_TRUE(world.RunUntilScene("gas_station_1"));
        world.Frame();
        level = LevelManager::Instance();
        progress = ProgressManager::Instance();
        // Given to the progress manager directly, so it raises the saved total but stays out of
        // the level's tally.
        progress->AddItems(ItemType::Gold, 100, false, true);
    }
};

TEST_F(LevelFixture, PickAndSetChangeTheSavedTotalsThroughTheBus) {
    ItemRecorder recorder;
    level->PickItem(ItemType::Gold, 12.5, "item_picker");
    ASSERT_EQ(recorder.items.size(), 1u);
    EXPECT_TRUE(recorder.items[0].AddItemQuantity);
    EXPECT_DOUBLE_EQ(recorder.items[0].QuantityBeforeChange, 100);
    EXPECT_DOUBLE_EQ(recorder.items[0].QuantityAfterChange, 112.5);
    EXPECT_EQ(recorder.items[0].Source, "item_picker");
    EXPECT_DOUBLE_EQ(progress->GetItemQuantity(ItemType::Gold), 112.5);

    // SetItem takes the new total, not a difference: 112.5 - 200 asks for -87.5, and both the
    // event and the saved total show 0.
    level->SetItem(ItemType::Gold, 112.5 - 200, "area_paying");  // a price above the total leaves 0
    EXPECT_FALSE(recorder.items[1].AddItemQuantity);
    EXPECT_DOUBLE_EQ(recorder.items[1].PickedItem.Quantity, 0);
    EXPECT_DOUBLE_EQ(recorder.items[1].QuantityAfterChange, 0);
    EXPECT_DOUBLE_EQ(progress->GetItemQuantity(ItemType::Gold), 0);
}

TEST_F(LevelFixture, GainUpgradeChargesThenRaisesTheUpgrade) {
    ItemRecorder recorder;
    // The price of 30 comes off the 100 gold from the setup, leaving 70. The charge sends one item
    // event and the raise one upgrade event, both before the call returns.
    level->GainUpgrade(UpgradeType::GasTankCapacity, ItemType::Gold, 30, 4, "button_upgrade");
    ASSERT_EQ(recorder.items.size(), 1u);
    ASSERT_EQ(recorder.upgrades.size(), 1u);
    EXPECT_DOUBLE_EQ(progress->GetItemQuantity(ItemType::Gold), 70);
    EXPECT_EQ(recorder.upgrades[0].UpgradeId, 4);
    EXPECT_EQ(recorder.upgrades[0].Cost, 30u);
    // The upgrade is stored under its type and id together, and this first purchase brings it to
    // 1.
    EXPECT_EQ(progress->GetPlayerUpgrade(UpgradeType::GasTankCapacity, 4), 1u);
}

TEST_F(LevelFixture, ResultEventsCarryTheTallyAndEndGainsButNotSets) {
    EventRecorder events;
    TallyDuringResult during;
    // The two gold pickups add up to 12 in the tally; the star goes from 1 to 3, not 4, because
    // the set overwrites it.
    level->PickItem(ItemType::Gold, 5, "a");
    level->PickItem(ItemType::Gold, 7, "b");
    level->PickItem(ItemType::Star, 1, "c");
    level->SetItem(ItemType::Star, 3, "d");  // a set replaces the tally entry
    level->LevelCompleted();
    level->LevelCompleted();  // a second result is ignored
    EXPECT_EQ(events.log, std::vector<std::string>{"Level.PreCompleted"});
    EXPECT_TRUE(level->IsLevelCompleted());
    EXPECT_TRUE(level->IsLevelSuccess());

    Engine::Time::SetTimeScale(0);  // the result screen waits on real time, through pauses
    // 125 frames are about 2.08 s, just past the wait between the Pre event and the result.
    for (int i = 0; i < 125; ++i) world.Frame();
    // Put back before the assertions, since a failing ASSERT leaves the test at once and would
    // skip it.
    Engine::Time::SetTimeScale(1);
    ASSERT_EQ(events.log, (std::vector<std::string>{"Level.PreCompleted", "Level.Completed"}));
    ASSERT_TRUE(events.lastTally);
    // The map that came with the event keeps its values after the manager has emptied its own
    // tally.
    EXPECT_DOUBLE_EQ(events.lastTally->at(ItemType::Gold), 12);
    EXPECT_DOUBLE_EQ(events.lastTally->at(ItemType::Star), 3);
    EXPECT_EQ(during.gold, std::vector<double>{12});  // still there while the event is delivered
    EXPECT_DOUBLE_EQ(level->GetPickedItemCountThisLevel(ItemType::Gold), 0);  // emptied after the event

    // 112 here: the 100 from the setup plus the 12 picked up. The end of the level clears the
    // tally, not the saved total.
    const double gold = progress->GetItemQuantity(ItemType::Gold);
    level->PickItem(ItemType::Gold, 50, "late");
    EXPECT_DOUBLE_EQ(progress->GetItemQuantity(ItemType::Gold), gold);  // no gains once ended
    level->SetItem(ItemType::Gold, -4, "late");
    EXPECT_DOUBLE_EQ(progress->GetItemQuantity(ItemType::Gold), 0);  // sets still work, negatives as 0
    level->LevelFailed();
    EXPECT_EQ(events.log.size(), 2u);
}

TEST_F(LevelFixture, FailedAfterItsDelay) {
    EventRecorder events;
    level->PickItem(ItemType::Gold, 2, "a");
    level->LevelFailed();
    // 119 frames stop just short of 2 s, and the three below pass it, leaving a little room for
    // the exact frame on which the result is sent.
    for (int i = 0; i < 119; ++i) world.Frame();
    EXPECT_EQ(events.log, std::vector<std::string>{"Level.PreFailed"});
    for (int i = 0; i < 3; ++i) world.Frame();
    EXPECT_EQ(events.log, (std::vector<std::string>{"Level.PreFailed", "Level.Failed"}));
    EXPECT_FALSE(level->IsLevelSuccess());
    // The recorder replaces its tally at each level event, so this is the one that Level.Failed
    // carried: a failed level still reports what was picked up.
    EXPECT_DOUBLE_EQ(events.lastTally->at(ItemType::Gold), 2);
}

}  // namespace
