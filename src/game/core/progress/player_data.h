#pragma once
// The whole persistent player state: one tree of plain records rooted at PlayerData. The members, in
// the order listed in each Map, are the keys of the stored document. Records of zones, tanks,
// vending machines and upgrades are keyed by the owning buyable zone's ProgressId.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "library/utils/game_types.h"
#include "library/utils/station_snapshot.h"

namespace PebblewickGames::Game::Core {

enum class EquippedItemType : int { None = 0, Hoverboard = 1 };

struct PlayerItem {
    ItemType Type{};
    double Quantity = 0;
    template <class V> void Map(V& v) { v("Type", Type); v("Quantity", Quantity); }
};

struct PlayerUpgrade {
    int UpgradeId = -1;
    UpgradeType Type{};
    std::uint32_t CurrentLevel = 0;
    template <class V> void Map(V& v) { v("UpgradeId", UpgradeId); v("Type", Type); v("CurrentLevel", CurrentLevel); }
};

struct PlayerBuyable {
    int Id = 0;
    bool IsBought = false;
    bool CanBeBought = false;
    float PayedAmount = 0;
    template <class V> void Map(V& v) {
        v("Id", Id); v("IsBought", IsBought); v("CanBeBought", CanBeBought); v("PayedAmount", PayedAmount);
    }
};

struct PlayerGasTank {
    int Id = 0;
    float CurrentGasAmount = 0;
    float MaxGasAmount = 0;
    template <class V> void Map(V& v) { v("Id", Id); v("CurrentGasAmount", CurrentGasAmount); v("MaxGasAmount", MaxGasAmount); }
};

struct PlayerVendingMachine {
    int Id = 0;
    int ItemCount = 0;
    template <class V> void Map(V& v) { v("Id", Id); v("ItemCount", ItemCount); }
};

// The saved station data is the station snapshot without its base prices (they are recomputed).
using PlayerStationData = StationSnapshot;

struct SdkProgressData {
    float SdkTime = 0;
    bool IsSdkLoadedBefore = false;
    bool IsFirstInterstitialShown = false;
    bool IsRateUsShown = false;
    int InterstitialIndex = 0;
    template <class V> void Map(V& v) {
        v("SdkTime", SdkTime);
        v("IsSdkLoadedBefore", IsSdkLoadedBefore);
        v("IsFirstInterstitialShown", IsFirstInterstitialShown);
        v("IsRateUsShown", IsRateUsShown);
        v("InterstitialIndex", InterstitialIndex);
    }
};

struct GameProgressData {
    int LastUnlockedBuildingIndex = 0;
    template <class V> void Map(V& v) { v("LastUnlockedBuildingIndex", LastUnlockedBuildingIndex); }
};

struct PlayerCustomizationUnlockedData {
    std::string SkinName;
    ItemType PayedItem{};  // 0 for the default skin
    double PayedAmount = 0;
    template <class V> void Map(V& v) { v("SkinName", SkinName); v("PayedItem", PayedItem); v("PayedAmount", PayedAmount); }
};

struct PlayerCustomizationData {
    std::optional<std::string> EquippedSkinName;
    std::optional<std::deque<PlayerCustomizationUnlockedData>> UnlockedSkins;
    template <class V> void Map(V& v) { v("EquippedSkinName", EquippedSkinName); v("UnlockedSkins", UnlockedSkins); }
};

struct PlayerOfferData {
    std::string OfferName;
    float OfferTimeLeft = 0;
    template <class V> void Map(V& v) { v("OfferName", OfferName); v("OfferTimeLeft", OfferTimeLeft); }
};

struct PlayerOfferShowData {
    std::string OfferName;
    int ShownCount = 0;
    template <class V> void Map(V& v) { v("OfferName", OfferName); v("ShownCount", ShownCount); }
};

struct OfferData {
    std::optional<std::vector<PlayerOfferData>> ActiveOffers;
    std::optional<std::vector<PlayerOfferShowData>> ShownOffers;
    template <class V> void Map(V& v) { v("ActiveOffers", ActiveOffers); v("ShownOffers", ShownOffers); }
};

struct EquippedItemData {
    std::optional<std::string> EquipZoneName;  // absent when nothing is equipped
    EquippedItemType EquipType = EquippedItemType::None;
    float EquipTimeRemaining = 0;
    float TotalEquipTime = 0;
    template <class V> void Map(V& v) {
        v("EquipZoneName", EquipZoneName);
        v("EquipType", EquipType);
        v("EquipTimeRemaining", EquipTimeRemaining);
        v("TotalEquipTime", TotalEquipTime);
    }
};

struct PlayerData {
    int LevelId = 0;
    int LevelIndex = 0;
    std::string LevelName;
    int LevelMaxUnlockedIndex = 0;
    // An absent list in a stored document reads as an empty one. Records are only ever appended,
    // so a deque keeps the records that zones hold on to in place.
    std::deque<PlayerItem> Items;
    std::deque<PlayerUpgrade> Upgrades;
    bool HapticEnabled = false;
    std::deque<PlayerBuyable> Buyables;
    std::deque<PlayerGasTank> GasTanks;
    std::deque<PlayerVendingMachine> VendingMachines;
    std::optional<PlayerStationData> StationData;  // absent until the first price snapshot
    bool InflationTutorialShown = false;
    std::optional<SdkProgressData> SdkData;
    std::optional<GameProgressData> GameData;
    std::optional<PlayerCustomizationData> PlayerCustomization;
    std::optional<::PebblewickGames::Game::Core::OfferData> OfferData;
    std::optional<EquippedItemData> EquippedData;

    template <class V> void Map(V& v) {
        v("LevelId", LevelId);
        v("LevelIndex", LevelIndex);
        v("LevelName", LevelName);
        v("LevelMaxUnlockedIndex", LevelMaxUnlockedIndex);
        v("Items", Items);
        v("Upgrades", Upgrades);
        v("HapticEnabled", HapticEnabled);
        v("Buyables", Buyables);
        v("GasTanks", GasTanks);
        v("VendingMachines", VendingMachines);
        v("StationData", StationData);
        v("InflationTutorialShown", InflationTutorialShown);
        v("SdkData", SdkData);
        v("GameData", GameData);
        v("PlayerCustomization", PlayerCustomization);
        v("OfferData", OfferData);
        v("EquippedData", EquippedData);
    }
};

// The document text of a tree, and the reverse. Parsing never throws: false with the reason
// (the member's path and what was wrong) leaves `out` untouched.
std::string PlayerDataToJson(const PlayerData& data);
bool PlayerDataFromJson(std::string_view text, PlayerData& out, std::string* error);

// An entry of the configured level list (a tunable list of the progress manager).
struct LevelProgress {
    std::string LevelName;
    int LevelId = 0;
    template <class V> void Map(V& v) { v("LevelName", LevelName); v("LevelId", LevelId); }
};

}  // namespace PebblewickGames::Game::Core
