#pragma once
// The register of the whole station and its customer schedule. Every zone and area of the level
// registers here when it is created; each active frame the manager decides whether one new
// customer vehicle (or walking store customer) comes, which pump gets a VIP, and which of two
// vehicles meeting on crossing paths yields. The fuel-price economy lives in this class too.
#include <array>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "game/core/flow/gameplay_interfaces.h"
#include "game/core/station/gas_price_economy.h"
#include "game/core/ui/star_goal_source.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"
#include "library/utils/min_max_value.h"
#include "library/utils/singleton.h"

namespace Engine {
class Collider;
class VirtualCamera;
}

namespace PebblewickGames::Game::Core {

class Area;
class BaseStationUI;
class BuyableZone;
class CarMechanicZone;
class CarRestaurantZone;
class CarWashZone;
class CustomerInVehicle;
class GasTankTruck;
class GasTankZone;
class GasZone;
class Store;
class PriceGraph;
class VehicleServiceZone;
class VehicleSplineMover;

// One live VIP vehicle and the pump it was sent to.
struct SpawnedVIPVehicle {
    Engine::Ref<GasZone> Zone;
    Engine::Ref<CustomerInVehicle> Vehicle;
};

class StationManager : public Utils::Singleton<StationManager>,
                       public Utils::EventListener<LevelEvent>,
                       public Utils::EventListener<UnlockedZoneEvent>,
                       public Utils::EventListener<StationUIEvent>,
                       public Utils::EventListener<PickableItemEvent>,
                       public Utils::EventListener<SdkPauseEvent>,
                       public IOnBoarding,
                       public IPlayerStopper,
                       public IStarGoalSource {
public:
    // Half extents of the box at a zone's spawn point that must be free of vehicles.
    static constexpr glm::vec3 SpawnBoxHalfExtents{3, 4, 7};
    // A zone's spawn timer fires past this many seconds and this many counted frames.
    static constexpr float SpawnInterval = 1.0f;
    static constexpr int SpawnMinFrameCount = 6;

    // Registration: each zone or area calls its own when it is created. Nothing is unregistered.
    void RegisterBuyableZone(BuyableZone& buyableZone);
    void RegisterArea(Area& area);
    void RegisterGasZone(GasZone& zone);
    void RegisterCarWashZone(CarWashZone& zone);
    void RegisterCarMechanicZone(CarMechanicZone& zone);
    void RegisterCarRestaurantZone(CarRestaurantZone& zone);
    void RegisterGasTankZone(GasTankZone& zone);

    const std::vector<Engine::Ref<BuyableZone>>& BuyableZones() const { return _buyableZones; }
    const std::vector<Engine::Ref<GasZone>>& GasZones() const { return _gasZones; }
    const std::vector<Engine::Ref<CarWashZone>>& CarWashZones() const { return _carWashZones; }
    const std::vector<Engine::Ref<CarMechanicZone>>& CarMechanicZones() const { return _carMechanicZones; }
    const std::vector<Engine::Ref<CarRestaurantZone>>& CarRestaurantZones() const { return _carRestaurantZones; }
    const std::vector<Engine::Ref<GasTankZone>>& GasTankZones() const { return _gasTankZones; }
    const std::vector<Engine::Ref<Area>>& Areas() const { return _areas; }
    const std::vector<SpawnedVIPVehicle>& SpawnedVIPVehicles() const { return _spawnedVIPVehicles; }

    // Areas the player is in: the last one entered and not yet left is the current one.
    Area* GetCurrentArea() const;
    Area* CurrentArea() const { return _currentArea.Get(); }
    // The current area's name in the level, or "General" outside every area.
    std::string CurrentAreaName() const;
    void OnAreaTriggerEntered(Area& area);
    void OnAreaTriggerExited(Area& area);

    int GetAllActiveGasPumpCount() const;
    int GetActiveGasPumpCount(StationType stationType) const;
    int GetVehicleStage(StationType stationType) const;
    // Fuel held in every registered station tank.
    float GetTotalGasAmount() const;
    static CharacterType GetCustomerTypeFromStation(StationType stationType);

    // Spawning. Each takes a customer from its pool and sends it on the zone's path; false when the
    // pool had none to give.
    bool SpawnCustomerInVehicle(GasZone& zone, bool isVIP);
    bool SpawnCustomerInVehicle(CarWashZone& zone);
    bool SpawnCustomerInVehicle(CarMechanicZone& zone);
    bool SpawnCustomerInVehicle(CarRestaurantZone& zone);
    // The pump that gets a VIP this frame if its timer fires (nullptr: no VIP is possible now), and
    // whether that pump's next vehicle is the VIP.
    GasZone* VIPCandidate() const;
    bool IsNextVehicleVIP(const GasZone& zone, const GasZone* candidate) const;
    // Walking store customers: switched on with inflation (or here), one every drawn interval.
    void SetSpawnCustomerInStoreActive(bool status);
    bool IsSpawningCustomerInStore() const { return _canSpawnCustomerInStore; }
    float CustomerInStoreSpawnTimer() const { return _currentSpawnCustomerInStoreTimer; }
    // Sends one pedestrian between the shop and the forecourt's edge; false when the pool or the
    // store had none to give.
    bool SpawnCustomerInStore();
    // Gives the customer back to its pool; a VIP's slot is freed by its own record.
    void DestroyCustomerInVehicle(CustomerInVehicle& customer);
    void FocusToCustomerInVehicleVIP(CustomerInVehicle& customer);

    // Notifications from the zones, vehicles and hoses.
    void OnCustomerInVehicleFilledGas(GasZone& zone, CustomerInVehicle& customer);
    void OnCustomerInVehicleExitPointEnter(CustomerInVehicle& customer);
    // The first hose attached anywhere opens every pump to vehicles (and is remembered).
    void OnHoseAttachedToGasTank();
    void OnVIPHoseAttached(GasZone& zone);
    void OnTruckCalled();
    // Trucks standing at their tank's fill trigger, in arrival order; the first one still waiting
    // for its hose is what the guidance arrow points at.
    void OnTruckEnteredGasFillTrigger(GasTankTruck& truck);
    void OnTruckExitedGasFillTrigger(GasTankTruck& truck);
    const std::vector<Engine::Ref<GasTankTruck>>& GasTrucksWaiting() const { return _gasTrucksWaiting; }
    // The truck the arrow points at now (nullptr: none waits for its hose).
    GasTankTruck* WaitingTruckToPointAt() const;
    void OnGasTankZoneGasEmpitied(GasTankZone&) {}
    void OnPickMoneyTutorialClosed();

    // Crossing priority: true tells `hit` to stop for `gotHit`. The vehicle that got its priority
    // first yields; priorities are never handed out twice in a scene.
    bool OnVehicleSplineMoverCollisionOccured(VehicleSplineMover& hit, VehicleSplineMover& gotHit);
    void OnVehicleSplineMoverPooled(VehicleSplineMover& mover);
    int VehicleSplineMoverCollisionIndex = -1;

    // The chief executive's entrance once enough stars are gathered; the character comes later,
    // so the entrance raises OnCeoSequenceStarted and takes the onboarding slot and player stop.
    void StartCeoSequence();
    void StopCeoSequence();
    Engine::CallbackList<>& OnCeoSequenceStarted() { return _onCeoSequenceStarted; }
    BuyableZone* CurrentBuyableNewZone();
    // The cost of the current new zone (0 without one): the goal of the display's star counter.
    long long ProgressStarCount() const override;

    // Counters of unlocked zones.
    int UnlockedGasZoneCount = 0;
    int TotalCosmeticZones = 0;
    int UnlockedCosmeticZoneCount = 0;
    bool IsElectricZoneUnlocked() const;

    // First-time help flags: set once, never cleared, each change raises the station snapshot.
    bool IsGasHoseAttachedBefore = false;
    bool IsTruckCalledBefore = false;
    bool IsGasTankArrowShownBefore = false;
    bool IsPickMoneyTutorialClosedBefore = false;
    bool IsCeoTutorialShownBefore = false;
    bool IsVIPAtGasPumpAttachHoseShownBefore = false;
    bool IsVIPCameraFocusedBefore = false;

    bool IsFakeStart = false;
    bool IsAnyUIShowing() const { return static_cast<bool>(_shownStationUI); }
    bool CanSpawnVIPVehicles() const { return _canSpawnVIPVehicles; }
    // The first inflation warning: VIPs held back for it come after the scene's delay (once).
    void OnInflationWarningFired();
    bool DidAnythingSpawnThisFrame() const { return _didAnythingSpawnedThisFrame; }

    // Inflation runs once the price zone is unlocked. VIP camera tours wait for it.
    bool InflationEnabled = false;

    // The station snapshot of price state and first-time flags that the save keeps.
    void TriggerStationGasPriceEvent();

    // Factor on every payment: 1, or 1 + the percentage / 100 of an active profit offer.
    float IncomeScaler() const { return _incomeScaler; }
    void SetIncomeScaler(float scaler) { _incomeScaler = scaler > 0 ? scaler : 1; }

    // ---- the fuel price (station_manager_gas_price.cpp) ----
    // The arithmetic and state: base price, the player's price, anger, the automatic price.
    const GasPriceEconomy& GasPrice() const { return _gasPrice; }
    float NewBaseGasPrice() const { return _gasPrice.NewBaseGasPrice; }
    float OldBaseGasPrice() const { return _gasPrice.OldBaseGasPrice; }
    float NewGasPrice() const { return _gasPrice.NewGasPrice; }
    // The price buttons: clamped into the window; a change raises the snapshot. True when it changed.
    bool SetGasPrice(float newGasPrice);
    bool AddGasPrice(float additionalGasPrice);
    float GetAngerPercent01() const { return _gasPrice.GetAngerPercent01(); }
    // The fuel a driver buys out of what he wanted, at today's anger.
    float GetGasToFill(float gasAmount) const { return _gasPrice.GetGasToFill(gasAmount); }
    bool IsGasPriceAutoAdjustEnabled() const { return _gasPrice.IsGasPriceAutoAdjustEnabled; }
    float GasPriceAutoAdjustTimeLeft() const { return _gasPrice.GasPriceAutoAdjustTimeLeft(); }
    // Switches the automatic price; a change raises the snapshot and StationGasPriceAutoAdjustEvent.
    void ActivateAutoAdjustGasPrice(bool status);
    // After the automatic-price ad succeeds.
    void OnAutoAdjustPriceStarted() { ActivateAutoAdjustGasPrice(true); }
    void SetInflationEnabled(bool status);
    void ShowInflationUIs(bool status);
    // The price zone, once unlocked.
    void OnGasPriceZoneUnlocked() { SetInflationEnabled(true); }
    void StartInflationWarningTutorial();
    // The warning screen, when its sequence ends: releases the onboarding slot at once.
    void StopInflationWarningTutorial();
    PriceGraph* GetPriceGraph() const { return _priceGraph.Get(); }
    // Scene wiring of the price screens: the HUD's price text and the warning strip follow
    // ShowInflationUIs; the warning screen plays its sequence on OnInflationWarningStarted.
    Engine::CallbackList<bool>& OnShowInflationUIs() { return _onShowInflationUIs; }
    Engine::CallbackList<>& OnInflationWarningStarted() { return _onInflationWarningStarted; }
    Engine::CallbackList<>& OnInflationActivated() { return _onInflationActivated; }

    void OnPWEvent(LevelEvent e) override;
    void OnPWEvent(UnlockedZoneEvent e) override;
    void OnPWEvent(StationUIEvent e) override;
    void OnPWEvent(PickableItemEvent e) override;
    // A full-screen ad pausing the game lets go of every touch, so no finger is stuck held after it.
    void OnPWEvent(SdkPauseEvent e) override;

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ReadRemoteSettings();
    // The saved station data, or nullptr when there is none or it is damaged (not finite).
    static const StationSnapshot* UsableSavedStationData();
    void RestoreFirstTimeFlags(const StationSnapshot* saved);
    // One frame of inflation: price, cycle, automatic price, snapshot and the first warning.
    void StepGasPrice(float deltaTime);
    void GasPriceFields(Engine::FieldVisitor& v);
    void GasPriceMethods(Engine::MethodVisitor& m);
    void ReportArea();
    void PointArrowAtWaitingTruck();
    void SpawnVehicles();
    // True when the zone's spawn box holds a vehicle.
    bool IsSpawnPointBlocked(const VehicleServiceZone& zone);
    // Advances the zone's timer; true when it fires this frame.
    bool AdvanceSpawnTimer(VehicleServiceZone& zone);
    CustomerInVehicle* TakeCustomer(StationType stationType, bool isVIP);
    void UpdateCustomerInStore();
    Engine::Task IEnableSpawnVIP(float delay);
    Engine::Task IFocusToCustomerInVehicleVIP(Engine::Ref<CustomerInVehicle> customer);
    CustomerInVehicle* VIPTourCar(CustomerInVehicle* preferred) const;

    // Tunables.
    int _spawnCeoOnStarCountReached = 15;
    int _spawnOrderOfVIP = 3;
    int _vipForEveryXPump = 2;
    int _minPumpCountToSpawnVIP = 2;
    bool _waitInflationTutorialToSpawnVIP = false;
    float _startSpawningVIPsAfterInflationDelay = 10;
    int _vehicleMask = 0;
    Engine::Ref<BuyableZone> _buyableNewZoneElectric;
    Engine::Ref<BuyableZone> _buyableNewZoneFinal;
    Utils::MinMaxValue _customerInStoreSpawnInterval{0.5f, 3};
    Engine::Ref<Store> _store;
    bool _isRemoteConfigEnabled = true;
    // Until the hoses come to the site, a scene may let vehicles come before the first hose.
    bool _holdVehiclesUntilFirstHose = true;
    std::string _currentAreaNameEditor;

    // Registers.
    std::vector<Engine::Ref<BuyableZone>> _buyableZones;
    std::vector<Engine::Ref<GasZone>> _gasZones;
    std::vector<Engine::Ref<CarWashZone>> _carWashZones;
    std::vector<Engine::Ref<CarMechanicZone>> _carMechanicZones;
    std::vector<Engine::Ref<CarRestaurantZone>> _carRestaurantZones;
    std::vector<Engine::Ref<GasTankZone>> _gasTankZones;
    std::vector<Engine::Ref<GasTankTruck>> _gasTrucksWaiting;
    std::vector<Engine::Ref<Area>> _areas;
    std::vector<Engine::Ref<Area>> _activeAreas;
    Engine::Ref<Area> _currentArea;
    std::vector<SpawnedVIPVehicle> _spawnedVIPVehicles;
    Engine::Ref<CustomerInVehicle> _vipTourCar;  // the VIP the first camera tour was started for
    std::array<Engine::Collider*, 5> _boxCastColliders{};

    int _vehicleStageGas = -1;
    int _vehicleStageElectric = -1;
    bool _canSpawnVIPVehicles = true;
    bool _waitingToEnableVIPSpawn = false;
    bool _didAnythingSpawnedThisFrame = false;
    bool _canSpawnCustomerInStore = false;
    float _currentSpawnCustomerInStoreTimer = 0;
    Engine::Ref<BuyableZone> _currentBuyableNewZone;
    Engine::Ref<BaseStationUI> _shownStationUI;
    bool _ceoSequenceRunning = false;
    Engine::CallbackList<> _onCeoSequenceStarted;

    // The fuel price.
    GasPriceEconomy _gasPrice;
    Engine::Ref<PriceGraph> _priceGraph;
    // Until the price zone comes to the site, a scene may start inflation with the level.
    bool _startInflationWithLevel = false;
    Engine::CallbackList<bool> _onShowInflationUIs;
    Engine::CallbackList<> _onInflationWarningStarted;
    Engine::CallbackList<> _onInflationActivated;
    float _incomeScaler = 1;
};

}  // namespace PebblewickGames::Game::Core
