#pragma once
// A tanker truck called to a station tank. It drives in on the tank zone's path, stops at the fill
// trigger and offers its hose for 15 s; the player carries the hose to the tank, and the truck
// fills it at the tank's pump speed (a paid truck buys the fuel at the base price frozen when it
// was called) until the tank is full or the money runs out, then drives on.
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "game/core/flow/gameplay_interfaces.h"
#include "game/core/station/vehicle_spline_mover.h"
#include "game/core/zones/hose_action_owner.h"
#include "library/utils/game_types.h"

namespace Engine {
class Collider;
class ParticleSystem;
class Transform;
class VirtualCamera;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class GasTankHoseController;
class GasTankZone;

class GasTankTruck : public Engine::Behaviour,
                     public IVehicleSplineMover,
                     public ICharacterHoldingHoseActionOwner,
                     public IPlayerStopper {
public:
    enum class ActionType : int { None = 0, CanFillGas = 1, HoldingHose = 2, Pumping = 3, GetOut = 4 };
    // Seconds at the tank before the hose is offered, and how long it is offered.
    static constexpr float OfferDelay = 0.7f;
    static constexpr float OfferTime = 15;
    // A carried hose ends the visit this far from the truck, or when brought back within this
    // distance a second after leaving the truck's zone with it.
    static constexpr float MaxHoseDistance = 22;
    static constexpr float BroughtBackDistance = 1.25f;
    static constexpr float StartPumpingDelay = 1;
    inline static const char* const MoneySource = "gas_truck_filling";
    // A money label shows once this much of the base price has been spent, at most this often.
    static constexpr float FloatingMoneyMinInterval = 0.25f;
    // The player is freed this long after the first-call camera is given back.
    static constexpr float CameraReleasePlayerDelay = 0.75f;

    GasTankZone* CurrentGasTankZone() const { return _currentGasTankZone.Get(); }
    bool IsFree() const { return _isFree; }
    StationType Station() const { return _station; }
    ActionType Action() const { return _actionType; }
    bool IsWaitingToFill() const {
        return _actionType == ActionType::CanFillGas || _actionType == ActionType::HoldingHose;
    }
    VehicleSplineMover* VehicleMover() const { return _vehicleMover.Get(); }
    GasTankHoseController* HoseController() const { return _hoseController.Get(); }
    // What the guidance arrow points at while the truck waits for its hose.
    Engine::Transform* ArrowTarget() const { return _arrowTarget ? _arrowTarget.Get() : &transform(); }
    // Fuel this visit has put into the tank so far.
    float FuelPumpedThisVisit() const { return _fuelPumpedThisVisit; }
    Engine::CallbackList<>& OnFocusCamera() { return _onFocusCamera; }

    // The first-call presentation: the truck's camera takes over (the player held still), then
    // gives the view back and frees the player shortly after.
    void FocusToTruckCamera(std::function<void()> actionOnFocus, std::function<void()> actionOnUnFocus);

    void OnGasTankHoseAttachZoneStayed(GasTank&, Character&) override {}
    void OnGasTankHoseAttachZoneExited(GasTank&, Character&) override {}

    virtual void SetIsFree(bool isFree);
    virtual void SetVehicleDestination(GasTankZone& zone);
    virtual void SetStationType(StationType stationType) { _station = stationType; }
    virtual void StopPumpingAndLeave(bool immediately);
    // The zone's fill trigger saw this truck.
    virtual void OnFuelTriggerEntered();
    // The zone's truck-hose volume at the tank, forwarded by the zone.
    virtual void OnGasHoseZoneInTankStayed(Engine::Collider& collider);
    // Wired to the truck's own hose trigger volume.
    virtual void OnGasHoseZoneInTruckStayed(Engine::Collider& collider);
    virtual void OnGasHoseZoneInTruckExited(Engine::Collider& collider);
    void ResetPoolable();

    static GasTankTruck* GetFromCollider(Engine::Collider& collider);

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Engine::Task IOfferHose();
    Engine::Task IStopPumpingAndLeave(bool immediately);
    void DropHose();
    void Pump(float deltaTime);
    void ReleasePlayer();
    // Off the station's waiting list (once per visit).
    void LeaveFillTrigger();
    void ShowSpentMoney(double cost);
    void ShowFuelPumped();
    Engine::Task IFocusToTruckCamera(std::function<void()> actionOnFocus, std::function<void()> actionOnUnFocus);
    void PlayHint(Engine::ParticleSystem* particle, bool play);

    float _gasAmountScalerPerBasePrice = 1;
    Engine::Ref<VehicleSplineMover> _vehicleMover;
    Engine::Ref<GasTankHoseController> _hoseController;
    Engine::Ref<Engine::ParticleSystem> _gasHoseTutorialParticle;
    Engine::Ref<Engine::Transform> _arrowTarget;
    Engine::Ref<Engine::Transform> _freeUI;
    Engine::Ref<Engine::VirtualCamera> _cameraOnUnlock;
    float _cameraDelayBeforeMove = 0;
    float _cameraUnlockDelay = 2;
    float _cameraRestoreDelay = 2;
    Engine::CallbackList<> _onFocusCamera;
    bool _isRemoteConfigEnabled = true;

    Engine::Ref<GasTankZone> _currentGasTankZone;
    Engine::Ref<Character> _holder;
    bool _isFree = false;
    StationType _station = StationType::Gas;
    ActionType _actionType = ActionType::None;
    float _delayToStartFillGasTimer = 0;
    bool _startedPumping = false;
    bool _isExitedFillZoneInTruckHoldingHose = false;
    float _exitedFillZoneInTruckHoldingHoseTime = 0;
    double _moneySpentTillFloatingMoneySpawn = 0;
    float _lastFloatingMoneyCreatedTime = -1;
    float _fuelPumpedThisVisit = 0;
    bool _isAtFillTrigger = false;
};

}  // namespace PebblewickGames::Game::Core
