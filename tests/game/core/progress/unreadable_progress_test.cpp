// Stored progress that cannot be read: never a crash, never silently overwritten. The bad text is
// kept aside in the data folder and the game goes on from the last good document or a new game.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/io/file_ops.h"
#include "progress_world.h"
#include "support/log_capture.h"

namespace {

using namespace ProgressTesting;

std::string FullGame() {
    auto text = Engine::ReadWholeFile(std::string(FORECOURT_TEST_FIXTURES) + "/progress/full_game.json");
    return nlohmann::ordered_json::parse(text.value_or("{}")).dump();
}

struct BadCase {
    const char* name;
    std::string text;
    const char* reason;  // part of the logged error
};

std::vector<BadCase> BadDocuments() {
    const std::string good = FullGame();
    return {
        {"not JSON", "this is not a document", "parse error"},
        {"truncated", good.substr(0, good.size() / 2), "parse error"},
        {"a list instead of an object", "[1,2,3]", "expected an object"},
        {"wrong member type", R"({"LevelIndex":"two"})", "LevelIndex"},
        {"wrong nested type", R"({"Items":[{"Type":1,"Quantity":"many"}]})", "Items[0].Quantity"},
        {"negative upgrade level", R"({"Upgrades":[{"UpgradeId":1,"Type":0,"CurrentLevel":-3}]})", "CurrentLevel"},
        {"enumeration out of range", R"({"Items":[{"Type":300,"Quantity":1}]})", "Items[0].Type"},
        {"empty text", "", "parse error"},
    };
}

TEST(UnreadableProgress, WithoutAGoodCopyANewGameStartsAndTheBadTextIsKept) {
    for (const auto& c : BadDocuments()) {
        SCOPED_TRACE(c.name);
        Testing::LogCapture log;
        World w;
        w.Store(c.text);
        ProgressManager* pm = w.Start(100);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.reason)) << log.Dump();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "a new game starts")) << log.Dump();
        const auto kept = w.FilesStartingWith("PlayerData-unreadable-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(Engine::ReadWholeFile(kept[0]).value_or("?"), c.text);
        // The game runs on: a new game, written under the key.
        EXPECT_EQ(pm->GetItemQuantity(ItemType::Gold), 100);
        EXPECT_EQ(pm->GetCurrentLevelIndex(), 1);
        w.Run(1.0f);
        EXPECT_TRUE(ProgressManager::ReadStoredPlayerData().has_value());
    }
}

TEST(UnreadableProgress, TheLastGoodDocumentIsUsedWhenTheStoredOneIsUnreadable) {
    for (const auto& c : BadDocuments()) {
        SCOPED_TRACE(c.name);
        Testing::LogCapture log;
        World w;
        w.Store(FullGame());
        {
            // A first run reads the document well and keeps it as the last good one.
            ProgressManager* pm = w.Start();
            ASSERT_EQ(pm->GetItemQuantity(ItemType::Gold), 1234.56);
            Engine::Destroy(&pm->gameObject());
            w.rt.Step(1.0f / 60.0f);
        }
        w.Store(c.text);  // then the stored one goes bad (a bug in another writer, a bad disk)
        ProgressManager* pm = w.Start();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.reason)) << log.Dump();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "last document that read well")) << log.Dump();
        EXPECT_EQ(w.FilesStartingWith("PlayerData-unreadable-").size(), 1u);
        EXPECT_EQ(pm->GetItemQuantity(ItemType::Gold), 1234.56);
        EXPECT_EQ(pm->GetCurrentLevelIndex(), 5);
        EXPECT_EQ(w.Stored(), FullGame());  // the good copy is back under the key
    }
}

TEST(UnreadableProgress, AnUnreadableLastGoodCopyFallsBackToANewGame) {
    Testing::LogCapture log;
    World w;
    w.prefs().SetString(ProgressManager::LastGoodPlayerDataPrefKey, "{broken");
    w.Store("[]");
    ProgressManager* pm = w.Start(100);
    EXPECT_EQ(w.FilesStartingWith("PlayerData").size(), 2u) << log.Dump();  // both texts kept
    EXPECT_EQ(pm->GetItemQuantity(ItemType::Gold), 100);
}

TEST(UnreadableProgress, AStoreThatCannotBeWrittenLeavesTheGameRunningAndRetrying) {
    Testing::LogCapture log;
    World w;
    const auto blocked = w.dir.Write("not-a-folder", "a file where the data folder should be");
    Engine::Storage::Current().SetDataFolder(blocked);
    ProgressManager* pm = w.Start(100);
    EXPECT_TRUE(pm->IsSaveQueued());  // still wanted: it is tried again every half second
    pm->AddItems(ItemType::Gold, 5, true, true);
    w.Run(3.0f);
    EXPECT_EQ(pm->GetItemQuantity(ItemType::Gold), 105);
    EXPECT_EQ(pm->WriteCount(), 0);
    EXPECT_LE(log.Count(Engine::LogLevel::Error), 4) << log.Dump();  // reported, not repeated each retry
}

TEST(UnreadableProgress, AStoredLevelIndexBelowOneIsRepaired) {
    Testing::LogCapture log;
    World w;
    w.Store(R"({"LevelIndex":0,"LevelName":"gas_station_1","LevelId":11})");
    ProgressManager* pm = w.Start();
    EXPECT_EQ(pm->GetCurrentLevelIndex(), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "below 1"));
    pm->SetLevel(pm->GetCurrentLevelIndex() + 1);
    EXPECT_EQ(pm->GetCurrentLevel(), "gas_station_2");
}

}  // namespace
