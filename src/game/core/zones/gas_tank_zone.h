#pragma once
// A station tank zone: the big tank with its hose rack, the tanker trucks' path and the two call
// pads (paid, and free after a rewarded ad). At most one truck serves it at a time; while one is
// called the base price its fuel is charged at stays frozen.
#include "engine/core/object.h"
#include "game/core/zones/unlocked_zone.h"

namespace Engine {
class Collider;
class Spline;
}  // namespace Engine


namespace PebblewickGames::Library::Utils {
class SimpleObjectPooler;
}

namespace PebblewickGames::Game::Core {

class GasTank;
class GasTankHoseDistributer;
class GasTankTruck;
class GasTankZoneActivator;

class GasTankZone : public UnlockedZone {
public:
    // Seconds after unlocking before the rack gives hoses.
    static constexpr float HosesReadyDelay = 1.25f;

    GasTank* Tank() const { return _gasTank.Get(); }
    Engine::Spline* Spline() const { return _spline.Get(); }
    GasTankHoseDistributer* HoseDistributer() const { return _hoseDistributer.Get(); }
    GasTankTruck* Truck() const { return _gasTankTruck.Get(); }
    float CurrentGasBasePrice = -1;
    bool CanGasBasePriceChange = true;

    virtual void SetGasBasePrice();
    // Sends a truck from the pool (false when one is already here or none could be taken).
    virtual bool CallTruck(bool isFree);

    // Wired to trigger volumes on the truck path and at the tank.
    virtual void OnGasTankFillZoneEntered(Engine::Collider& collider);
    virtual void OnGasTankExitZoneEntered(Engine::Collider& collider);
    virtual void OnGasHoseZoneInTankStayed(Engine::Collider& collider);

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnUnlocked() override;

private:
    Engine::Ref<GasTank> _gasTank;
    Engine::Ref<Engine::Spline> _spline;
    Engine::Ref<GasTankZoneActivator> _activator;
    Engine::Ref<GasTankZoneActivator> _freeActivator;
    Engine::Ref<GasTankHoseDistributer> _hoseDistributer;
    Engine::Ref<PebblewickGames::Library::Utils::SimpleObjectPooler> _truckPool;
    bool _isRemoteConfigEnabled = true;
    Engine::Ref<GasTankTruck> _gasTankTruck;
};

}  // namespace PebblewickGames::Game::Core
