// The stored document of the player data: exact member order and values, tolerant reading.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/io/file_ops.h"
#include "game/core/progress/player_data.h"

namespace {

using namespace PebblewickGames::Game::Core;

// Reads a fixture from the test folder given at build time. A file that can't be read comes back
// as empty text, which the JSON parser throws on and the document reader rejects, so the tests
// below fail rather than pass on nothing.
std::string Fixture(const std::string& name) {
    return Engine::ReadWholeFile(std::string(FORECOURT_TEST_FIXTURES) + "/progress/" + name).value_or("");
}

TEST(PlayerData, AFullDocumentReadsAndIsWrittenBackMemberForMember) {
    const std::string text = Fixture("full_game.json");
    PlayerData d;
    std::string error;
    ASSERT_TRUE(PlayerDataFromJson(text, d, &error)) << error;
    // Same members, same order, same values as the fixture (written compactly).
    EXPECT_EQ(PlayerDataToJson(d), nlohmann::ordered_json::parse(text).dump());

    // Spot checks on single members: a reader and writer that mixed up the same two members would
    // still give back the same text above.
    EXPECT_EQ(d.Items[0].Quantity, 1234.56);
    EXPECT_EQ(d.Upgrades[1].Type, UpgradeType::ElectricAssistantGasPumpWorkSpeed);
    EXPECT_EQ(d.StationData->NewPrice, 2.35f);
    EXPECT_EQ(d.PlayerCustomization->UnlockedSkins->at(0).PayedItem, static_cast<ItemType>(0));
    EXPECT_EQ(d.EquippedData->EquipType, EquippedItemType::Hoverboard);
    EXPECT_EQ(*d.EquippedData->EquipZoneName, "Hoverboard_1");
}

TEST(PlayerData, MissingListsAndRecordsReadAsEmptyAndAbsent) {
    PlayerData d;
    std::string error;
    ASSERT_TRUE(PlayerDataFromJson(R"({"LevelId":4,"LevelIndex":2,"LevelName":"gas_station_2"})", d, &error)) << error;
    EXPECT_EQ(d.LevelIndex, 2);
    EXPECT_TRUE(d.Items.empty());
    EXPECT_TRUE(d.Upgrades.empty());
    EXPECT_TRUE(d.Buyables.empty());
    EXPECT_TRUE(d.GasTanks.empty());
    EXPECT_TRUE(d.VendingMachines.empty());
    EXPECT_FALSE(d.StationData);
    EXPECT_FALSE(d.SdkData);
    EXPECT_FALSE(d.PlayerCustomization);
    EXPECT_FALSE(d.OfferData);
    EXPECT_FALSE(d.EquippedData);

    // null lists (as another writer may store them) are the same as missing ones.
    ASSERT_TRUE(PlayerDataFromJson(R"({"Items":null,"OfferData":{"ActiveOffers":null}})", d, &error)) << error;
    EXPECT_TRUE(d.Items.empty());
    // A record and the list inside it are absent independently: the record exists here although
    // its list is null.
    ASSERT_TRUE(d.OfferData);
    EXPECT_FALSE(d.OfferData->ActiveOffers);
}

TEST(PlayerData, EveryCutOfADocumentIsAnErrorAndLeavesTheTreeAlone) {
    // Compact text has no trailing white space, so even the longest cut, one character short,
    // loses the closing brace. A cut that dropped only a newline would still be valid JSON.
    const std::string text = nlohmann::ordered_json::parse(Fixture("full_game.json")).dump();
    PlayerData d;
    d.LevelName = "untouched";
    for (size_t n = 0; n < text.size(); ++n) {
        std::string error;
        ASSERT_FALSE(PlayerDataFromJson(std::string_view(text).substr(0, n), d, &error)) << n;
        ASSERT_FALSE(error.empty());
    }
    // The same tree went through every cut, so a LevelName taken over from any of them would show
    // here.
    EXPECT_EQ(d.LevelName, "untouched");
    EXPECT_TRUE(PlayerDataFromJson(text, d, nullptr));
}

TEST(PlayerData, UpgradeTypesAreStoredAsTheirNumbers) {
    PlayerData d;
    d.Upgrades.push_back({7, UpgradeType::ElectricGasTankCapacity, 3});
    // 4000000000 is above 2147483647, the largest signed 32-bit value, so a level passed through a
    // signed int would come back wrong.
    d.Upgrades.push_back({8, UpgradeType::AssistantGasPumpWorkSpeed, 4000000000u});
    const auto j = nlohmann::ordered_json::parse(PlayerDataToJson(d));
    // The numbers are part of the save format: renumbering the enumerators would change the
    // meaning of upgrades in existing saves.
    EXPECT_EQ(j["Upgrades"][0]["Type"], 50);
    EXPECT_EQ(j["Upgrades"][1]["Type"], 4);
    EXPECT_EQ(j["Upgrades"][1]["CurrentLevel"], 4000000000u);
}

}  // namespace
