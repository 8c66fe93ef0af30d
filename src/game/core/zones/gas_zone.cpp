/*
 * Ties a pump to its tank, its money zone, its VIP hose and the vehicle being served. Awake reads
 * the remote tuning, hooks up the VIP hose and registers the pump with the station. A vehicle
 * becomes the current customer when it enters the fuel trigger, and on exit it is reported to the
 * station and forgotten. Fuel is drawn through the zone from its tank, and disabling the zone ends
 * a running fill.
 */
#include "game/core/zones/gas_zone.h"

#include <string>

#include "engine/audio/audio_components.h"
#include "engine/core/field_visitor.h"
#include "engine/core/method_visitor.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/services/remote_config.h"
#include "game/core/services/remote_keys.h"
#include "game/core/station/area.h"
#include "game/core/station/customer_in_vehicle.h"
#include "game/core/station/station_manager.h"
#include "game/core/zones/buyable_zone.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_pumper.h"
#include "game/core/zones/gas_tank_hose.h"
#include "game/core/zones/money_zone.h"

namespace PebblewickGames::Game::Core {

// The pump has no buyable zone of its own; it goes by its tank's, so a pump without a tank has
// none either.
BuyableZone* GasZone::Buyable() const { return _gasTank ? _gasTank->Zone() : nullptr; }

void GasZone::Awake() {
    UnlockedZone::Awake();
    // Tuning is read before the zone registers below, so the station is never handed a pump that
    // still has its untuned values.
    if (_isRemoteConfigEnabled) ReadRemoteSettings();
    if (GasPumper* vipHose = _gasPumperVIP.Get()) {
        vipHose->OnHosePicked().AddListener(this, [this] { OnVIPGasHoseVehiclePicked(); });
        vipHose->OnHoseAttached().AddListener(this, [this] { OnVIPGasHoseVehicleAttached(); });
        vipHose->OnHoseDropped().AddListener(this, [this] { OnVIPGasHoseVehicleDropped(); });
        // The hose takes over the zone's station type, so the two cannot disagree after Awake.
        vipHose->SetStation(Station());
    }
    if (auto* station = StationManager::Instance()) station->RegisterGasZone(*this);
}

// Keys of one pump's tuning: the pump speed is one key for all pumps, the money split belongs to
// the pump's area and the tank's start amount to the pump's own id.
void GasZone::ReadRemoteSettings() {
    _pumpSpeedToVehicles = RemoteConfig::RemoteConfigGetFloat(RemoteKeys::GasPumpSpeedToVehicle, _pumpSpeedToVehicles);
    const BuyableZone* buyable = Buyable();
    // Without a tank or a buyable zone there is no area, and the money split keeps its values; the
    // pump speed and the VIP scalers need neither and are read all the same.
    const Area* area = buyable ? buyable->CurrentArea() : nullptr;
    if (Core::MoneyZone* money = _moneyZone.Get(); money && area) {
        // Each setting passes its present value as the fallback, so the values set on the object
        // hold where no remote one exists.
        money->MaxMoneySplitCount = RemoteConfig::RemoteConfigGetInt(RemoteKeys::AreaMaxMoneySplitCount,
                                                                     area->AreaRemoteName(), money->MaxMoneySplitCount);
        money->MoneySplitAmount = RemoteConfig::RemoteConfigGetFloat(RemoteKeys::AreaMoneySplitAmount,
                                                                     area->AreaRemoteName(), money->MoneySplitAmount);
    }
    _moneyCountScalerVIP =
        RemoteConfig::RemoteConfigGetInt(RemoteKeys::VehicleVIPGasPumpSplitMoneyCountScaler, _moneyCountScalerVIP);
    _moneyScalerVIP = RemoteConfig::RemoteConfigGetFloat(RemoteKeys::VehicleVIPGasPumpMoneyScaler, _moneyScalerVIP);
    if (Core::GasTank* tank = _gasTank.Get(); tank && buyable) {
        tank->SetStartGasAmount(RemoteConfig::RemoteConfigGetFloat(
            RemoteKeys::GasTankStartGasAmount, std::to_string(buyable->ProgressId), tank->StartGasAmount()));
    }
}

void GasZone::Start() {
    // The gauge waits unseen until a car is filled, the VIP hose until a VIP wants it.
    if (Engine::CanvasGroup* gauge = _gasFillUI.Get()) gauge->alpha = 0;
    ShowVIPHose(false);
}

// A pump switched off mid-fill ends that fill: no hum, no gauge left hanging over it.
void GasZone::OnDisable() {
    SetPumpingSound(false);
    _isFilling = false;
    _isPumping = false;
    _isWaitingForVIPHose = false;
    // The tween has to go before the alpha is set to 0 below, or it could go on fading the gauge
    // of a disabled pump.
    if (_gaugeTweener.IsActive()) _gaugeTweener.Kill();
    _gaugeTargetAlpha = 0;
    if (Engine::CanvasGroup* gauge = _gasFillUI.Get()) gauge->alpha = 0;
}

bool GasZone::IsCustomerOfThisZone(const CustomerInVehicle& customer) const {
    // The customer carries the assignment, so a vehicle bound for another pump can cross this
    // trigger without being taken on.
    return customer.CurrentGasZone == this;
}

void GasZone::OnFuelTriggerEntered(Engine::Collider& collider) {
    CustomerInVehicle* customer = CustomerInVehicle::GetFromCollider(collider);
    if (!customer || !IsCustomerOfThisZone(*customer)) return;
    // Set before the customer is told, so anything it does in response already finds itself as
    // this zone's current customer.
    _currentCustomerInZone = customer;
    customer->OnFuelTriggerEntered();
}

void GasZone::OnFuelTriggerExited(CustomerInVehicle& customer) {
    // Only the current customer can leave. A repeated exit, or one from another vehicle, is
    // ignored, so one stay is reported to the station at most once.
    if (_currentCustomerInZone.Get() != &customer) return;
    // Reported before the reference is cleared, so the station can still see who was served here.
    if (auto* station = StationManager::Instance()) station->OnCustomerInVehicleFilledGas(*this, customer);
    _currentCustomerInZone.Reset();
}

// The latest hose replaces the one remembered before.
void GasZone::OnHoseAttached(GasTankHoseController& hose) { _currentAttachedGasTankHose = &hose; }

void GasZone::OnHoseDetached(GasTankHoseController& hose) {
    // A late detach must not drop a newer hose: if A attaches, then B, and then A detaches, B
    // stays.
    if (_currentAttachedGasTankHose.Get() == &hose) _currentAttachedGasTankHose.Reset();
}

bool GasZone::SpendGasFromTank(float& gasAmount) {
    Core::GasTank* tank = _gasTank.Get();
    if (!tank) {
        // Without a tank the caller's amount is set to 0 as well, so a caller that looks only at
        // the amount does not count fuel that never flowed.
        gasAmount = 0;
        return false;
    }
    // Needed only for the tank's call; callers of this method get just the returned result and the
    // amount.
    bool all = false;
    return tank->SpendGasFromTank(gasAmount, all);
}

// The three gauge readers give 0 or an empty text when their part is not set, so a pump without a
// gauge can still be asked.
float GasZone::GaugeAlpha() const { return _gasFillUI ? _gasFillUI->alpha : 0.0f; }
float GasZone::GaugeFill() const { return _gasFillProgress ? _gasFillProgress->fillAmount() : 0.0f; }
std::string GasZone::GaugeText() const { return _gasFillText ? _gasFillText->text : std::string(); }

void GasZone::Fields(Engine::FieldVisitor& v) {
    // Covers the pump's setup only. The current customer, the attached hose and the filling flags
    // are left out because they change during play.
    VehicleServiceZone::Fields(v);
    v("_fuelPoint", _fuelPoint);
    v("_pumpSpeedToVehicles", _pumpSpeedToVehicles);
    v("_moneyScalerVIP", _moneyScalerVIP);
    v("_moneyCountScalerVIP", _moneyCountScalerVIP);
    v("_gasTank", _gasTank);
    v("_moneyZone", _moneyZone);
    v("_gasPumperVIP", _gasPumperVIP);
    v("_gasFillUI", _gasFillUI);
    v("_gasFillProgress", _gasFillProgress);
    v("_gasFillText", _gasFillText);
    v("_pumpFillSound", _pumpFillSound);
    v("CanSpawnVehicles", CanSpawnVehicles);
}

void GasZone::Methods(Engine::MethodVisitor& m) {
    VehicleServiceZone::Methods(m);
    m("OnFuelTriggerEntered", [this](Engine::Collider& c) { OnFuelTriggerEntered(c); });
    // The same three handlers that Awake attaches to the VIP hose, so they can also be reached
    // through the visitor.
    m("OnVIPGasHoseVehiclePicked", [this] { OnVIPGasHoseVehiclePicked(); });
    m("OnVIPGasHoseVehicleAttached", [this] { OnVIPGasHoseVehicleAttached(); });
    m("OnVIPGasHoseVehicleDropped", [this] { OnVIPGasHoseVehicleDropped(); });
}

}  // namespace PebblewickGames::Game::Core
