/*
 * Runs the tanker visits of a station tank. The paid pad, or a free call whose rewarded ad
 * succeeds, ends in CallTruck, which takes one truck from the pool and sends it to this zone. The
 * state the rest hangs on is `_gasTankTruck`: while it is set, new calls are refused, both pads
 * are held off and Update leaves the base price alone. The fill trigger starts the truck's work,
 * the hose volume is passed on to it, and the exit trigger returns it to the pool and opens the
 * zone for the next call.
 */
#include "game/core/zones/gas_tank_zone.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/spline/spline.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/services/ads_service.h"
#include "game/core/services/remote_config.h"
#include "game/core/services/remote_keys.h"
#include "game/core/station/area.h"
#include "game/core/station/station_manager.h"
#include "game/core/zones/buyable_zone.h"
#include "game/core/zones/free_call_truck_ui.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_hose_distributer.h"
#include "game/core/zones/gas_tank_truck.h"
#include "game/core/zones/zone_activator.h"
#include "library/utils/poolable_object.h"
#include "library/utils/simple_object_pooler.h"

namespace PebblewickGames::Game::Core {

// Goes through the whole registry without stopping at a match. OutOnSite also asks that the zone
// be findable, so the tank of a hidden zone counts only under Every.
bool GasTankZone::IsStationTank(const GasTank& tank, StationTankZones zones) {
    bool station = false;
    Engine::LiveInstances<GasTankZone>::ForEach([&](const GasTankZone& zone) {
        if (zone.Tank() == &tank && (zones == StationTankZones::Every || Engine::IsFindable(zone))) station = true;
    });
    return station;
}

void GasTankZone::Awake() {
    UnlockedZone::Awake();
    CurrentGasBasePrice = -1;
    // The remote start amount is looked up by the tank's progress id, with the tank's own amount
    // handed in as the fallback.
    if (GasTank* tank = _gasTank.Get(); tank && _isRemoteConfigEnabled)
        tank->SetStartGasAmount(RemoteConfig::RemoteConfigGetFloat(
            RemoteKeys::GasTankStartGasAmount, std::to_string(tank->ProgressId()), tank->StartGasAmount()));
    if (StationManager* station = StationManager::Instance()) station->RegisterGasTankZone(*this);
}

void GasTankZone::OnEnable() { SetGasBasePrice(); }

void GasTankZone::Start() {
    if (_activator) {
        _activator->OnZoneActivated().AddListener([this] { OnGasTruckCalled(); });
        _activator->OnPlayerCannotPay().AddListener([this] { OfferFreeCall(); });
    }
    if (_freeActivator) _freeActivator->OnZoneActivated().AddListener([this] { OnGasTruckCalledFree(); });
}

// Falls back from the placed point to 2.5 units above the tank, then to the zone itself, so a zone
// with neither still gives a usable position.
glm::vec3 GasTankZone::FloatingMoneyStartPosition() const {
    if (_floatingMoneyStartPoint) return _floatingMoneyStartPoint->position();
    if (_gasTank) return _gasTank->transform().position() + glm::vec3(0, 2.5f, 0);
    return transform().position();
}

std::string GasTankZone::FreeCallRequestName() const {
    // This name stays when the tank, its buyable zone or that zone's area is absent, so the
    // request name is never just the bare prefix.
    std::string area = "default_-1";
    if (const GasTank* tank = _gasTank.Get(); tank && tank->Zone() && tank->Zone()->CurrentArea())
        area = tank->Zone()->CurrentArea()->GetAreaNameWithId();
    return FreeCallRequestPrefix + area;
}

void GasTankZone::OnGasTruckCalledFree() {
    if (_isFreeCallPending || _gasTankTruck) return;
    // Set before the request goes out, so an answer that arrives at once still finds it set and
    // can clear it.
    _isFreeCallPending = true;
    // The ad can answer much later, so the callback holds a Ref instead of `this` and does nothing
    // once the zone is gone.
    Engine::Ref<GasTankZone> self(this);
    AdsService::RequestRewardedAd(FreeCallRequestName(), [self](SDKAdsResponseType result) {
        if (GasTankZone* zone = self.Get()) zone->OnFreeCallAdResult(result);
    });
}

void GasTankZone::OnFreeCallAdResult(SDKAdsResponseType result) {
    // Cleared for every result; left set after a failed ad, it would block all later free calls.
    _isFreeCallPending = false;
    if (result == SDKAdsResponseType::Success) {
        OnGasTruckCallFreeApproved();
        return;
    }
    Engine::Log::Info("Free truck not called (ad result {})", static_cast<int>(result));
    // The pad fired; it may be filled again for another try.
    if (_freeActivator) _freeActivator->CanBeActivated = true;
}

void GasTankZone::OfferFreeCall() {
    // An ad on its way may already bring a truck, so nothing is offered then. The check on the
    // panel keeps repeated refusals at the pad from opening it again.
    if (_gasTankTruck || _isFreeCallPending) return;
    if (FreeCallTruckUI* ui = _freeCallTruckUI.Get(); ui && !ui->IsShowing()) ui->ShowUI(true, this);
}

void GasTankZone::OnUnlocked() {
    if (_hoseDistributer) _hoseDistributer->ReadyHoses(true, HosesReadyDelay);
}

void GasTankZone::SetGasBasePrice() {
    // Without a station the last price stays, which is still -1 right after Awake.
    if (const StationManager* station = StationManager::Instance()) CurrentGasBasePrice = station->NewBaseGasPrice();
}

void GasTankZone::Update() {
    // The price is taken while the pad is not filling, so it is the one of the moment the player
    // stepped on it.
    if (CanGasBasePriceChange && !(_activator && _activator->IsActivateTimerStarted())) SetGasBasePrice();
    // Worked out anew each frame, so the pads follow the truck reference however it was set or
    // cleared.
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
    // From here the zone counts as occupied. The failures above return before this point, so they
    // leave the price and the pads as they were.
    _gasTankTruck = truck;
    truck->SetStationType(Station());
    truck->SetVehicleDestination(*this);
    truck->SetIsFree(isFree);
    // Holds the price for the whole visit; only the exit trigger lets it follow the station again.
    CanGasBasePriceChange = false;
    StationManager* station = StationManager::Instance();
    // Read before OnTruckCalled, so that recording this call cannot change the answer.
    const bool firstCallEver = station && !station->IsTruckCalledBefore;
    if (station) station->OnTruckCalled();
    // A truck is coming, paid or free, so the offer panel has nothing left to offer.
    if (FreeCallTruckUI* ui = _freeCallTruckUI.Get(); ui && ui->IsShowing()) ui->ShowUI(false, nullptr);
    // The first truck of the player's life is shown arriving, as one onboarding step.
    if (GameplayController* gameplay = GameplayController::Existing(); firstCallEver && gameplay && gameplay->AddOnBoarding(this)) {
        // AddOnBoarding is the last test in the condition, so a later call adds no step. This
        // callback is what removes the step, 1.5 s after the camera gives the view back.
        Engine::Ref<GasTankZone> self(this);
        truck->FocusToTruckCamera(nullptr, [self] {
            GameplayController* g = GameplayController::Existing();
            if (GasTankZone* zone = self.Get(); zone && g) g->RemoveOnBoarding(zone, FirstCallOnboardingReleaseDelay);
        });
    }
    return true;
}

void GasTankZone::OnGasTankFillZoneEntered(Engine::Collider& collider) {
    GasTankTruck* truck = GasTankTruck::GetFromCollider(collider);
    // Only this zone's own truck counts, and only before its work has begun; a second trigger
    // contact while it offers the hose or pumps must not start the visit over.
    if (!truck || truck != _gasTankTruck.Get() || truck->Action() != GasTankTruck::ActionType::None) return;
    truck->OnFuelTriggerEntered();
}

void GasTankZone::OnGasTankExitZoneEntered(Engine::Collider& collider) {
    GasTankTruck* truck = GasTankTruck::GetFromCollider(collider);
    if (!truck || truck != _gasTankTruck.Get()) return;
    // The truck clears its visit state before it goes back to the pool, so the next call does not
    // start with the old one.
    truck->ResetPoolable();
    if (auto* pooled = truck->gameObject().GetComponent<Library::Utils::PoolableObject>()) pooled->Destroy();
    // With the reference empty, another contact from the same truck fails the check above, so the
    // steps here run once per visit.
    _gasTankTruck.Reset();
    CanGasBasePriceChange = true;
    if (_activator) _activator->CanBeActivated = true;
    if (_freeActivator) _freeActivator->CanBeActivated = true;
}

void GasTankZone::OnGasHoseZoneInTankStayed(Engine::Collider& collider) {
    if (GasTankTruck* truck = _gasTankTruck.Get()) truck->OnGasHoseZoneInTankStayed(collider);
}

// The truck, the pending ad and the frozen price are left out: they belong to a running visit, not
// to the zone's setup.
void GasTankZone::Fields(Engine::FieldVisitor& v) {
    UnlockedZone::Fields(v);
    v("_gasTank", _gasTank);
    v("_spline", _spline);
    v("_activator", _activator);
    v("_freeActivator", _freeActivator);
    v("_hoseDistributer", _hoseDistributer);
    v("_floatingMoneyStartPoint", _floatingMoneyStartPoint);
    v("_freeCallTruckUI", _freeCallTruckUI);
    v("_truckPool", _truckPool);
    v("_isRemoteConfigEnabled", _isRemoteConfigEnabled);
}

void GasTankZone::Methods(Engine::MethodVisitor& m) {
    UnlockedZone::Methods(m);
    // The result is dropped here, so a caller through this entry does not learn whether a truck
    // came.
    m("CallTruck", [this](bool isFree) { CallTruck(isFree); });
    m("OnGasTruckCalled", [this] { OnGasTruckCalled(); });
    m("OnGasTruckCalledFree", [this] { OnGasTruckCalledFree(); });
    m("OnGasTankFillZoneEntered", [this](Engine::Collider& c) { OnGasTankFillZoneEntered(c); });
    m("OnGasTankExitZoneEntered", [this](Engine::Collider& c) { OnGasTankExitZoneEntered(c); });
    m("OnGasHoseZoneInTankStayed", [this](Engine::Collider& c) { OnGasHoseZoneInTankStayed(c); });
}

}  // namespace PebblewickGames::Game::Core
