#include "game/core/zones/gas_tank_zone.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/physics/collider.h"
#include "engine/spline/spline.h"
#include "game/core/station/station_manager.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_hose_distributer.h"
#include "game/core/zones/gas_tank_truck.h"
#include "game/core/zones/zone_activator.h"
#include "library/utils/poolable_object.h"
#include "library/utils/simple_object_pooler.h"

namespace PebblewickGames::Game::Core {

void GasTankZone::Awake() {
    UnlockedZone::Awake();
    CurrentGasBasePrice = -1;
}

void GasTankZone::OnEnable() { SetGasBasePrice(); }

void GasTankZone::Start() {
    if (_activator) _activator->OnZoneActivated().AddListener([this] { CallTruck(false); });
    // The free pad calls a truck once its rewarded ad has succeeded; until the ads service is in
    // the game, completing it calls nothing.
}

void GasTankZone::OnUnlocked() {
    if (_hoseDistributer) _hoseDistributer->ReadyHoses(true, HosesReadyDelay);
}

void GasTankZone::SetGasBasePrice() {
    if (const StationManager* station = StationManager::Instance()) CurrentGasBasePrice = station->NewBaseGasPrice();
}

void GasTankZone::Update() {
    // The price is taken while the pad is not filling, so it is the one of the moment the player
    // stepped on it.
    if (CanGasBasePriceChange && !(_activator && _activator->IsActivateTimerStarted())) SetGasBasePrice();
    const bool noTruck = !_gasTankTruck;
    if (_activator) _activator->GasTankZoneCanActivate = noTruck;
    if (_freeActivator) _freeActivator->GasTankZoneCanActivate = noTruck;
}

bool GasTankZone::CallTruck(bool isFree) {
    if (_gasTankTruck || !_truckPool) return false;
    Engine::Log::Info("Gas Truck Called!");
    Library::Utils::PoolableObject* pooled = _truckPool->GetPooledObject();
    GasTankTruck* truck = pooled ? pooled->gameObject().GetComponent<GasTankTruck>() : nullptr;
    if (!truck) {
        Engine::Log::Warning("GasTankZone: the truck pool gave no truck");
        return false;
    }
    pooled->Execute();
    pooled->gameObject().SetActive(true);
    _gasTankTruck = truck;
    truck->SetStationType(Station());
    truck->SetVehicleDestination(*this);
    truck->SetIsFree(isFree);
    CanGasBasePriceChange = false;
    if (StationManager* station = StationManager::Instance()) station->OnTruckCalled();
    return true;
}

void GasTankZone::OnGasTankFillZoneEntered(Engine::Collider& collider) {
    GasTankTruck* truck = GasTankTruck::GetFromCollider(collider);
    if (!truck || truck != _gasTankTruck.Get() || truck->Action() != GasTankTruck::ActionType::None) return;
    truck->OnFuelTriggerEntered();
}

void GasTankZone::OnGasTankExitZoneEntered(Engine::Collider& collider) {
    GasTankTruck* truck = GasTankTruck::GetFromCollider(collider);
    if (!truck || truck != _gasTankTruck.Get()) return;
    truck->ResetPoolable();
    if (auto* pooled = truck->gameObject().GetComponent<Library::Utils::PoolableObject>()) pooled->Destroy();
    _gasTankTruck.Reset();
    CanGasBasePriceChange = true;
    if (_activator) _activator->CanBeActivated = true;
    if (_freeActivator) _freeActivator->CanBeActivated = true;
}

void GasTankZone::OnGasHoseZoneInTankStayed(Engine::Collider& collider) {
    if (GasTankTruck* truck = _gasTankTruck.Get()) truck->OnGasHoseZoneInTankStayed(collider);
}

void GasTankZone::Fields(Engine::FieldVisitor& v) {
    UnlockedZone::Fields(v);
    v("_gasTank", _gasTank);
    v("_spline", _spline);
    v("_activator", _activator);
    v("_freeActivator", _freeActivator);
    v("_hoseDistributer", _hoseDistributer);
    v("_truckPool", _truckPool);
    v("_isRemoteConfigEnabled", _isRemoteConfigEnabled);
}

void GasTankZone::Methods(Engine::MethodVisitor& m) {
    UnlockedZone::Methods(m);
    m("CallTruck", [this](bool isFree) { CallTruck(isFree); });
    m("OnGasTankFillZoneEntered", [this](Engine::Collider& c) { OnGasTankFillZoneEntered(c); });
    m("OnGasTankExitZoneEntered", [this](Engine::Collider& c) { OnGasTankExitZoneEntered(c); });
    m("OnGasHoseZoneInTankStayed", [this](Engine::Collider& c) { OnGasHoseZoneInTankStayed(c); });
}

}  // namespace PebblewickGames::Game::Core
