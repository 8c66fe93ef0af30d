#pragma once
// The records the game sends on the bus, fields in declaration order. Records are values, copied into
// every OnPWEvent; the objects they point at (zones, customers, panels, the gained-items map) are
// shared by all listeners. Game classes are only declared here: the game defines them.
#include <map>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "library/utils/game_types.h"
#include "library/utils/station_snapshot.h"

namespace PebblewickGames::Library::Utils {}

namespace PebblewickGames::Game::Core {

namespace Utils = ::PebblewickGames::Library::Utils;

class Achievement;
class BaseStationUI;
class BuyableZone;
class Character;
class CustomerInVehicle;
class EquipItemZone;
class ITutorialView;
class UnlockedZone;

enum class LevelEventType : std::uint8_t { Opened = 0, Started = 1, PreCompleted = 2, PreFailed = 3, Completed = 4, Failed = 5 };

struct LevelEvent {
    LevelEventType EventType{};
    // Present for Completed and Failed only.
    std::shared_ptr<std::map<ItemType, double>> ItemsGained;
};

struct PickableItemEvent {
    Item PickedItem;
    bool AddItemQuantity = false;  // false: the quantity replaces the stored total
    double QuantityBeforeChange = 0;
    double QuantityAfterChange = 0;
    std::string Source;
};

struct UpgradeEvent {
    int UpgradeId = 0;
    UpgradeType Type{};
    ItemType CostItemType{};
    unsigned Cost = 0;
    std::string Source;
};

// A full snapshot of the station's price and first-time-help state, with the base prices, which the
// save does not keep.
struct StationGasPriceEvent : StationSnapshot {
    float NewBasePrice = 0;
    float OldBasePrice = 0;
};

struct StationGasPriceAutoAdjustEvent {
    bool IsAutoAdjust = false;
};

struct StationInflationStarted {};

enum class StationUIEventType : int { Shown = 0, Closed = 1 };

struct StationUIEvent {
    StationUIEventType Type{};
    Engine::Ref<::PebblewickGames::Game::Core::BaseStationUI> StationUI;
};

struct BoughtZoneEvent {
    Engine::Ref<::PebblewickGames::Game::Core::BuyableZone> BuyableZone;
};

struct UnlockedZoneEvent {
    Engine::Ref<UnlockedZone> Zone;
};

struct UnlockedZoneTargetEvent {
    Engine::Ref<UnlockedZone> Zone;
    Engine::Ref<::PebblewickGames::Game::Core::Character> Character;
    bool IsTargeted = false;
};

struct CustomerGasFillEvent {
    Engine::Ref<CustomerInVehicle> Customer;
    float FilledAmount = 0;  // the vehicle's fuel now minus its fuel on arrival
};

struct CustomerRepairEvent {
    Engine::Ref<CustomerInVehicle> Customer;
};

struct StaffVendingMachineEvent {
    int BottleCount = 0;
};

struct EquipItemEvent {
    bool Status = false;  // true: equipped
    Engine::Ref<EquipItemZone> Zone;
};

// Achievements are plain records owned by the achievement manager; the bus passes them by pointer.
struct AchievementUnlockedEvent {
    ::PebblewickGames::Game::Core::Achievement* Achievement = nullptr;
    static void Trigger(::PebblewickGames::Game::Core::Achievement* achievement);
    static AchievementUnlockedEvent e;
};

struct AchievementRewardClaimedEvent {
    ::PebblewickGames::Game::Core::Achievement* Achievement = nullptr;
    static void Trigger(::PebblewickGames::Game::Core::Achievement* achievement);
    static AchievementRewardClaimedEvent e;
};

struct AchievementChangedEvent {
    ::PebblewickGames::Game::Core::Achievement* Achievement = nullptr;
    static void Trigger(::PebblewickGames::Game::Core::Achievement* achievement);
    static AchievementChangedEvent e;
};

struct PlayerCustomizationSelectedEvent {
    std::string SkinName;
};

struct PlayerCustomizationEquippedEvent {
    std::string SkinName;
};

struct PlayerCustomizeSkinBoughtEvent {
    std::string SkinName;
};

// The viewer is an interface of a panel; it lives at least as long as the synchronous dispatch.
struct TutorialShownEvent {
    ITutorialView* Viewer = nullptr;
    bool IsShown = false;
};

struct SdkPauseEvent {
    bool IsPaused = false;
};

struct SdkManagerRewardAdAvailabilityEvent {
    bool CanShow = false;
};

struct SdkAdsBannerEvent {
    bool IsShowing = false;
};

struct SpecialEditorBuyableZoneEnabledEvent {
    bool IsEnabled = false;
};

}  // namespace PebblewickGames::Game::Core
