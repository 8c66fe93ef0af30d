/*
 * Runs the station: it keeps registers of zones and areas, steps the fuel price, sends customers
 * in and tracks which first-time help has been shown. Awake loads settings and saved state, and
 * each Update then steps the price before it spawns. Zones announce themselves through the
 * Register methods, and their unlock events raise the pump counts and vehicle stages that spawning
 * reads. Customers come from shared pools, and VIP visits hold entries in _spawnedVIPVehicles
 * until the vehicle is given back. When a first-time flag changes, TriggerStationGasPriceEvent
 * publishes prices and flags together.
 */
#include "game/core/station/station_manager.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/spline/spline.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/services/remote_keys.h"
#include "game/core/station/area.h"
#include "game/core/station/customer_in_store.h"
#include "game/core/station/customer_in_vehicle.h"
#include "game/core/station/store.h"
#include "game/core/station/price_graph.h"
#include "game/core/station/vehicle.h"
#include "game/core/station/vehicle_model.h"
#include "game/core/station/vehicle_spline_mover.h"
#include "game/core/ui/arrow_ui.h"
#include "game/core/ui/camera_focuser.h"
#include "game/core/zones/buyable_zone.h"
#include "game/core/zones/car_service_zones.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_truck.h"
#include "game/core/zones/gas_tank_zone.h"
#include "game/core/zones/gas_zone.h"
#include "library/control/touch_ui_controller.h"
#include "library/utils/derived_poolables.h"
#include "library/utils/level_shared_manager.h"

namespace PebblewickGames::Game::Core {

namespace {
// Stores a reference to the object, not a copy. Such a reference can become empty, which is why
// the loops over these lists test each entry.
template <class T>
void Append(std::vector<Engine::Ref<T>>& list, T& item) {
    list.emplace_back(&item);
}
}  // namespace

// ---- creation -------------------------------------------------------------------------------

void StationManager::Awake() {
    Utils::Singleton<StationManager>::Awake();
    // Remote values come first: Initialize below caches the price curve's keys, so a curve taken
    // after it would not match them.
    if (_isRemoteConfigEnabled) ReadRemoteSettings();
    const PlayerStationData* saved = UsableSavedStationData();
    RestoreFirstTimeFlags(saved);
    ProgressManager* progress = ProgressManager::InstanceIfExists();
    const bool inflationTutorialShown = progress && progress->playerData().InflationTutorialShown;
    _gasPrice.Initialize(saved, inflationTutorialShown);
    // VIPs stay locked until the first inflation warning has been shown; OnInflationWarningFired
    // unlocks them after a delay. A player who has already seen the warning gets them at once.
    if (!inflationTutorialShown && _waitInflationTutorialToSpawnVIP) _canSpawnVIPVehicles = false;
    if (_buyableNewZoneElectric) {
        // Once the electric zone is unlocked, the final zone becomes the one that stars are
        // counted against.
        _buyableNewZoneElectric->OnUnlocked().AddListener([this] { _currentBuyableNewZone = _buyableNewZoneFinal; });
    }
}

// Each field passes its present scene value along with its key. Awake calls this only when remote
// settings are switched on.
void StationManager::ReadRemoteSettings() {
    _spawnCeoOnStarCountReached =
        RemoteConfig::RemoteConfigGetInt(RemoteKeys::CeoSpawnOnStarCountReached, _spawnCeoOnStarCountReached);
    _spawnOrderOfVIP = RemoteConfig::RemoteConfigGetInt(RemoteKeys::VehicleVIPSpawnOrder, _spawnOrderOfVIP);
    _vipForEveryXPump = RemoteConfig::RemoteConfigGetInt(RemoteKeys::VehicleVIPSpawnForEveryXPump, _vipForEveryXPump);
    _minPumpCountToSpawnVIP =
        RemoteConfig::RemoteConfigGetInt(RemoteKeys::VehicleVIPSpawnAfterPumpCount, _minPumpCountToSpawnVIP);
    _waitInflationTutorialToSpawnVIP = RemoteConfig::RemoteConfigGetBool(
        "GameSetting_VehicleVIPWaitInflationTutorialToSpawnVIP", _waitInflationTutorialToSpawnVIP);
    _startSpawningVIPsAfterInflationDelay = RemoteConfig::RemoteConfigGetFloat(
        RemoteKeys::VehicleVIPSpawnDelayAfterInflationTutorial, _startSpawningVIPsAfterInflationDelay);
    _gasPrice.ReadRemoteSettings();
}

void StationManager::RestoreFirstTimeFlags(const PlayerStationData* saved) {
    // A new player has no saved data, and all flags keep their defaults.
    if (!saved) return;
    IsGasHoseAttachedBefore = saved->IsGasHoseAttachedBefore;
    IsTruckCalledBefore = saved->IsTruckCalledBefore;
    IsGasTankArrowShownBefore = saved->IsGasTankArrowShownBefore;
    IsPickMoneyTutorialClosedBefore = saved->IsPickMoneyTutorialClosedBefore;
    IsCeoTutorialShownBefore = saved->IsCeoTutorialShownBefore;
    IsVIPAtGasPumpAttachHoseShownBefore = saved->IsVIPAtGasPumpAttachHoseShownBefore;
    IsVIPCameraFocusedBefore = saved->IsVIPCameraFocusedBefore;
}

void StationManager::Start() {
    // No vehicle comes to a pump before the player has attached a hose for the first time.
    if (!IsGasHoseAttachedBefore && _holdVehiclesUntilFirstHose) {
        // Holds the pumps registered by now; OnHoseAttachedToGasTank lets them go again.
        for (auto& zone : _gasZones)
            if (zone) zone->CanSpawnVehicles = false;
    }
    if (_priceGraph) _priceGraph->SetContainerAlpha(1);
    // Publishes the first full set of prices and flags, so listeners need not wait for a change.
    TriggerStationGasPriceEvent();
}

void StationManager::OnEnable() {
    Utils::EventRegister::EventStartListening<LevelEvent>(this);
    Utils::EventRegister::EventStartListening<UnlockedZoneEvent>(this);
    Utils::EventRegister::EventStartListening<StationUIEvent>(this);
    Utils::EventRegister::EventStartListening<PickableItemEvent>(this);
    Utils::EventRegister::EventStartListening<SdkPauseEvent>(this);
}

void StationManager::OnDisable() {
    Utils::EventRegister::EventStopListening<LevelEvent>(this);
    Utils::EventRegister::EventStopListening<UnlockedZoneEvent>(this);
    Utils::EventRegister::EventStopListening<StationUIEvent>(this);
    Utils::EventRegister::EventStopListening<PickableItemEvent>(this);
    Utils::EventRegister::EventStopListening<SdkPauseEvent>(this);
}

// ---- registers ------------------------------------------------------------------------------

void StationManager::RegisterBuyableZone(BuyableZone& buyableZone) {
    Append(_buyableZones, buyableZone);
    if (buyableZone.IsCosmetic()) ++TotalCosmeticZones;
}
void StationManager::RegisterArea(Area& area) { Append(_areas, area); }
void StationManager::RegisterGasZone(GasZone& zone) { Append(_gasZones, zone); }
void StationManager::RegisterCarWashZone(CarWashZone& zone) { Append(_carWashZones, zone); }
void StationManager::RegisterCarMechanicZone(CarMechanicZone& zone) { Append(_carMechanicZones, zone); }
void StationManager::RegisterCarRestaurantZone(CarRestaurantZone& zone) { Append(_carRestaurantZones, zone); }
void StationManager::RegisterGasTankZone(GasTankZone& zone) { Append(_gasTankZones, zone); }

// ---- areas ----------------------------------------------------------------------------------

Area* StationManager::GetCurrentArea() const {
    // Searches from the newest entry, so the area entered last wins where areas overlap. Enter A,
    // then B, and the current area is B; leave B and it is A again.
    for (auto it = _activeAreas.rbegin(); it != _activeAreas.rend(); ++it)
        if (*it) return it->Get();
    return nullptr;
}

std::string StationManager::CurrentAreaName() const {
    return _currentArea ? _currentArea->GetAreaNameInLevel() : std::string("General");
}

void StationManager::OnAreaTriggerEntered(Area& area) { Append(_activeAreas, area); }

void StationManager::OnAreaTriggerExited(Area& area) {
    // Removes one entry by identity, wherever it stands, because areas need not be left in the
    // order they were entered.
    auto it = std::find_if(_activeAreas.begin(), _activeAreas.end(), [&](const auto& a) { return a.Get() == &area; });
    if (it != _activeAreas.end()) _activeAreas.erase(it);
}

void StationManager::ReportArea() {
    // The analytics area-changed event goes out here once the analytics sinks take game events.
    if (!IsFakeStart) {
        IsFakeStart = true;
    } else if (Area* current = GetCurrentArea(); current != _currentArea.Get()) {
        _currentArea = current;
    }
    _currentAreaNameEditor = CurrentAreaName();
}

// ---- queries --------------------------------------------------------------------------------

int StationManager::GetAllActiveGasPumpCount() const {
    int count = 0;
    for (const auto& zone : _gasZones)
        if (zone && zone->Unlocked) ++count;
    return count;
}

int StationManager::GetActiveGasPumpCount(StationType stationType) const {
    int count = 0;
    for (const auto& zone : _gasZones)
        if (zone && zone->Unlocked && zone->Station() == stationType) ++count;
    return count;
}

// Each stage grows by one with every unlocked pump of its kind, and TakeCustomer uses it to choose
// a vehicle table.
int StationManager::GetVehicleStage(StationType stationType) const {
    return stationType == StationType::Electric ? _vehicleStageElectric : _vehicleStageGas;
}

float StationManager::GetTotalGasAmount() const {
    float total = 0;
    // Zones without a tank add nothing, so a station with no tanks reports 0.
    for (const auto& zone : _gasTankZones)
        if (zone && zone->Tank()) total += zone->Tank()->CurrentGasAmount();
    return total;
}

CharacterType StationManager::GetCustomerTypeFromStation(StationType stationType) {
    return stationType == StationType::Electric ? CharacterType::CustomerInCarElectric : CharacterType::CustomerInCar;
}

bool StationManager::IsElectricZoneUnlocked() const {
    return _buyableNewZoneElectric && _buyableNewZoneElectric->IsBuyed();
}

BuyableZone* StationManager::CurrentBuyableNewZone() {
    // The electric zone is the starting choice, filled in on first use; the listener set in Awake
    // later replaces it.
    if (!_currentBuyableNewZone) _currentBuyableNewZone = _buyableNewZoneElectric;
    return _currentBuyableNewZone.Get();
}

long long StationManager::ProgressStarCount() const {
    // Makes the same choice as CurrentBuyableNewZone but stores nothing, since this method is
    // const. With neither zone set the count is 0.
    const BuyableZone* zone = _currentBuyableNewZone ? _currentBuyableNewZone.Get() : _buyableNewZoneElectric.Get();
    return zone ? zone->Cost() : 0;
}

// ---- the frame ------------------------------------------------------------------------------

void StationManager::Update() {
    // Cleared before anything can spawn, so the flag speaks for this frame only.
    _didAnythingSpawnedThisFrame = false;
    ReportArea();
    LevelManager* level = LevelManager::Instance();
    // Areas are still reported while the level is not running; prices, spawning and the arrow wait
    // for it.
    if (!level || !level->IsLevelActive()) return;
    if (InflationEnabled) StepGasPrice(Engine::Time::deltaTime());  // before spawning: it may release the VIPs
    if (!_didAnythingSpawnedThisFrame) SpawnVehicles();
    PointArrowAtWaitingTruck();
}

// Trucks are listed in the order they arrived, so this picks the earliest one still waiting to be
// filled.
GasTankTruck* StationManager::WaitingTruckToPointAt() const {
    for (const auto& truck : _gasTrucksWaiting)
        if (truck && truck->IsWaitingToFill()) return truck.Get();
    return nullptr;
}

void StationManager::PointArrowAtWaitingTruck() {
    ArrowUI* arrow = ArrowUI::Existing();
    if (!arrow) return;
    // The target is set anew each frame. Once the truck is full or gone the arrow gets a null
    // target, so it does not keep pointing at the old one.
    if (GasTankTruck* truck = WaitingTruckToPointAt())
        arrow->SetTarget(truck->ArrowTarget(), truck->Station());
    else
        arrow->SetTarget(nullptr, StationType::Gas);
}

bool StationManager::IsSpawnPointBlocked(const VehicleServiceZone& zone) {
    const Engine::SplinePositioner* positioner = zone.SpawnPositioner();
    // A zone without a spawn positioner has no place to test and counts as free.
    if (!positioner) return false;
    const Engine::Transform& t = positioner->transform();
    // Only the number of hits matters. The fixed buffer may hold fewer colliders than overlap the
    // box, but one is enough to block the spot.
    const int found = Engine::Physics::OverlapBoxNonAlloc(t.position(), SpawnBoxHalfExtents,
                                                          std::span<Engine::Collider*>(_boxCastColliders),
                                                          t.rotation(), _vehicleMask);
    return found > 0;
}

bool StationManager::AdvanceSpawnTimer(VehicleServiceZone& zone) {
    // While a vehicle stands on the spot the timer keeps its value without growing, so the wait
    // goes on from there once the spot is free.
    if (IsSpawnPointBlocked(zone)) return false;
    zone.CustomerInVehicleSpawnTimer += Engine::Time::deltaTime();
    zone.CustomerInVehicleSpawnFrameCount += 1;
    // Both must hold: more than the interval has passed and enough frames have been counted. A few
    // very long frames therefore cannot bring a vehicle by time alone.
    if (zone.CustomerInVehicleSpawnTimer > SpawnInterval && zone.CustomerInVehicleSpawnFrameCount >= SpawnMinFrameCount) {
        zone.CustomerInVehicleSpawnTimer = 0;
        return true;
    }
    return false;
}

GasZone* StationManager::VIPCandidate() const {
    // A setting of 0 or less turns VIPs off and also keeps the division below away from zero.
    if (_vipForEveryXPump <= 0 || !_canSpawnVIPVehicles) return nullptr;
    if (UnlockedGasZoneCount < _minPumpCountToSpawnVIP) return nullptr;
    // Rounded down: 7 unlocked pumps with one VIP for every 3 allow 2 VIPs at once.
    const int allowed = static_cast<int>(std::floor(static_cast<float>(GetAllActiveGasPumpCount()) /
                                                    static_cast<float>(_vipForEveryXPump)));
    if (static_cast<int>(_spawnedVIPVehicles.size()) >= allowed) return nullptr;
    GasZone* candidate = nullptr;
    for (const auto& ref : _gasZones) {
        GasZone* zone = ref.Get();
        // A pump that is locked, held back or already has a VIP on its way is passed over.
        if (!zone || !zone->Unlocked || !zone->CanSpawnVehicles || zone->SpawnedVIPVehicleCount > 0) continue;
        // Takes the pump with the fewest vehicles. The strict comparison keeps the pump registered
        // first when two are equal.
        if (!candidate || zone->SpawnedVehicleCount < candidate->SpawnedVehicleCount) candidate = zone;
    }
    return candidate;
}

bool StationManager::IsNextVehicleVIP(const GasZone& zone, const GasZone* candidate) const {
    // The count covers vehicles already sent, so the next is one more: with an order of 3 the pump
    // must have 2 before its next vehicle is a VIP. A null candidate matches no pump.
    return &zone == candidate && zone.SpawnedVehicleCount >= _spawnOrderOfVIP - 1;
}

void StationManager::SpawnVehicles() {
    // Chosen once before the loop, so every pump in this pass is measured against the same
    // candidate.
    GasZone* vipCandidate = VIPCandidate();
    for (const auto& ref : _gasZones) {
        GasZone* zone = ref.Get();
        if (!zone || !zone->Unlocked || !zone->CanSpawnVehicles) continue;
        if (!AdvanceSpawnTimer(*zone)) continue;
        SpawnCustomerInVehicle(*zone, IsNextVehicleVIP(*zone, vipCandidate));
        // One vehicle ends the pass. The timers of the zones after this one do not advance in this
        // frame.
        return;
    }
    // One loop serves the three kinds of service zone; the overload of SpawnCustomerInVehicle is
    // picked by the zone's type. True means a zone came due and used up this pass, even if the
    // pool had no vehicle.
    auto visit = [this](auto& list) {
        for (const auto& ref : list) {
            auto* zone = ref.Get();
            if (!zone || !zone->Unlocked) continue;
            if (!AdvanceSpawnTimer(*zone)) continue;
            SpawnCustomerInVehicle(*zone);
            return true;
        }
        return false;
    };
    // The chain stops at the first true, so later kinds are not visited then. Shop customers get
    // their turn only when no vehicle was due.
    if (visit(_carWashZones) || visit(_carMechanicZones) || visit(_carRestaurantZones)) return;
    UpdateCustomerInStore();
}

void StationManager::SetSpawnCustomerInStoreActive(bool status) {
    _canSpawnCustomerInStore = status;
    // Switching on draws a fresh wait, so no customer appears at once from an old timer.
    if (status) {
        _currentSpawnCustomerInStoreTimer =
            Engine::Random::Range(_customerInStoreSpawnInterval.Min, _customerInStoreSpawnInterval.Max);
    }
}

void StationManager::UpdateCustomerInStore() {
    if (!_canSpawnCustomerInStore) return;
    _currentSpawnCustomerInStoreTimer -= Engine::Time::deltaTime();
    if (_currentSpawnCustomerInStoreTimer > 0) return;
    // The next wait is drawn before the attempt, so a failed spawn is tried again after a full
    // wait and not on every frame.
    _currentSpawnCustomerInStoreTimer = Engine::Random::Range(_customerInStoreSpawnInterval.Min, _customerInStoreSpawnInterval.Max);
    SpawnCustomerInStore();
}

bool StationManager::SpawnCustomerInStore() {
    _didAnythingSpawnedThisFrame = true;
    // Seven in ten come out of the shop with a bag; the others walk in.
    const bool spawnedInStore = Engine::Random::value() > 0.3f;
    Engine::Transform* start = nullptr;
    Engine::Transform* goal = nullptr;
    if (_store) {
        // The same two points serve both ways: a customer with a bag goes from the spawn point to
        // the exit point, the others from the exit point to the spawn point.
        start = spawnedInStore ? _store->GetSpawnPoint() : _store->GetExitPoint();
        goal = spawnedInStore ? _store->GetExitPoint() : _store->GetSpawnPoint();
    }
    // Checked before the pool is asked, so no customer is taken out without a place to start or
    // go.
    if (!start || !goal) {
        Engine::Log::Warning("StationManager: store customers need the store's doors and exits");
        return false;
    }
    auto* customer =
        Utils::LevelSharedManager::Instance()->GetPoolableCharacter<CustomerInStore>(CharacterType::CustomerInStore);
    if (!customer) {
        Engine::Log::Warning("StationManager: no free store customer in the pool");
        return false;
    }
    if (auto* poolable = customer->GetComponent<Utils::PoolableObject>()) poolable->Execute();
    customer->gameObject().SetActive(true);
    customer->Initialize(*start, spawnedInStore);
    customer->GoOut(goal->position());
    return true;
}

// ---- spawning -------------------------------------------------------------------------------

CustomerInVehicle* StationManager::TakeCustomer(StationType stationType, bool isVIP) {
    // Set before the pool is asked, so an attempt that finds it empty still counts as this frame's
    // spawn.
    _didAnythingSpawnedThisFrame = true;
    const CharacterType type = GetCustomerTypeFromStation(stationType);
    CustomerInVehicle* customer = Utils::LevelSharedManager::Instance()->GetPoolableCharacter<CustomerInVehicle>(type);
    if (!customer) {
        Engine::Log::Warning("StationManager: no free customer vehicle in the pool of type {}", static_cast<int>(type));
        return nullptr;
    }
    customer->SetStationType(stationType);
    if (VehicleModelContainer* container = customer->ModelContainer()) {
        const int tables = container->WeightTableCount();
        // The stage grows with every pump and may pass the last weight table, so it is limited:
        // stage 5 with 3 tables gives 2. With no tables the inner max keeps the upper bound at 0,
        // so the range stays valid.
        container->SetConditionType(std::clamp(GetVehicleStage(stationType), 0, std::max(0, tables - 1)), isVIP);
    }
    if (auto* poolable = customer->GetComponent<Utils::PoolableObject>()) poolable->Execute();
    // The station type and model choice are set before the object becomes active, so it is already
    // set up when it appears.
    customer->gameObject().SetActive(true);
    return customer;
}

bool StationManager::SpawnCustomerInVehicle(GasZone& zone, bool isVIP) {
    CustomerInVehicle* customer = TakeCustomer(zone.Station(), isVIP);
    // With no vehicle from the pool the counts stay as they are; otherwise the pump would look
    // busier than it is.
    if (!customer) return false;
    customer->SetVIP(isVIP);
    customer->SetVehicleDestination(zone);
    // Goes down again in OnCustomerInVehicleFilledGas, so it tells how many vehicles are on their
    // way to the pump or being served there.
    zone.SpawnedVehicleCount += 1;
    if (isVIP) {
        zone.SpawnedVIPVehicleCount += 1;
        _spawnedVIPVehicles.push_back({&zone, customer});
        // Comes after the entry is added, because the tour looks for its car in
        // _spawnedVIPVehicles.
        if (!IsVIPCameraFocusedBefore) FocusToCustomerInVehicleVIP(*customer);
    }
    return true;
}

// Wash, mechanic and restaurant visits are never VIP and touch no vehicle counts.
bool StationManager::SpawnCustomerInVehicle(CarWashZone& zone) {
    CustomerInVehicle* customer = TakeCustomer(zone.Station(), false);
    if (customer) customer->SetVehicleDestination(zone);
    return customer != nullptr;
}

bool StationManager::SpawnCustomerInVehicle(CarMechanicZone& zone) {
    CustomerInVehicle* customer = TakeCustomer(zone.Station(), false);
    if (customer) customer->SetVehicleDestination(zone);
    return customer != nullptr;
}

bool StationManager::SpawnCustomerInVehicle(CarRestaurantZone& zone) {
    CustomerInVehicle* customer = TakeCustomer(zone.Station(), false);
    if (customer) customer->SetVehicleDestination(zone);
    return customer != nullptr;
}

// A VIP's slot is found by the vehicle itself: a visit decided as VIP frees its slot whatever
// model it ended up with (a stage without a VIP model would otherwise hold the slot for good).
void StationManager::DestroyCustomerInVehicle(CustomerInVehicle& customer) {
    for (auto it = _spawnedVIPVehicles.rbegin(); it != _spawnedVIPVehicles.rend(); ++it) {
        if (it->Vehicle.Get() == &customer) {
            // A reverse iterator's base lies one element further on, so the step by next is needed
            // to erase the entry that was found.
            _spawnedVIPVehicles.erase(std::next(it).base());
            break;
        }
    }
    // A vehicle with the pool component goes back through it; one without is only switched off.
    if (auto* poolable = customer.GetComponent<Utils::CharacterPoolable>()) poolable->Destroy();
    else customer.gameObject().SetActive(false);
}

void StationManager::OnCustomerInVehicleFilledGas(GasZone&, CustomerInVehicle& customer) {
    // Uses the pump the vehicle itself holds, not the zone passed in, so the count falls at the
    // pump it is assigned to. With no pump nothing is counted down.
    GasZone* pump = customer.CurrentGasZone.Get();
    if (!pump) return;
    pump->SpawnedVehicleCount -= 1;
    // The visit's own decision, not the model drawn for it.
    if (customer.IsVIP) pump->SpawnedVIPVehicleCount -= 1;
}

void StationManager::OnCustomerInVehicleExitPointEnter(CustomerInVehicle& customer) { DestroyCustomerInVehicle(customer); }

// ---- VIPs -----------------------------------------------------------------------------------

// A VIP model without a camera focuser has nothing to show: no tour, no onboarding slot taken, and
// the first VIP that has one still gets it.
void StationManager::FocusToCustomerInVehicleVIP(CustomerInVehicle& customer) {
    Vehicle* vehicle = customer.Vehicle();
    if (!vehicle || !vehicle->CMFocuser) return;
    StartCoroutine(IFocusToCustomerInVehicleVIP(Engine::Ref<CustomerInVehicle>(&customer)));
}

// The car a VIP tour shows: the VIP it was started for while that visit lasts, else the newest VIP
// now on a visit (the tour waits for inflation, and the first VIP has often left by then).
CustomerInVehicle* StationManager::VIPTourCar(CustomerInVehicle* preferred) const {
    // A car can be shown only while its object is active and it has a vehicle whose camera focuser
    // is enabled.
    auto showable = [](CustomerInVehicle* car) {
        Vehicle* vehicle = car && car->gameObject().activeInHierarchy() ? car->Vehicle() : nullptr;
        return vehicle && vehicle->CMFocuser && vehicle->CMFocuser->isActiveAndEnabled();
    };
    CustomerInVehicle* newest = nullptr;
    for (const SpawnedVIPVehicle& vip : _spawnedVIPVehicles) {
        CustomerInVehicle* car = vip.Vehicle.Get();
        if (!showable(car)) continue;
        if (car == preferred) return car;
        // Entries run from oldest to newest, so the last one kept is the newest. With A, B and C
        // showable and the preferred car gone, C is returned.
        newest = car;
    }
    return newest;
}

Engine::Task StationManager::IFocusToCustomerInVehicleVIP(Engine::Ref<CustomerInVehicle> customer) {
    // Set before the first wait, so a second VIP that spawns meanwhile does not start another
    // tour.
    IsVIPCameraFocusedBefore = true;
    TriggerStationGasPriceEvent();
    _vipTourCar = customer;
    // The slot is taken only with a car to show.
    co_await Engine::WaitUntil{[this] {
        GameplayController* gameplay = GameplayController::Instance();
        // AddOnBoarding stands last because it takes the slot. The tests before it must pass
        // first, or the slot would be held while there is nothing to show.
        return InflationEnabled && gameplay && VIPTourCar(_vipTourCar.Get()) && gameplay->AddOnBoarding(this);
    }};
    co_await Engine::WaitForSeconds{1};
    // Looked up again after the second's wait, since the car found earlier may have gone by now.
    CustomerInVehicle* car = VIPTourCar(_vipTourCar.Get());
    if (!car) {
        // The car left meanwhile: the slot goes back and the tour waits for the next VIP.
        if (GameplayController* gameplay = GameplayController::Instance()) gameplay->RemoveOnBoarding(this, 0);
        // Starts over from here because the flag is already set, and SpawnCustomerInVehicle would
        // no longer begin a tour for the next VIP.
        StartCoroutine(IFocusToCustomerInVehicleVIP(_vipTourCar));
        co_return;
    }
    // The callback may run after the manager is gone, so it holds a reference it can test and not
    // a bare pointer.
    Engine::Ref<StationManager> self(this);
    car->Vehicle()->CMFocuser->FocusCamera(false, nullptr, [self] {
        GameplayController* gameplay = GameplayController::Existing();
        if (self && gameplay) gameplay->RemoveOnBoarding(self.Get(), 1);
    });
}

void StationManager::OnInflationWarningFired() {
    // Only the first warning starts the delay; later ones find the flag set. When VIPs need not
    // wait for the warning, nothing has to be released.
    if (!_waitInflationTutorialToSpawnVIP || _waitingToEnableVIPSpawn) return;
    _waitingToEnableVIPSpawn = true;
    StartCoroutine(IEnableSpawnVIP(_startSpawningVIPsAfterInflationDelay));
}

Engine::Task StationManager::IEnableSpawnVIP(float delay) {
    co_await Engine::WaitForSeconds{delay};
    _canSpawnVIPVehicles = true;
}

// ---- crossing priorities --------------------------------------------------------------------

bool StationManager::OnVehicleSplineMoverCollisionOccured(VehicleSplineMover& hit, VehicleSplineMover& gotHit) {
    // The one that hit gets its number first. With the index at 4 and neither numbered, hit
    // becomes 5 and gotHit 6, and the result is true. If gotHit already had 2, the result would be
    // false, because the lower number wins.
    if (hit.CollisionPriority < 0) hit.CollisionPriority = ++VehicleSplineMoverCollisionIndex;
    if (gotHit.CollisionPriority < 0) gotHit.CollisionPriority = ++VehicleSplineMoverCollisionIndex;
    return hit.CollisionPriority < gotHit.CollisionPriority;
}

void StationManager::OnVehicleSplineMoverPooled(VehicleSplineMover&) {
    // The mover cleared its own priority; the index only grows, so none is handed out twice.
}

// ---- first-time help and notifications ------------------------------------------------------

void StationManager::OnHoseAttachedToGasTank() {
    // Only the first hose matters; later calls neither publish again nor touch the pumps.
    if (IsGasHoseAttachedBefore) return;
    IsGasHoseAttachedBefore = true;
    TriggerStationGasPriceEvent();
    // Releases the pumps that Start held back.
    for (auto& zone : _gasZones)
        if (zone) zone->CanSpawnVehicles = true;
}

void StationManager::OnVIPHoseAttached(GasZone&) {
    if (IsVIPAtGasPumpAttachHoseShownBefore) return;
    IsVIPAtGasPumpAttachHoseShownBefore = true;
    TriggerStationGasPriceEvent();
}

void StationManager::OnTruckCalled() {
    if (IsTruckCalledBefore) return;
    IsTruckCalledBefore = true;
    TriggerStationGasPriceEvent();
}

// Adds to the end, which keeps the arrival order WaitingTruckToPointAt relies on.
void StationManager::OnTruckEnteredGasFillTrigger(GasTankTruck& truck) { _gasTrucksWaiting.emplace_back(&truck); }

void StationManager::OnTruckExitedGasFillTrigger(GasTankTruck& truck) {
    // Drops this truck and any references that have become empty. It comes before the early
    // return, so the list is tidied on every exit and not just the first.
    std::erase_if(_gasTrucksWaiting, [&truck](const Engine::Ref<GasTankTruck>& t) { return !t || t.Get() == &truck; });
    if (IsGasTankArrowShownBefore) return;
    IsGasTankArrowShownBefore = true;
    TriggerStationGasPriceEvent();
}

void StationManager::OnPickMoneyTutorialClosed() {
    if (IsPickMoneyTutorialClosedBefore) return;
    IsPickMoneyTutorialClosedBefore = true;
    TriggerStationGasPriceEvent();
}

// Always sends the complete state, prices from _gasPrice and flags from here, so a listener can
// replace what it holds without merging.
void StationManager::TriggerStationGasPriceEvent() {
    StationGasPriceEvent e;
    _gasPrice.FillSnapshot(e);
    e.IsGasHoseAttachedBefore = IsGasHoseAttachedBefore;
    e.IsTruckCalledBefore = IsTruckCalledBefore;
    e.IsGasTankArrowShownBefore = IsGasTankArrowShownBefore;
    e.IsPickMoneyTutorialClosedBefore = IsPickMoneyTutorialClosedBefore;
    e.IsCeoTutorialShownBefore = IsCeoTutorialShownBefore;
    e.IsVIPAtGasPumpAttachHoseShownBefore = IsVIPAtGasPumpAttachHoseShownBefore;
    e.IsVIPCameraFocusedBefore = IsVIPCameraFocusedBefore;
    Utils::EventManager::TriggerEvent(e);
}

// ---- the chief executive --------------------------------------------------------------------

void StationManager::StartCeoSequence() {
    // Only the chief executive ends the sequence: with nobody to answer it, holding the player here
    // would stop him for good. It waits, unshown, until a chief executive listens.
    if (_onCeoSequenceStarted.ListenerCount() == 0 && _onCeoSequenceStarted.GetPersistentEventCount() == 0) return;
    GameplayController* gameplay = GameplayController::Instance();
    // If the slot is refused nothing has changed yet, and a later star pickup can try again.
    if (!gameplay || !gameplay->AddOnBoarding(this)) return;
    gameplay->AddPlayerStopper(this);
    IsCeoTutorialShownBefore = true;
    // Set before the listeners run, so one that calls StopCeoSequence straight away finds the
    // sequence running and the player is released.
    _ceoSequenceRunning = true;
    TriggerStationGasPriceEvent();
    _onCeoSequenceStarted.Invoke();
}

void StationManager::StopCeoSequence() {
    // Makes a second call, or one without a running sequence, do nothing, so it cannot take away a
    // slot this sequence does not hold.
    if (!_ceoSequenceRunning) return;
    _ceoSequenceRunning = false;
    if (GameplayController* gameplay = GameplayController::Instance()) {
        // Gives back both things StartCeoSequence took: the hold on the player and the onboarding
        // slot.
        gameplay->RemovePlayerStopper(this);
        gameplay->RemoveOnBoarding(this, 1);
    }
}

// ---- events ---------------------------------------------------------------------------------

void StationManager::OnPWEvent(LevelEvent e) {
    // The price screens show once the level runs.
    if (e.EventType == LevelEventType::Started) SetInflationEnabled(InflationEnabled || _startInflationWithLevel);
}

void StationManager::OnPWEvent(UnlockedZoneEvent e) {
    UnlockedZone* zone = e.Zone.Get();
    if (!zone) return;
    // The event carries the base type. Only pumps raise the pump count and a vehicle stage; other
    // zones go straight on to the cosmetic check.
    if (auto* gasZone = dynamic_cast<GasZone*>(zone)) {
        ++UnlockedGasZoneCount;
        if (gasZone->Station() == StationType::Electric) ++_vehicleStageElectric;
        else ++_vehicleStageGas;
    }
    for (const auto& buyable : _buyableZones) {
        if (buyable && buyable->Zone() == zone && buyable->IsCosmetic()) {
            ++UnlockedCosmeticZoneCount;
            // A zone is counted once, even if several cosmetic buyable zones lead to it.
            break;
        }
    }
}

void StationManager::OnPWEvent(SdkPauseEvent e) {
    // Acts when a pause begins and ignores its end, so a touch held at that moment is not carried
    // through it.
    if (!e.IsPaused) return;
    if (auto* touch = Library::Control::TouchUIController::Existing()) touch->ResetTouch();
}

void StationManager::OnPWEvent(StationUIEvent e) {
    // Any type other than Shown clears the reference, whichever screen the event names.
    if (e.Type == StationUIEventType::Shown) _shownStationUI = e.StationUI;
    else _shownStationUI.Reset();
}

void StationManager::OnPWEvent(PickableItemEvent e) {
    // Once the sequence has been started, or the save says so, later stars are ignored.
    if (IsCeoTutorialShownBefore || e.PickedItem.Type != ItemType::Star) return;
    const long long inHand = std::llrint(e.QuantityAfterChange);  // the default rounding: half to even
    BuyableZone* newZone = CurrentBuyableNewZone();
    const long long paid = newZone ? newZone->TotalPaid : 0;
    // Stars already paid into the new zone still count, so spending them does not put the sequence
    // off. With a goal of 10, 6 in hand and 4 paid are enough.
    if (inHand + paid >= static_cast<long long>(_spawnCeoOnStarCountReached)) StartCeoSequence();
}

// ---- scene ----------------------------------------------------------------------------------

void StationManager::Fields(Engine::FieldVisitor& v) {
    v("_spawnCeoOnStarCountReached", _spawnCeoOnStarCountReached);
    v("_spawnOrderOfVIP", _spawnOrderOfVIP);
    v("_vipForEveryXPump", _vipForEveryXPump);
    v("_minPumpCountToSpawnVIP", _minPumpCountToSpawnVIP);
    v("_waitInflationTutorialToSpawnVIP", _waitInflationTutorialToSpawnVIP);
    v("_startSpawningVIPsAfterInflationDelay", _startSpawningVIPsAfterInflationDelay);
    v("_vehicleMask", _vehicleMask);
    v("_buyableNewZoneElectric", _buyableNewZoneElectric);
    v("_buyableNewZoneFinal", _buyableNewZoneFinal);
    v("_customerInStoreSpawnInterval", _customerInStoreSpawnInterval);
    v("_store", _store);
    v("_isRemoteConfigEnabled", _isRemoteConfigEnabled);
    v("_holdVehiclesUntilFirstHose", _holdVehiclesUntilFirstHose);
    v("_currentAreaNameEditor", _currentAreaNameEditor);
    // Adds the fuel-price settings to the same visit, so they are handled together with the
    // station's own fields.
    GasPriceFields(v);
}

// Makes these methods callable by name; each binding holds this manager and must not be called
// after it is gone.
void StationManager::Methods(Engine::MethodVisitor& m) {
    m("StopCeoSequence", [this] { StopCeoSequence(); });
    m("OnPickMoneyTutorialClosed", [this] { OnPickMoneyTutorialClosed(); });
    m("OnHoseAttachedToGasTank", [this] { OnHoseAttachedToGasTank(); });
    GasPriceMethods(m);
}

}  // namespace PebblewickGames::Game::Core
