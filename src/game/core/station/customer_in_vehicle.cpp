/*
 * Runs a car customer's visit to the station, from pulling up at a pump to driving off. An
 * ordinary visit goes through coroutines and arrival events: the driver gets out, walks to the
 * pump, waits for the fill, walks back and returns to his pool. A VIP first shows a timed
 * rewarded-ad offer, which ends in a reward and a fill or in leaving unfilled. _actionType,
 * _isWaitingForPump and _isVisitDone tell late callbacks where the visit stands. The visit's
 * endings meet in ExitFillZone, which frees the pump, and ResetPoolable must run before the car
 * can start another.
 */
#include "game/core/station/customer_in_vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/flow/station_ledger.h"
#include "game/core/services/remote_config.h"
#include "game/core/services/remote_keys.h"
#include "game/core/station/area.h"
#include "game/core/station/customer_with_anger.h"
#include "game/core/station/station_manager.h"
#include "game/core/station/vehicle.h"
#include "game/core/station/vehicle_model.h"
#include "game/core/ui/gui_manager.h"
#include "game/core/zones/buyable_zone.h"
#include "game/core/zones/car_service_zones.h"
#include "game/core/zones/gas_zone.h"
#include "library/utils/derived_poolables.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"
#include "library/utils/level_shared_manager.h"

namespace PebblewickGames::Game::Core {

// The body is the car itself, not the driver who gets out. The cast is there because this const
// method hands out a transform that callers may change.
Engine::Transform* CustomerInVehicle::Body() const { return &const_cast<CustomerInVehicle*>(this)->transform(); }

VehicleModelContainer* CustomerInVehicle::ModelContainer() const {
    // Null when there is no mover or when its model controller is of another type.
    return _vehicleMover ? dynamic_cast<VehicleModelContainer*>(_vehicleMover->ModelController()) : nullptr;
}

// Null while no model is in place, so callers check it. Inside this class the plain name means
// this method, which is why the type is written Core::Vehicle elsewhere.
Vehicle* CustomerInVehicle::Vehicle() const {
    VehicleModelContainer* container = ModelContainer();
    return container ? container->CurrentVehicle() : nullptr;
}

// While the driver is out, money flies from him; otherwise from the car's own point, or from its
// body if none is set.
Engine::Transform* CustomerInVehicle::MoneyThrowPoint() const {
    if (CustomerWithAnger* driver = _customerAngered.Get()) return driver->MoneyThrowPoint();
    return _moneyThrowPoint ? _moneyThrowPoint.Get() : Body();
}

CustomerInVehicle* CustomerInVehicle::GetFromCollider(Engine::Collider& collider) {
    // Searches upwards, so a collider on a child object of the car still finds it.
    return collider.gameObject().GetComponentInParent<CustomerInVehicle>();
}

void CustomerInVehicle::SetActive(const Engine::Ref<Engine::GameObject>& object, bool status) {
    if (object) object->SetActive(status);
}

// ---- creation -------------------------------------------------------------------------------

void CustomerInVehicle::Awake() {
    CharacterCustomer::Awake();
    if (!_vehicleMover) _vehicleMover = GetComponent<VehicleSplineMover>();
    // Hides the VIP canvas and offer from the start; a car is a VIP only after SetVIP(true).
    SetVIP(false);
    if (_isRemoteConfigEnabled) ReadRemoteSettings();
    // A zero or broken wait would divide the countdown by nothing.
    if (!(_waitTimeVIP > 0)) _waitTimeVIP = 10;
    // Written as a negated comparison so that NaN is caught too: NaN <= 0 is false and would let
    // it through. Both corrections come after the remote read, so they cover scene and remote
    // values alike.
    if (!(_customerAngeredMoveSpeed > 0)) _customerAngeredMoveSpeed = 8;
}

void CustomerInVehicle::ReadRemoteSettings() {
    // Each read passes the field's present value as the default, so a missing or rejected key
    // leaves the scene value. For example, a remote VIP wait of 0.5 lies below the key's minimum
    // of 1 and is ignored.
    _customerAngeredMoveSpeed =
        RemoteConfig::RemoteConfigGetFloat(RemoteKeys::CustomerInVehicleRunSpeed, _customerAngeredMoveSpeed);
    _waitTimeVIP = RemoteConfig::RemoteConfigGetFloat(RemoteKeys::VehicleVIPGasFillWaitTime, _waitTimeVIP);
    _playerFillsVIPGas = RemoteConfig::RemoteConfigGetBool("GameSetting_VehicleVIPPlayerFillsVIPGas", _playerFillsVIPGas);
    _rewardVIPButtonGivesMoney =
        RemoteConfig::RemoteConfigGetBool("GameSetting_VehicleVIPRewardButtonGivesMoney", _rewardVIPButtonGivesMoney);
    RemoteConfig::RemoteConfigGetCurve("CustomerInVehicle_VIP_MoneyReward", _moneyCurveVIP);
}

void CustomerInVehicle::OnEnable() {
    CharacterCustomer::OnEnable();
    // ExitFillZone switches this collider off when a visit ends, so a car taken from the pool
    // again needs it back on.
    if (Core::Vehicle* vehicle = Vehicle()) vehicle->SetRopeColliderActive(true);
}

// ---- destinations ---------------------------------------------------------------------------

void CustomerInVehicle::SetStationType(StationType stationType) {
    Station = stationType;
    // Every type other than Electric counts as an ordinary car.
    _characterType = stationType == StationType::Electric ? CharacterType::CustomerInCarElectric
                                                          : CharacterType::CustomerInCar;
}

void CustomerInVehicle::SetVehicleDestination(GasZone& zone) {
    // The zone is remembered even if it has no spline to drive along: the fuel visit later takes
    // its pump and fuel point from here. The overloads below do the same with a field of their
    // own, and ResetPoolable clears all four.
    CurrentGasZone = &zone;
    if (_vehicleMover && zone.Spline()) _vehicleMover->SetVehicleDestination(*zone.Spline());
}

void CustomerInVehicle::SetVehicleDestination(CarWashZone& zone) {
    CurrentCarWashZone = &zone;
    if (_vehicleMover && zone.Spline()) _vehicleMover->SetVehicleDestination(*zone.Spline());
}

void CustomerInVehicle::SetVehicleDestination(CarMechanicZone& zone) {
    CurrentCarMechanicZone = &zone;
    if (_vehicleMover && zone.Spline()) _vehicleMover->SetVehicleDestination(*zone.Spline());
}

void CustomerInVehicle::SetVehicleDestination(CarRestaurantZone& zone) {
    CurrentCarRestaurantZone = &zone;
    if (_vehicleMover && zone.Spline()) _vehicleMover->SetVehicleDestination(*zone.Spline());
}

void CustomerInVehicle::StopInBay() {
    // Holds the car only if no driver has got out since the last reset: _actionType leaves None
    // during a fuel visit and goes back only in ResetPoolable.
    if (_actionType == ActionType::None && _vehicleMover) _vehicleMover->AddStopper(*this);
}

void CustomerInVehicle::LeaveBay() {
    // The car is its own stopper, so this takes away the same hold that StopInBay or a fuel visit
    // added.
    if (_vehicleMover) _vehicleMover->RemoveStopper(*this);
}

// ---- VIP offer ------------------------------------------------------------------------------

void CustomerInVehicle::SetVIP(bool isVIP) {
    // Clears what an earlier offer left behind, whichever way the flag is set. The pump offer
    // stays hidden even for a VIP until the car has stopped at the pump and its delay is over.
    MoneyRewardForVIP = 0;
    IsVIPRewardButtonClicked = false;
    IsVIPTimeOut = false;
    IsVIP = isVIP;
    SetActive(_uiContainerVIP, isVIP);
    SetActive(_canvas, isVIP);
    SetActive(_uiContainerVIPOnFuelZone, false);
}

int CustomerInVehicle::GetMoney() const {
    const StationManager* station = StationManager::Instance();
    const float now = station ? station->GasPrice().CurrentStationTime : 0.0f;
    const auto& keys = _moneyCurveVIP.keys();
    const float last = keys.empty() ? 0.0f : keys.back().time;
    // The station time is held between 0 and the curve's last key, so a long game keeps paying the
    // last key's value. A time that is not finite counts as 0, as does an empty curve's end.
    const float value = _moneyCurveVIP.Evaluate(std::clamp(std::isfinite(now) ? now : 0.0f, 0.0f, std::max(0.0f, last)));
    if (!std::isfinite(value) || value <= 0) return 0;
    // The cap of 2.0e9 stays below the largest int (2147483647), because converting a larger float
    // would be undefined. A value of 1234.7 pays 1234.
    return static_cast<int>(std::min(std::floor(value), 2.0e9f));
}

int CustomerInVehicle::VIPMoneyIconCount(int reward) {
    if (reward <= 0) return 0;
    // One icon for each full 100, but at least one: 50 gives 1 and 250 gives 2, as long as the
    // maximum allows it.
    return std::clamp(reward / 100, 1, MaxVIPMoneyIcons);
}

bool CustomerInVehicle::IsVIPOfferShown() const {
    // Looks at the container, not its parts. After a click the parts are hidden but the container
    // stays active, so this still answers true.
    return _uiContainerVIPOnFuelZone && _uiContainerVIPOnFuelZone->activeSelf();
}

float CustomerInVehicle::VIPCountdownFill() const { return _waitingImageVIP ? _waitingImageVIP->fillAmount() : 0.0f; }

void CustomerInVehicle::ShowVIPOfferParts(bool status) {
    SetActive(_waitingImageContainerVIP, status);
    if (_rewardedButtonUIVIP) _rewardedButtonUIVIP->gameObject().SetActive(status);
    SetActive(_moneyContainerVIP, status);
    SetActive(_starContainerVIP, status);
}

// ---- the pump visit -------------------------------------------------------------------------

void CustomerInVehicle::OnFuelTriggerEntered() {
    // One visit per trip: _isVisitStarted stays set until ResetPoolable, so entering the trigger
    // again, even after the visit is over, does nothing.
    if (_actionType != ActionType::None || _isVisitStarted) return;
    _isVisitStarted = true;
    // Gives this visit its own number, by which an ad answer that comes late can be told from one
    // for the present visit.
    ++_visitSerial;
    if (_vehicleMover) _vehicleMover->AddStopper(*this);
    // What the car holds on arrival: a visit that buys nothing reports a fill of 0.
    if (Core::Vehicle* vehicle = Vehicle()) vehicle->CurrentFuel = vehicle->StartFuel;
    // The task is kept so that ResetPoolable can stop a visit that is cut short.
    _visitTask = IsVIP ? StartCoroutine(IOnFuelTriggerEnteredVIP(GetOutDelay))
                       : StartCoroutine(IOnFuelTriggerEntered(GetOutDelay));
}

// Gets the driver out and sends him to the pump. Ordinary cars start here; a VIP comes here after
// a claimed reward, unless the player does the filling. The coroutine ends once he sets off, and
// his arrival event carries the visit on.
Engine::Task CustomerInVehicle::IOnFuelTriggerEntered(float startSequenceDelay) {
    co_await Engine::WaitForSeconds{startSequenceDelay};
    Core::Vehicle* vehicle = Vehicle();
    Engine::Transform* door = vehicle ? vehicle->DriverDoorPoint.Get() : nullptr;
    auto* pools = Utils::LevelSharedManager::InstanceIfExists();
    CustomerWithAnger* driver =
        pools ? pools->GetPoolableCharacter<CustomerWithAnger>(CharacterType::CustomerWithAnger) : nullptr;
    if (!driver || !door) {
        // Nobody can get out: the car must not hold the pump.
        Engine::Log::Warning("CustomerInVehicle: no driver to get out (pool {}, door {})", driver != nullptr,
                             door != nullptr);
        ExitFillZone();
        co_return;
    }
    // From here on the car holds the driver until ReturnDriverToPool gives him back.
    _customerAngered = driver;
    if (auto* poolable = driver->GetComponent<Utils::PoolableObject>()) poolable->Execute();
    driver->gameObject().SetActive(true);
    if (Engine::NavMeshAgent* agent = driver->Agent()) {
        agent->SetEnabled(true);
        agent->Warp(door->position());
    }
    // Sets the turn as well as the place, and also puts a driver without an agent at the door.
    if (Engine::Transform* body = driver->Body()) body->SetPositionAndRotation(door->position(), door->rotation());
    // The number is kept so the listener can be removed later. Drivers are pooled, and one who
    // kept it would report his arrivals for another car to this one.
    _driverReachedListener = driver->OnDestinationReachedEvent.AddListener([this] { OnCustomerWithAngerReachedFuelZone(); });
    // The vehicle needs no null check here: a door was found, and it can only come from a vehicle.
    if (!IsVIP) driver->SetDefaultModel();
    else if (vehicle->VIPType == VehicleVIPType::Formal) driver->SetVIPFormalModel();
    else driver->SetVIPCasualModel();
    _actionType = ActionType::WalkToGasFill;

    co_await Engine::WaitForSeconds{StartWalkingDelay};
    GasZone* pump = CurrentGasZone.Get();
    Engine::Transform* fuelPoint = pump ? pump->FuelPoint() : nullptr;
    // Set before the destination, because the arrival handler picks its step by this state and
    // ignores arrivals during WalkToGasFill.
    _actionType = ActionType::FillGas;
    if (Engine::NavMeshAgent* agent = driver->Agent()) agent->speed = _customerAngeredMoveSpeed;
    // Without a fuel point he is sent to the door where he stands; the arrival handler then finds
    // no fuel point and turns him back to the car.
    driver->SetDestination(fuelPoint ? fuelPoint->position() : door->position());
}

void CustomerInVehicle::OnCustomerWithAngerReachedFuelZone() {
    CustomerWithAnger* driver = _customerAngered.Get();
    if (!driver) return;
    // One listener serves both walks, and _actionType tells them apart. The waiting flag keeps a
    // repeated arrival event from starting a second fill.
    if (_actionType == ActionType::FillGas && !_isWaitingForPump) {
        GasZone* pump = CurrentGasZone.Get();
        Engine::Transform* fuelPoint = pump ? pump->FuelPoint() : nullptr;
        if (!pump || !pump->isActiveAndEnabled() || !fuelPoint) {
            OnGasFilled();  // the pump went away while he walked: back to the car
            return;
        }
        // The height is dropped so that a tilted fuel point does not tilt the driver.
        const glm::vec3 forward = fuelPoint->forward();
        if (Engine::Transform* body = driver->Body())
            body->SetRotation(Engine::LookRotation(glm::vec3(forward.x, 0, forward.z)));
        // Set before the call: if the pump finished within it, OnGasFilled would clear the flag,
        // and setting it afterwards would leave the car waiting for a fill already over.
        _isWaitingForPump = true;
        pump->FillGasForCustomerInVehicle(*this);
    } else if (_actionType == ActionType::GetInVehicle) {
        _visitTask = StartCoroutine(IOnReachedVehicle());
    }
}

void CustomerInVehicle::Update() {
    // A pump switched off or gone while it fills never calls back: the driver gives up and leaves.
    if (!_isWaitingForPump) return;
    GasZone* pump = CurrentGasZone.Get();
    if (!pump || !pump->isActiveAndEnabled()) {
        Engine::Log::Warning("CustomerInVehicle: the pump went away during the fill");
        // This clears _isWaitingForPump, so the warning comes once and not every frame.
        OnGasFilled();
    }
}

void CustomerInVehicle::LateUpdate() {
    CharacterCustomer::LateUpdate();
    // Set again each frame after the base update, so the offer keeps one world angle while the car
    // turns beneath it.
    if (_canvas && _canvas->activeSelf()) _canvas->transform().SetRotation(Engine::QuaternionEuler(_canvasWorldEuler));
}

void CustomerInVehicle::OnGasFilled() {
    _isWaitingForPump = false;
    // A fill that reports back after the visit has ended must not send anyone walking again.
    if (_isVisitDone) return;
    CustomerWithAnger* driver = _customerAngered.Get();
    if (!driver) {
        // The player filled the car with the VIP hose (or nobody got out).
        ExitFillZone();
        return;
    }
    // Changed before he is sent off, so that his next arrival counts as reaching the car and not
    // the pump.
    _actionType = ActionType::GetInVehicle;
    driver->SetIsAngerEnabled(false);
    Core::Vehicle* vehicle = Vehicle();
    Engine::Transform* door = vehicle ? vehicle->DriverDoorPoint.Get() : nullptr;
    driver->SetDestination(door ? door->position() : driver->Body()->position());
}

Engine::Task CustomerInVehicle::IOnReachedVehicle() {
    if (CustomerWithAnger* driver = _customerAngered.Get()) {
        Core::Vehicle* vehicle = Vehicle();
        if (Engine::Transform* door = vehicle ? vehicle->DriverDoorPoint.Get() : nullptr) {
            // He turns against the door point's forward direction, flattened so that he stays
            // upright.
            const glm::vec3 back = -door->forward();
            if (Engine::Transform* body = driver->Body())
                body->SetRotation(Engine::LookRotation(glm::vec3(back.x, 0, back.z)));
        }
    }
    co_await Engine::WaitForSeconds{GetInDelay};
    // With the driver gone first, MoneyThrowPoint already answers with the car's own point when
    // the fill event goes out.
    ReturnDriverToPool();
    ExitFillZone();
}

void CustomerInVehicle::ReturnDriverToPool() {
    CustomerWithAnger* driver = _customerAngered.Get();
    // Forgotten before anything else happens, so an arrival event still on its way finds no
    // driver, and a second call returns at once. That lets ResetPoolable call this whether or not
    // a driver is out.
    _customerAngered.Reset();
    if (!driver) return;
    if (_driverReachedListener >= 0) driver->OnDestinationReachedEvent.RemoveListener(_driverReachedListener);
    _driverReachedListener = -1;
    if (auto* poolable = driver->GetComponent<Utils::CharacterPoolable>()) poolable->Destroy();
    else driver->gameObject().SetActive(false);
}

void CustomerInVehicle::ExitFillZone() {
    if (_isVisitDone) return;
    // Set first, so that if a listener of the event below leads back here, the visit does not end
    // twice.
    _isVisitDone = true;
    _isWaitingForPump = false;
    Core::Vehicle* vehicle = Vehicle();
    CustomerGasFillEvent e;
    e.Customer = this;
    // Measured from the arrival level: starting at 10 and leaving at 45 reports 35. A VIP who
    // times out has bought nothing and reports 0.
    e.FilledAmount = vehicle ? vehicle->CurrentFuel - vehicle->StartFuel : 0.0f;
    // Sent while CurrentGasZone is still set and the car is still held; only then is the stopper
    // removed and the pump told.
    Utils::EventManager::TriggerEvent(e);
    if (_vehicleMover) _vehicleMover->RemoveStopper(*this);
    if (GasZone* zone = CurrentGasZone.Get()) zone->OnFuelTriggerExited(*this);
    if (vehicle) vehicle->SetRopeColliderActive(false);
}

// ---- VIP ------------------------------------------------------------------------------------

Engine::Task CustomerInVehicle::IOnFuelTriggerEnteredVIP(float startSequenceDelay) {
    co_await Engine::WaitForSeconds{startSequenceDelay};
    // The reward is fixed when the offer appears, so a later claim pays the amount shown even if
    // the station time has moved on.
    MoneyRewardForVIP = GetMoney();
    const Core::Vehicle* vehicle = Vehicle();
    if (_moneyTextVIP) _moneyTextVIP->text = std::to_string(MoneyRewardForVIP);
    if (_starTextVIP) _starTextVIP->text = std::to_string(vehicle ? vehicle->StarRewardForVIP : 0);
    if (_waitingImageVIP) {
        _waitingImageVIP->SetFillAmount(0);
        _waitingImageVIP->color = _waitingImageVIPColorStart;
    }
    SetActive(_uiContainerVIPOnFuelZone, true);
    ShowVIPOfferParts(true);
    _vipWaited = 0;
    // A click ends the countdown, so a long ad cannot run into the time-out.
    while (_vipWaited < _waitTimeVIP && !IsVIPRewardButtonClicked) {
        _vipWaited += Engine::Time::deltaTime();
        // With a wait of 10 seconds, 2.5 seconds gives 0.25. The smaller value is taken so that a
        // long last frame ends at exactly 1.
        const float t = std::min(_vipWaited, _waitTimeVIP) / _waitTimeVIP;
        if (_waitingImageVIP) {
            _waitingImageVIP->color = glm::mix(_waitingImageVIPColorStart, _waitingImageVIPColorEnd, t);
            _waitingImageVIP->SetFillAmount(t);
        }
        // Clickable only while an ad could be shown.
        if (_rewardedButtonUIVIP) {
            IAdsService* ads = AdsService::Current();
            _rewardedButtonUIVIP->interactable = ads && ads->IsRewardedAdReady();
        }
        // Leaves at once on the frame that fills the bar, without waiting for another.
        if (_vipWaited >= _waitTimeVIP) break;
        co_await Engine::NextFrame{};
    }
    if (IsVIPRewardButtonClicked) {
        // The car stays at the pump with nothing running here: the ad's answer now decides how the
        // visit goes on.
        ShowVIPOfferParts(false);
        co_return;
    }
    LeaveAsVIPTimeOut();
}

void CustomerInVehicle::LeaveAsVIPTimeOut() {
    SetActive(_uiContainerVIPOnFuelZone, false);
    // Set before the visit ends, so a receiver of the fill event can already see that the VIP
    // timed out.
    IsVIPTimeOut = true;
    ExitFillZone();
}

std::string CustomerInVehicle::VIPRequestName() const {
    std::string area = "default_-1";
    const StationManager* station = StationManager::Instance();
    const GasZone* pump = CurrentGasZone.Get();
    if (station && pump) {
        // A pump does not know its area here, so the buyable zone that holds it is looked up and
        // asked. With no match, or a match without an area, the default label stays.
        for (const auto& buyable : station->BuyableZones()) {
            if (!buyable || buyable->Zone() != pump) continue;
            if (const Area* a = buyable->CurrentArea()) area = a->GetAreaNameWithId();
            break;
        }
    }
    return VIPRequestPrefix + area;
}

void CustomerInVehicle::OnVIPRewardButtonClicked() {
    Engine::Log::Info("VIP Button Clicked.");
    if (IsVIPRewardButtonClicked) return;
    // Only while the offer stands: after a time-out or outside a visit there is nothing to claim.
    if (!IsVIP || IsVIPTimeOut || _isVisitDone || !IsVIPOfferShown()) return;
    // Set before the request, so further clicks cannot ask for a second ad; it also stops the
    // countdown.
    IsVIPRewardButtonClicked = true;
    const int serial = _visitSerial;
    Engine::Ref<CustomerInVehicle> self(this);
    // The answer may come after the car is gone or in use again. If the click was made in visit 3
    // and a reset has raised the number to 4, the answer is dropped.
    AdsService::RequestRewardedAd(VIPRequestName(), [self, serial](SDKAdsResponseType result) {
        CustomerInVehicle* customer = self.Get();
        if (!customer || customer->_visitSerial != serial || customer->_isVisitDone) return;
        customer->OnVIPAdResult(result);
    });
}

void CustomerInVehicle::OnVIPAdResult(SDKAdsResponseType result) {
    if (result == SDKAdsResponseType::Success) {
        OnVIPRewardClaimed();
        return;
    }
    // A refused or unfinished ad would leave the car holding the pump for ever: it leaves as if
    // its time had run out.
    Engine::Log::Info("VIP reward not claimed (ad result {}): the VIP leaves", static_cast<int>(result));
    LeaveAsVIPTimeOut();
}

void CustomerInVehicle::OnVIPRewardClaimed() {
    Engine::Log::Info("VIP Reward Claimed!");
    const std::string source = VIPRequestName();
    GUIManager* gui = GUIManager::Instance();
    const glm::vec3 moneyAt = _moneyTextVIP ? _moneyTextVIP->transform().position() : transform().position();
    const glm::vec3 starAt = _starTextVIP ? _starTextVIP->transform().position() : transform().position();
    // Every icon carries its share, so the whole reward arrives even below 100.
    const int icons = VIPMoneyIconCount(MoneyRewardForVIP);
    if (gui && _rewardVIPButtonGivesMoney && icons > 0) {
        // The whole reward is booked once, and only when icons are really spawned to bring it to
        // the player.
        StationLedger::MoneyEntered(MoneyEntry::VIPReward, MoneyRewardForVIP);
        gui->SpawnMoneyUI(moneyAt, MoneyRewardForVIP, icons, source);
    }
    const Core::Vehicle* vehicle = Vehicle();
    const int stars = vehicle ? vehicle->StarRewardForVIP : 0;
    // Stars do not depend on the money switch, so a VIP can give stars alone.
    if (gui && stars > 0) gui->SpawnStarUI(starAt, stars, source);
    if (_playerFillsVIPGas) {
        if (GasZone* pump = CurrentGasZone.Get()) {
            // No driver is out in this case, so the flag lets Update notice a pump that goes away,
            // and OnGasFilled then ends the visit directly.
            _isWaitingForPump = true;
            pump->ShowVIPObjects();
            return;
        }
        ExitFillZone();
        return;
    }
    // IsVIP is still set, so the driver who gets out wears a VIP model.
    _visitTask = StartCoroutine(IOnFuelTriggerEntered(GetOutDelay));
}

// ---- pool -----------------------------------------------------------------------------------

void CustomerInVehicle::ResetPoolable() {
    CharacterCustomer::ResetPoolable();
    // Stopped first, or a waiting step could resume on a car already back in its pool and fetch a
    // new driver.
    if (_visitTask) StopCoroutine(_visitTask);
    _visitTask = {};
    CurrentGasZone.Reset();
    CurrentCarWashZone.Reset();
    CurrentCarMechanicZone.Reset();
    CurrentCarRestaurantZone.Reset();
    SetVIP(false);
    _actionType = ActionType::None;
    // Takes back a driver who is still out when the car is reset in the middle of a visit.
    // ExitFillZone is not run here, so such a visit sends no fill event.
    ReturnDriverToPool();
    _isVisitStarted = false;
    _isVisitDone = false;
    _isWaitingForPump = false;
    // Raised here as well as at the start of a visit, so an ad answer is out of date as soon as
    // the car is reset.
    ++_visitSerial;
    if (_vehicleMover) _vehicleMover->ResetPoolable();
}

void CustomerInVehicle::Fields(Engine::FieldVisitor& v) {
    CharacterCustomer::Fields(v);
    v("_vehicleMover", _vehicleMover);
    v("_moneyThrowPoint", _moneyThrowPoint);
    v("_canvas", _canvas);
    v("_playerFillsVIPGas", _playerFillsVIPGas);
    v("_rewardVIPButtonGivesMoney", _rewardVIPButtonGivesMoney);
    v("_moneyCurveVIP", _moneyCurveVIP);
    v("_waitTimeVIP", _waitTimeVIP);
    v("_waitingImageContainerVIP", _waitingImageContainerVIP);
    v("_waitingImageVIP", _waitingImageVIP);
    v("_waitingImageVIPColorStart", _waitingImageVIPColorStart);
    v("_waitingImageVIPColorEnd", _waitingImageVIPColorEnd);
    v("_uiContainerVIP", _uiContainerVIP);
    v("_uiContainerVIPOnFuelZone", _uiContainerVIPOnFuelZone);
    v("_rewardedButtonUIVIP", _rewardedButtonUIVIP);
    v("_moneyContainerVIP", _moneyContainerVIP);
    v("_moneyTextVIP", _moneyTextVIP);
    v("_starContainerVIP", _starContainerVIP);
    v("_starTextVIP", _starTextVIP);
    v("_isRemoteConfigEnabled", _isRemoteConfigEnabled);
    v("_customerAngeredMoveSpeed", _customerAngeredMoveSpeed);
    v("_canvasWorldEuler", _canvasWorldEuler);
}

void CustomerInVehicle::Methods(Engine::MethodVisitor& m) {
    // The base class adds its own methods first; the handlers below can then be called by name
    // too.
    CharacterCustomer::Methods(m);
    m("OnVIPRewardButtonClicked", [this] { OnVIPRewardButtonClicked(); });
    m("OnWashTriggerEntered", [this] { OnWashTriggerEntered(); });
    m("OnWashCompleted", [this] { OnWashCompleted(); });
}

}  // namespace PebblewickGames::Game::Core
