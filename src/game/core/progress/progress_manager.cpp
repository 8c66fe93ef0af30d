/*
 * Keeps the player's progress as one tree in memory and moves it to and from the preference store
 * as JSON text. Awake loads or builds the tree and then repairs it, which has to come first
 * because the later accessors dereference its optional parts unchecked. Setters and event handlers
 * change the tree and mostly just raise _waitingForPlayerSave; Update, pausing and quitting turn
 * that flag into a write. A successful write also leaves its text in _lastGoodPending, from where
 * it reaches the fallback key on a slower rhythm.
 */
#include "game/core/progress/progress_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/io/data_folder.h"
#include "engine/io/file_ops.h"
#include "engine/io/preference_store.h"
#include "engine/io/record_field.h"
#include "game/core/services/haptic_manager.h"
#include "game/core/services/remote_keys.h"

namespace PebblewickGames::Game::Core {

namespace {

const char* kDefaultSkin = "Default";

// Returns a pointer into the list itself, so callers can edit the record in place, or null when
// nothing matches. It takes non-const lists only: for a const one the two returns would deduce
// different pointer types, so the const getters below loop by hand.
template <class List, class Pred>
auto* FindFirst(List& list, Pred pred) {
    for (auto& e : list) {
        if (pred(e)) return &e;
    }
    // The cast gives this return the same type as the one in the loop; a bare nullptr would not
    // fit the deduced pointer type.
    return static_cast<typename List::value_type*>(nullptr);
}

PlayerCustomizationUnlockedData DefaultSkin() { return {kDefaultSkin, ItemType{}, 0}; }

Engine::PreferenceStore& Preferences() { return Engine::Storage::Current().preferences(); }

// The haptics manager usually sits after this one in the splash scene and has not woken yet when a
// new game is built; its scene switch is what the new game takes. None at all: the switch is on.
bool HapticsSwitch() {
    if (const HapticManager* haptics = HapticManager::Existing()) return haptics->IsEnabled;
    return true;
}

}  // namespace

// Only the settings made in the scene are visited. The player's tree is not among them; it travels
// as JSON through the preference store.
void ProgressManager::Fields(Engine::FieldVisitor& v) {
    v("MoneyStart", MoneyStart);
    Engine::VisitRecord(v, "Levels", Levels);
    v("_isRemoteConfigEnabled", _isRemoteConfigEnabled);
}

// ---- start-up ----

void ProgressManager::Awake() {
    PersistentSingleton::Awake();
    // A copy that is not enabled stops here, before it can read, repair or write the stored
    // progress.
    if (!_enabled) return;
    // Has to come before LoadOrCreate, since NewGame turns MoneyStart into the starting gold. The
    // scene's value is passed along as the default.
    if (_isRemoteConfigEnabled) MoneyStart = RemoteConfig::RemoteConfigGetInt(RemoteKeys::PlayerMoneyOnGameStart, MoneyStart);
    LoadOrCreate();
    // Runs after every way of loading, so a stored document that lacks a part and a freshly built
    // tree both end up with the parts the accessors need.
    Repair();
    if (Preferences().isReadOnly()) ReportSavingOff();
    // A new game, a restored copy or a repair is written right away instead of waiting for the
    // first Update.
    if (_waitingForPlayerSave) WritePlayerData();
}

// Parses straight into _playerData, so success replaces the live tree. After false the tree is not
// to be used: the caller has to load another text or call NewGame. The key only names the source
// in the log and in the file kept aside.
bool ProgressManager::TryLoad(const std::string& text, const char* key) {
    std::string error;
    if (PlayerDataFromJson(text, _playerData, &error)) return true;
    // Never silently overwritten: the text goes to a file beside the store before anything else.
    const auto aside =
        Engine::KeepAside(Engine::Storage::Current().dataFolder(), key, ".json", text);
    Engine::Log::Error("Stored progress \"{}\" is unreadable: {}; kept as {}", key, error,
                       aside.empty() ? std::string("(could not be written)") : aside.string());
    return false;
}

// Tries three sources in order: the stored document, the last good copy, a new game. Nothing
// stored at all goes directly to a new game, without looking at the last good copy.
void ProgressManager::LoadOrCreate() {
    auto& prefs = Preferences();
    const auto stored = prefs.GetString(PlayerDataPrefKey);
    if (!stored) {
        NewGame();
        return;
    }
    if (TryLoad(*stored, PlayerDataPrefKey)) {
        // The document has just proved readable, so it becomes the fallback now, unless the same
        // text is already there or the store cannot be written.
        if (!prefs.isReadOnly() && prefs.GetString(LastGoodPlayerDataPrefKey) != stored) {
            prefs.SetString(LastGoodPlayerDataPrefKey, *stored);
        }
        // Starts the copy interval at load time. The small minimum matters at game time 0: a
        // stored 0 would mean "no copy yet", and the first write would be copied at once instead
        // of after five seconds.
        _lastGoodCopyTime = std::max(Engine::Time::time(), 1e-6f);
        return;
    }
    const auto lastGood = prefs.GetString(LastGoodPlayerDataPrefKey);
    // A copy equal to the stored text would fail in the same way and be kept aside a second time,
    // so it is not tried.
    if (lastGood && *lastGood != *stored && TryLoad(*lastGood, LastGoodPlayerDataPrefKey)) {
        Engine::Log::Warning("Progress continues from the last document that read well");
        _waitingForPlayerSave = true;  // the readable copy goes back under "PlayerData"
        return;
    }
    Engine::Log::Error("No readable progress is left; a new game starts");
    NewGame();
}

void ProgressManager::NewGame() {
    // Starts from an empty tree, so nothing from a failed load is carried into the new game.
    _playerData = PlayerData{};
    if (const LevelProgress* first = GetFirstLevelProgress()) {
        _playerData.LevelName = first->LevelName;
        _playerData.LevelId = first->LevelId;
    } else {
        Engine::Log::Error("ProgressManager has no configured levels; the new game has no level to load");
    }
    // Matches the first level's name and id set above, because GetLevel(1) gives Levels[0].
    _playerData.LevelIndex = 1;
    // The starting money is a whole number of gold; a negative one (a slip in the remote settings)
    // would wrap round to four billion as an unsigned number, so it starts at nothing instead.
    std::uint32_t startGold = 0;
    if (MoneyStart < 0) {
        Engine::Log::Warning("Starting money {} is negative; a new game starts with 0 gold", MoneyStart);
    } else {
        startGold = static_cast<std::uint32_t>(MoneyStart);
    }
    _playerData.Items.push_back({ItemType::Gold, static_cast<double>(startGold)});
    _playerData.HapticEnabled = HapticsSwitch();
    _playerData.InflationTutorialShown = false;
    _waitingForPlayerSave = true;
}

// Fills in whatever optional part is missing and queues a save for each change, so the stored
// document is completed too. StationData is not created here: GetStationData may return null until
// SetStationData has been called.
void ProgressManager::Repair() {
    PlayerData& d = _playerData;
    auto repaired = [this] { _waitingForPlayerSave = true; };
    if (!d.SdkData) { d.SdkData.emplace(); repaired(); }
    if (!d.GameData) { d.GameData.emplace(); repaired(); }
    if (!d.PlayerCustomization) {
        d.PlayerCustomization.emplace();
        d.PlayerCustomization->EquippedSkinName = kDefaultSkin;
        d.PlayerCustomization->UnlockedSkins.emplace(1, DefaultSkin());
        repaired();
    }
    // May be dereferenced only now that the block above has made sure the part exists.
    auto& skins = *d.PlayerCustomization;
    if (!skins.EquippedSkinName || skins.EquippedSkinName->empty()) { skins.EquippedSkinName = kDefaultSkin; repaired(); }
    // Only an absent list gets the default skin; a list that is present but empty stays as it is.
    if (!skins.UnlockedSkins) { skins.UnlockedSkins.emplace(1, DefaultSkin()); repaired(); }
    // Must stand before the two list checks below, which dereference OfferData. Those checks then
    // matter for a stored OfferData that came without one of its lists.
    if (!d.OfferData) { d.OfferData.emplace(); d.OfferData->ActiveOffers.emplace(); d.OfferData->ShownOffers.emplace(); repaired(); }
    if (!d.EquippedData) { d.EquippedData.emplace(); repaired(); }
    if (!d.OfferData->ActiveOffers) { d.OfferData->ActiveOffers.emplace(); repaired(); }
    if (!d.OfferData->ShownOffers) { d.OfferData->ShownOffers.emplace(); repaired(); }
    // Level numbers start at 1; a stored 0 or less would make every level look-up fail.
    if (d.LevelIndex < 1) {
        Engine::Log::Warning("Stored level index {} is below 1; level 1 is used", d.LevelIndex);
        d.LevelIndex = 1;
        repaired();
    }
}

// Works without the fallback copy, without keeping an unreadable text aside and without Repair, so
// optional parts of the returned tree may be absent and need checking before use.
std::optional<PlayerData> ProgressManager::ReadStoredPlayerData() {
    const auto stored = Preferences().GetString(PlayerDataPrefKey);
    if (!stored) return std::nullopt;
    PlayerData data;
    std::string error;
    if (!PlayerDataFromJson(*stored, data, &error)) {
        Engine::Log::Error("Stored progress \"{}\" is unreadable: {}", PlayerDataPrefKey, error);
        return std::nullopt;
    }
    return data;
}

// ---- saving ----

void ProgressManager::WritePlayerData() {
    // Lowered before the attempt so that the failure branch below can raise it again.
    _waitingForPlayerSave = false;
    // Stamped for a failed attempt as well, which spaces out the retries: a write that fails at
    // 10.0 is tried again by Update from 10.5 on, not on every frame.
    _lastSaveTime = Engine::Time::time();
    auto& prefs = Preferences();
    if (prefs.isReadOnly()) {
        ReportSavingOff();  // nothing can be written this run; the game plays on from what it read
        return;
    }
    std::string text = PlayerDataToJson(_playerData);
    if (prefs.SetString(PlayerDataPrefKey, text)) {
        ++_writeCount;
        // Replaces an older text still waiting here, so the fallback skips to the newest written
        // document.
        _lastGoodPending = std::move(text);
        CopyLastGoodIfDue(false);
    } else {
        _waitingForPlayerSave = true;  // the store logged why; try again after the interval
    }
}

void ProgressManager::ReportSavingOff() {
    // Every queued save on a read-only store ends up here, so without this flag the same error
    // would be logged again and again.
    if (_savingOffReported) return;
    _savingOffReported = true;
    Engine::Log::Error("Progress cannot be saved: the preference store {} is read-only; saving is off this run",
                       Preferences().file().string());
}

// Moves the last written text to the fallback key when the interval has passed, or at once if now
// is true. With a copy made at 20.0 and writes at 21 and 23, the text from 23 is copied at about
// 25.
void ProgressManager::CopyLastGoodIfDue(bool now) {
    if (_lastGoodPending.empty()) return;
    const float time = Engine::Time::time();
    // A copy time of 0 means none was made yet, so the first document of a new game is copied
    // without waiting.
    if (!now && _lastGoodCopyTime > 0 && time - _lastGoodCopyTime < _lastGoodCopyInterval) return;
    // Only a document that reads back becomes the fallback.
    PlayerData check;
    std::string error;
    if (!PlayerDataFromJson(_lastGoodPending, check, &error)) {
        Engine::Log::Error("The written progress does not read back ({}); the last good copy is kept", error);
    } else if (!Preferences().SetString(LastGoodPlayerDataPrefKey, _lastGoodPending)) {
        // Leaves both the pending text and the copy time alone, so the next call finds the copy
        // still due.
        return;  // the store logged why; tried again at the next chance
    }
    // Reached for a text that did not read back too: it is dropped and the wait starts over,
    // instead of being parsed again on every frame.
    _lastGoodPending.clear();
    // Never 0, which stands for "no copy yet" (a first write at game time 0 must still start the wait).
    _lastGoodCopyTime = std::max(time, 1e-6f);
}

// With checkTime false a queued save ignores the half-second interval. Nothing is written when no
// save is queued.
void ProgressManager::SavePlayerDataIfQueued(bool checkTime) {
    if (_waitingForPlayerSave && (!checkTime || Engine::Time::time() - _lastSaveTime >= _saveTimeInterval)) {
        WritePlayerData();
    }
    // Called even without a new write, because a text held back by the copy interval becomes due
    // on some later frame.
    CopyLastGoodIfDue(false);
}

void ProgressManager::Update() {
    if (_enabled) SavePlayerDataIfQueued(true);
}

// A phone may kill a paused or background app without another frame: what is wanted is written now.
void ProgressManager::OnApplicationPause(bool paused) {
    if (!paused || !_enabled) return;
    SavePlayerDataIfQueued(false);
    // The call above still respects the copy interval; this one copies a pending text regardless,
    // as there may be no later frame to do it.
    CopyLastGoodIfDue(true);
}

void ProgressManager::OnApplicationQuit() {
    if (!_enabled) return;
    SavePlayerDataIfQueued(false);
    CopyLastGoodIfDue(true);
}

// A copy that did not become the singleton (it is about to remove itself) must not touch progress.
void ProgressManager::OnEnable() {
    if (!_enabled) return;
    // Each event type is registered on its own, so a new one needs a line here, its counterpart in
    // OnDisable and an OnPWEvent overload.
    Utils::EventRegister::EventStartListening<UpgradeEvent>(this);
    Utils::EventRegister::EventStartListening<PickableItemEvent>(this);
    Utils::EventRegister::EventStartListening<StationGasPriceEvent>(this);
}

void ProgressManager::OnDisable() {
    Utils::EventRegister::EventStopListening<UpgradeEvent>(this);
    Utils::EventRegister::EventStopListening<PickableItemEvent>(this);
    Utils::EventRegister::EventStopListening<StationGasPriceEvent>(this);
}

// ---- levels ----

const LevelProgress* ProgressManager::GetLevel(int levelIndex) const {
    // The empty check also protects the modulo below from dividing by zero.
    if (Levels.empty() || levelIndex < 1) {
        Engine::Log::Error("GetLevel({}) needs a level index of at least 1 and configured levels ({} configured)",
                           levelIndex, Levels.size());
        return nullptr;
    }
    // Level numbers run on past the list and wrap round: with 3 levels, index 5 gives (5 - 1) % 3
    // = 1, the second entry. The pointer refers into Levels and lasts only as long as that list is
    // unchanged.
    return &Levels[static_cast<size_t>(levelIndex - 1) % Levels.size()];
}

// Stores the number as given, not wrapped: with 3 levels, SetLevel(5) keeps LevelIndex 5 next to
// the name and id of the second entry. An index GetLevel refuses changes nothing, so stepping back
// from level 1 stays on level 1.
void ProgressManager::SetLevel(int levelIndex) {
    const LevelProgress* level = GetLevel(levelIndex);
    if (!level) return;
    _playerData.LevelIndex = levelIndex;
    _playerData.LevelName = level->LevelName;
    _playerData.LevelId = level->LevelId;
    // Only ever raised here; going back to an earlier level keeps the highest one reached.
    if (_playerData.LevelMaxUnlockedIndex < levelIndex) _playerData.LevelMaxUnlockedIndex = levelIndex;
    SavePlayerData();
}

const LevelProgress* ProgressManager::GetLevelProgressWithLevelId(int id) const {
    for (const auto& l : Levels) {
        if (l.LevelId == id) return &l;
    }
    return nullptr;
}

// ---- currencies ----

double ProgressManager::GetItemQuantity(ItemType itemType) const {
    for (const auto& i : _playerData.Items) {
        if (i.Type == itemType) return i.Quantity;
    }
    return 0;
}

void ProgressManager::AddItems(ItemType itemType, double quantity, bool addQuantity, bool save) {
    // Not a number in the saved total would be written as null and read back as 0: all money gone.
    if (!std::isfinite(quantity)) {
        Engine::Log::Error("AddItems: quantity {} of item type {} is not a finite number; ignored", quantity,
                           static_cast<int>(itemType));
        return;
    }
    if (PlayerItem* item = FindFirst(_playerData.Items, [&](const PlayerItem& i) { return i.Type == itemType; })) {
        // With 100 in stock and a quantity of 50, adding gives 150 and setting gives 50. A type
        // without a record simply starts at the quantity in both modes.
        item->Quantity = addQuantity ? item->Quantity + quantity : quantity;
    } else {
        _playerData.Items.push_back({itemType, quantity});
    }
    // Without save the new total is already live but queues no write; it goes out with the next
    // one.
    if (save) SavePlayerData();
}

void ProgressManager::AddItems(const std::map<ItemType, unsigned>& items, bool addQuantity) {
    // Passes save as false for each entry and queues one save after the loop.
    for (const auto& [type, quantity] : items) AddItems(type, static_cast<double>(quantity), addQuantity, false);
    SavePlayerData();
}

// ---- upgrades ----

std::uint32_t ProgressManager::GetPlayerUpgrade(UpgradeType upgradeType, int upgradeId) const {
    for (const auto& u : _playerData.Upgrades) {
        // An id of -1 takes the first record of the type in list order. An upgrade never gained
        // has no record and counts as level 0.
        if (u.Type == upgradeType && (upgradeId == -1 || u.UpgradeId == upgradeId)) return u.CurrentLevel;
    }
    return 0;
}

// The unnamed item type and amount are not used, so no currency is taken here. The first gain
// creates the record at level 1, the next raises it to 2.
void ProgressManager::GainUpgrade(ItemType, double, UpgradeType upgradeType, int upgradeId) {
    if (PlayerUpgrade* u = FindFirst(_playerData.Upgrades, [&](const PlayerUpgrade& r) {
            return r.Type == upgradeType && (upgradeId == -1 || r.UpgradeId == upgradeId);
        })) {
        ++u->CurrentLevel;
    } else {
        _playerData.Upgrades.push_back({upgradeId, upgradeType, 1});
    }
    SavePlayerData();
}

void ProgressManager::ResetUpgrade() {
    _playerData.Upgrades.clear();
    SavePlayerData();
}

// ---- zone records ----

PlayerBuyable* ProgressManager::GetBuyable(int id) {
    return FindFirst(_playerData.Buyables, [id](const PlayerBuyable& b) { return b.Id == id; });
}

// Updates the record in place if the id is known and appends one otherwise. Zones may hold a
// pointer to their record, so an existing one must not be replaced by a new object.
PlayerBuyable& ProgressManager::SetBuyable(int id, bool isBuyed, bool canBeBought, float payAmount) {
    PlayerBuyable* b = GetBuyable(id);
    if (!b) b = &_playerData.Buyables.emplace_back();
    b->PayedAmount = payAmount;
    b->IsBought = isBuyed;
    b->Id = id;
    b->CanBeBought = canBeBought;
    SavePlayerData();
    return *b;
}

PlayerGasTank* ProgressManager::GetGasTank(int id) {
    return FindFirst(_playerData.GasTanks, [id](const PlayerGasTank& t) { return t.Id == id; });
}

PlayerGasTank& ProgressManager::SetGasTank(int id, float currentGasAmount, float maxGasAmount) {
    PlayerGasTank* t = GetGasTank(id);
    if (!t) t = &_playerData.GasTanks.emplace_back();
    // Needed for a record just appended, so that GetGasTank finds it by this id next time; for a
    // known one it changes nothing.
    t->Id = id;
    t->CurrentGasAmount = currentGasAmount;
    t->MaxGasAmount = maxGasAmount;
    SavePlayerData();
    return *t;
}

PlayerVendingMachine* ProgressManager::GetVendingMachine(int id) {
    return FindFirst(_playerData.VendingMachines, [id](const PlayerVendingMachine& m) { return m.Id == id; });
}

PlayerVendingMachine& ProgressManager::SetVendingMachine(int id, int itemCount) {
    PlayerVendingMachine* m = GetVendingMachine(id);
    if (!m) m = &_playerData.VendingMachines.emplace_back();
    m->Id = id;
    m->ItemCount = itemCount;
    SavePlayerData();
    return *m;
}

// ---- station ----

void ProgressManager::SetStationData(const PlayerStationData& stationData) {
    _playerData.StationData = stationData;
    SavePlayerData();
}

void ProgressManager::SetInflationTutorialShown(bool shown) {
    _playerData.InflationTutorialShown = shown;
    SavePlayerData();
}

// ---- advertising and rating ----

void ProgressManager::SetSdkDataSdkTime(float value) { Sdk().SdkTime = value; SavePlayerData(); }
// Sdk() dereferences SdkData without a check, so these setters may only run after Repair.
void ProgressManager::SetSdkDataIsSdkLoadedBefore(bool value) { Sdk().IsSdkLoadedBefore = value; SavePlayerData(); }
void ProgressManager::SetSdkDataInterstitialIndex(int value) { Sdk().InterstitialIndex = value; SavePlayerData(); }
void ProgressManager::SetSdkDataFirstInterstitialShown(bool value) { Sdk().IsFirstInterstitialShown = value; SavePlayerData(); }
void ProgressManager::SetSdkDataIsRateUsShown(bool value) { Sdk().IsRateUsShown = value; SavePlayerData(); }

// ---- buildings ----

int ProgressManager::IncreaseGameDataLastUnlockedBuildingIndex() {
    // Returns the value after the increase: a stored 2 becomes 3 and 3 is returned.
    const int value = ++_playerData.GameData->LastUnlockedBuildingIndex;
    SavePlayerData();
    return value;
}

void ProgressManager::SetGameDataLastUnlockedBuildingIndex(int value) {
    _playerData.GameData->LastUnlockedBuildingIndex = value;
    SavePlayerData();
}

// ---- customisation ----

void ProgressManager::AddUnlockedSkin(const std::string& skinName, ItemType itemType, double cost) {
    auto& skins = *GetPlayerCustomization().UnlockedSkins;
    // A skin already in the list keeps the item type and cost of its first unlock, and no save is
    // queued.
    if (FindFirst(skins, [&](const PlayerCustomizationUnlockedData& s) { return s.SkinName == skinName; })) return;
    skins.push_back({skinName, itemType, cost});
    SavePlayerData();
}

void ProgressManager::SetSelectedSkin(const std::string& skinName) {
    GetPlayerCustomization().EquippedSkinName = skinName;
    SavePlayerData();
}

// ---- offers ----

PlayerOfferData* ProgressManager::GetActiveOffer(std::string_view offerName) {
    // The pointer leads into the live list, so it must not be used after RemoveActiveOffer has
    // erased that offer.
    return FindFirst(*_playerData.OfferData->ActiveOffers,
                     [&](const PlayerOfferData& o) { return o.OfferName == offerName; });
}

PlayerOfferShowData* ProgressManager::GetShownOffer(std::string_view offerName) {
    return FindFirst(*_playerData.OfferData->ShownOffers,
                     [&](const PlayerOfferShowData& o) { return o.OfferName == offerName; });
}

void ProgressManager::SetActiveOffer(const std::string& offerName, float timeLeft) {
    if (PlayerOfferData* o = GetActiveOffer(offerName)) o->OfferTimeLeft = timeLeft;
    else _playerData.OfferData->ActiveOffers->push_back({offerName, timeLeft});
    SavePlayerData();
}

void ProgressManager::RemoveActiveOffer(std::string_view offerName) {
    auto& list = *_playerData.OfferData->ActiveOffers;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->OfferName == offerName) {
            // Erasing invalidates the iterator, so the loop has to end here. Only the first offer
            // of that name is removed.
            list.erase(it);
            return;
        }
    }
}

void ProgressManager::AddShownOffer(const std::string& offerName) {
    // Counts showings per offer name: the first call stores 1, the second makes it 2.
    if (PlayerOfferShowData* o = GetShownOffer(offerName)) ++o->ShownCount;
    else _playerData.OfferData->ShownOffers->push_back({offerName, 1});
    SavePlayerData();
}

// ---- equipped item, haptics ----

void ProgressManager::SetEquippedItem(const std::string& equipZoneName, EquippedItemType equippedItemType,
                                      float timeRemaining, float totalTime) {
    // There is a single slot, so a newly equipped item overwrites the previous one together with
    // its remaining time.
    EquippedItemData& e = GetEquipData();
    e.EquipZoneName = equipZoneName;
    e.EquipType = equippedItemType;
    e.EquipTimeRemaining = timeRemaining;
    e.TotalEquipTime = totalTime;
    SavePlayerData();
}

void ProgressManager::SetHapticStatus(bool enabled) {
    // Changes the saved switch only; the haptics manager is not told from here.
    _playerData.HapticEnabled = enabled;
    SavePlayerData();
}

// ---- events ----

void ProgressManager::OnPWEvent(UpgradeEvent e) { GainUpgrade(ItemType::Gold, 0, e.Type, e.UpgradeId); }

void ProgressManager::OnPWEvent(PickableItemEvent e) {
    // The event itself decides whether its quantity is added to the total or replaces it.
    AddItems(e.PickedItem.Type, e.PickedItem.Quantity, e.AddItemQuantity, true);
}

void ProgressManager::OnPWEvent(StationGasPriceEvent e) {
    SetStationData(e);  // the base prices are dropped: they follow from inflation time and cycle
}

}  // namespace PebblewickGames::Game::Core
