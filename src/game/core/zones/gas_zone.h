#pragma once
// One fuel pump or electric charger. Vehicles come along its path and stop at its fuel trigger;
// the driver walks to the fuel point and the pump fills the car from its own tank at its pump
// speed, as far as the price lets him buy, at the price of the moment the fill starts. The
// payment spills onto the pump's money pile. A VIP car is filled by the player carrying the
// pump's VIP hose to it. The station manager keeps its spawn bookkeeping here.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/tween/tween.h"
#include "game/core/zones/gas_zone_payment.h"
#include "game/core/zones/vehicle_service_zone.h"

namespace Engine {
class CanvasGroup;
class Collider;
class Image;
class LoopingSound;
class Text;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class BuyableZone;
class CustomerInVehicle;
class GasPumper;
class GasTank;
class GasTankHoseController;
class MoneyZone;

class GasZone : public VehicleServiceZone {
public:
    // The fill's pauses, in seconds of game clock.
    static constexpr float StartDelay = 0.75f;
    static constexpr float SetupDelay = 0.5f;
    static constexpr float GaugeFadeDuration = 0.2f;
    static constexpr float VIPHoseSettleDelay = 3;
    static constexpr float MinAngerShowTime = 1.5f;
    static constexpr float SettleDelay = 1;
    static constexpr float RefusalSpeechDelay = 0.25f;
    static constexpr float AfterPaymentDelay = 0.5f;

    Engine::Transform* FuelPoint() const { return _fuelPoint.Get(); }
    Core::GasTank* GasTank() const { return _gasTank.Get(); }
    Core::MoneyZone* MoneyZone() const { return _moneyZone.Get(); }
    GasPumper* GasPumperVIP() const { return _gasPumperVIP.Get(); }
    // A claimed VIP waits for the player to bring the VIP hose.
    bool IsWaitingForVIPHose() const { return _isWaitingForVIPHose; }
    // The buyable zone this pump is bought with (the owner of its tank).
    BuyableZone* Buyable() const;
    float PumpSpeedToVehicles() const { return _pumpSpeedToVehicles; }
    float MoneyScalerVIP() const { return _moneyScalerVIP; }
    int MoneyCountScalerVIP() const { return _moneyCountScalerVIP; }

    // Cleared on every pump until the first hose is attached (the station manager's gate).
    bool CanSpawnVehicles = true;
    // Vehicles (and VIP vehicles) sent here and not yet done.
    int SpawnedVehicleCount = 0;
    int SpawnedVIPVehicleCount = 0;
    CustomerInVehicle* CurrentCustomerInZone() const { return _currentCustomerInZone.Get(); }
    // The supply hose now plugged into this pump's tank.
    GasTankHoseController* CurrentAttachedGasTankHose() const { return _currentAttachedGasTankHose.Get(); }
    bool IsGasTankHoseAttached() const { return static_cast<bool>(_currentAttachedGasTankHose); }

    // The fill in progress, for the display and tests.
    bool IsFilling() const { return _isFilling; }
    bool IsPumping() const { return _isPumping; }
    // The price per unit the customer being filled pays (0 before a fill has locked one).
    float LockedGasPrice() const { return _lockedGasPrice; }
    // The gauge above the pump: its opacity, fill (0..1) and label.
    float GaugeAlpha() const;
    float GaugeFill() const;
    std::string GaugeText() const;

    // Wired to the fuel trigger volume: a car sent to this pump stops here to be served.
    virtual void OnFuelTriggerEntered(Engine::Collider& collider);
    // The customer leaves the fuel point: the station manager lowers this pump's counters.
    virtual void OnFuelTriggerExited(CustomerInVehicle& customer);
    // The customer's driver stands at the fuel point (or the VIP hose is plugged into the car):
    // fill the car, take the payment, then call the customer's OnGasFilled.
    virtual void FillGasForCustomerInVehicle(CustomerInVehicle& customer);
    // A VIP whose reward was claimed waits for the player to fill it with the VIP hose.
    virtual void ShowVIPObjects();
    // The rack tells the pump when a supply hose is plugged into or pulled out of its tank.
    virtual void OnHoseAttached(GasTankHoseController& hose);
    virtual void OnHoseDetached(GasTankHoseController& hose);
    // Draws up to `gasAmount` from the pump's tank; `gasAmount` becomes what was given. True when
    // anything was given.
    virtual bool SpendGasFromTank(float& gasAmount);

    // The VIP hose's notifications.
    virtual void OnVIPGasHoseVehiclePicked();
    virtual void OnVIPGasHoseVehicleAttached();
    virtual void OnVIPGasHoseVehicleDropped();
    virtual void OnVIPHoseAttached() {}

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    bool IsCustomerOfThisZone(const CustomerInVehicle& customer) const override;

    Engine::Ref<Engine::Transform> _fuelPoint;
    float _pumpSpeedToVehicles = 3;
    float _moneyScalerVIP = 1;
    int _moneyCountScalerVIP = 2;
    Engine::Ref<Core::GasTank> _gasTank;
    Engine::Ref<Core::MoneyZone> _moneyZone;
    Engine::Ref<GasPumper> _gasPumperVIP;
    Engine::Ref<Engine::CanvasGroup> _gasFillUI;
    Engine::Ref<Engine::Image> _gasFillProgress;
    Engine::Ref<Engine::Text> _gasFillText;
    // Loops while fuel runs into a car.
    Engine::Ref<Engine::LoopingSound> _pumpFillSound;

private:
    void ReadRemoteSettings();
    Engine::Task IFillGasForCustomerInVehicle(Engine::Ref<CustomerInVehicle> customer);
    // The customer is still here to be served (not sent away or back in its pool).
    bool IsServing(const Engine::Ref<CustomerInVehicle>& customer) const;
    // The one place a pump's payment enters its money zone.
    Engine::Task IPay(const GasPumpPayment& payment, glm::vec3 from);
    void UpdateGauge(float currentFuel, float maxFuel);
    void FadeGauge(float alpha);
    void SetPumpingSound(bool status);
    void EndFill();
    void ShowVIPHose(bool status);
    // Puts the VIP hose away after a player's fill: it drops off the car, then hides.
    void PutVIPHoseAway();

    Engine::Ref<CustomerInVehicle> _currentCustomerInZone;
    Engine::Ref<GasTankHoseController> _currentAttachedGasTankHose;
    Engine::Tween _gaugeTweener;
    float _gaugeTargetAlpha = 0;
    bool _isFilling = false;
    bool _isPumping = false;
    bool _isWaitingForVIPHose = false;
    float _lockedGasPrice = 0;
};

}  // namespace PebblewickGames::Game::Core
