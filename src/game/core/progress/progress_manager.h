#pragma once
// Owns the live player-data tree: loads the stored document at start (or builds a new game),
// repairs missing parts, and writes the whole document under "PlayerData" when a save is wanted and
// half a second of game time has passed since the last write. Pausing, going to the background and
// quitting write a wanted save at once.
//
// A stored document that cannot be read is logged, kept aside in the data folder, and the game goes
// on from the last document that read well (kept under a second key) or else from a new game. That
// copy is taken at start and again after writes, at most every few seconds of game time.
//
// A store that can be read but not written (a read-only data folder) is played from; saving is off
// for the run, said once.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/progress/player_data.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"
#include "library/utils/singleton.h"

namespace PebblewickGames::Game::Core {

class ProgressManager : public Utils::PersistentSingleton<ProgressManager>,
                        public Utils::EventListener<UpgradeEvent>,
                        public Utils::EventListener<PickableItemEvent>,
                        public Utils::EventListener<StationGasPriceEvent> {
public:
    static constexpr const char* PlayerDataPrefKey = "PlayerData";
    // The last document that read well: what the game falls back to when "PlayerData" is unreadable.
    static constexpr const char* LastGoodPlayerDataPrefKey = "PlayerData.LastGood";
    static constexpr float _saveTimeInterval = 0.5f;
    // The last good copy follows the written document at most this often (game seconds): a bad
    // document then costs the player a few seconds of play, not everything since the game started.
    static constexpr float _lastGoodCopyInterval = 5.0f;

    int MoneyStart = 0;
    std::vector<LevelProgress> Levels;

    void Fields(Engine::FieldVisitor& v) override;

    // The live tree (never absent after start-up). Readers take LevelIndex, LevelName, StationData… from it.
    PlayerData& playerData() { return _playerData; }

    // Levels.
    int GetCurrentLevelIndex() const { return _playerData.LevelIndex; }
    void SetLevel(int levelIndex);
    // Entry (levelIndex - 1) modulo the list's length; nullptr (with an error) for an index below 1 or no levels.
    const LevelProgress* GetLevel(int levelIndex) const;
    const LevelProgress* GetLevelProgressWithLevelId(int id) const;
    const std::string& GetCurrentLevel() const { return _playerData.LevelName; }
    const std::string& GetLevelToLoad() const { return _playerData.LevelName; }
    std::string GetCurrentLevelName() const { return std::to_string(_playerData.LevelIndex); }
    const LevelProgress* GetFirstLevelProgress() const { return Levels.empty() ? nullptr : &Levels.front(); }
    void SetSceneIndexToPrevious() { SetLevel(_playerData.LevelIndex - 1); }

    // Currencies.
    double GetItemQuantity(ItemType itemType) const;
    void AddItems(ItemType itemType, double quantity, bool addQuantity, bool save);
    void AddItems(const std::map<ItemType, unsigned>& items, bool addQuantity);

    // Upgrades; an id of -1 matches any record of the type.
    std::uint32_t GetPlayerUpgrade(UpgradeType upgradeType, int upgradeId) const;
    void GainUpgrade(ItemType itemType, double itemQuantity, UpgradeType upgradeType, int upgradeId);
    void ResetUpgrade();

    // Zone records, keyed by the owning zone's ProgressId. Records stay where they are when others
    // are added, so a zone may keep the pointer it was given.
    PlayerBuyable* GetBuyable(int id);
    PlayerBuyable& SetBuyable(int id, bool isBuyed, bool canBeBought, float payAmount);
    PlayerGasTank* GetGasTank(int id);
    PlayerGasTank& SetGasTank(int id, float currentGasAmount, float maxGasAmount);
    PlayerVendingMachine* GetVendingMachine(int id);
    PlayerVendingMachine& SetVendingMachine(int id, int itemCount);

    // Station.
    // Creates the station data if absent, copies the record into it and queues a save.
    void SetStationData(const PlayerStationData& stationData);
    PlayerStationData* GetStationData() { return _playerData.StationData ? &*_playerData.StationData : nullptr; }
    void SetInflationTutorialShown(bool shown);
    bool GetInflationDataShown() const { return _playerData.InflationTutorialShown; }

    // Advertising and rating bookkeeping.
    void SetSdkDataSdkTime(float value);
    float GetSdkDataSdkTime() const { return Sdk().SdkTime; }
    void SetSdkDataIsSdkLoadedBefore(bool value);
    bool GetSdkDataIsSdkLoadedBefore() const { return Sdk().IsSdkLoadedBefore; }
    void SetSdkDataInterstitialIndex(int value);
    int GetSdkDataInterstitialIndex() const { return Sdk().InterstitialIndex; }
    void SetSdkDataFirstInterstitialShown(bool value);
    bool GetSdkDataFirstInterstitialShown() const { return Sdk().IsFirstInterstitialShown; }
    void SetSdkDataIsRateUsShown(bool value);
    bool GetSdkDataIsRateUsShown() const { return Sdk().IsRateUsShown; }

    // Buildings.
    int IncreaseGameDataLastUnlockedBuildingIndex();
    void SetGameDataLastUnlockedBuildingIndex(int value);
    int GetGameDataLastUnlockedBuildingIndex() const { return _playerData.GameData->LastUnlockedBuildingIndex; }

    // Customisation.
    PlayerCustomizationData& GetPlayerCustomization() { return *_playerData.PlayerCustomization; }
    void AddUnlockedSkin(const std::string& skinName, ItemType itemType, double cost);
    void SetSelectedSkin(const std::string& skinName);

    // Offers.
    PlayerOfferData* GetActiveOffer(std::string_view offerName);
    PlayerOfferShowData* GetShownOffer(std::string_view offerName);
    void SetActiveOffer(const std::string& offerName, float timeLeft);
    void RemoveActiveOffer(std::string_view offerName);  // written with the next write; queues none
    void AddShownOffer(const std::string& offerName);

    // Equipped item.
    EquippedItemData& GetEquipData() { return *_playerData.EquippedData; }
    void SetEquippedItem(const std::string& equipZoneName, EquippedItemType equippedItemType, float timeRemaining,
                         float totalTime);

    // Haptics switch.
    void SetHapticStatus(bool enabled);
    bool GetHapticEnabled() const { return _playerData.HapticEnabled; }

    // Saving.
    void SavePlayerData() { _waitingForPlayerSave = true; }
    void SavePlayerDataIfQueued(bool checkTime);
    bool IsSaveQueued() const { return _waitingForPlayerSave; }
    // Documents written since start-up; for diagnostics and tests.
    int WriteCount() const { return _writeCount; }

    // The stored document as a fresh tree, without touching the live one; absent when nothing is
    // stored or it cannot be read.
    static std::optional<PlayerData> ReadStoredPlayerData();

    void OnPWEvent(UpgradeEvent e) override;
    void OnPWEvent(PickableItemEvent e) override;
    void OnPWEvent(StationGasPriceEvent e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    const SdkProgressData& Sdk() const { return *_playerData.SdkData; }
    SdkProgressData& Sdk() { return *_playerData.SdkData; }
    void LoadOrCreate();
    bool TryLoad(const std::string& text, const char* key);
    void NewGame();
    void Repair();
    void WritePlayerData();
    void CopyLastGoodIfDue(bool now);
    void ReportSavingOff();

    bool _isRemoteConfigEnabled = true;
    PlayerData _playerData;
    bool _waitingForPlayerSave = false;
    float _lastSaveTime = 0;
    int _writeCount = 0;
    // The last text written under "PlayerData" that is not yet the last good copy; empty when none.
    std::string _lastGoodPending;
    float _lastGoodCopyTime = 0;
    bool _savingOffReported = false;
};

}  // namespace PebblewickGames::Game::Core
