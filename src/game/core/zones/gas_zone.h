#pragma once
// One fuel pump or electric charger. Vehicles come along its path and stop at its fuel trigger;
// the station manager keeps its spawn bookkeeping here. Filling from the pump's own tank, the
// payment into its money zone, hoses and the VIP hose come with the pump's own work.
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "game/core/zones/vehicle_service_zone.h"

namespace Engine {
class Collider;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class CustomerInVehicle;

class GasZone : public VehicleServiceZone {
public:
    Engine::Transform* FuelPoint() const { return _fuelPoint.Get(); }

    // Cleared on every pump until the first hose is attached (the station manager's gate).
    bool CanSpawnVehicles = true;
    // Vehicles (and VIP vehicles) sent here and not yet done.
    int SpawnedVehicleCount = 0;
    int SpawnedVIPVehicleCount = 0;
    CustomerInVehicle* CurrentCustomerInZone() const { return _currentCustomerInZone.Get(); }

    // Wired to the fuel trigger volume: a car sent to this pump stops here to be served.
    virtual void OnFuelTriggerEntered(Engine::Collider& collider);
    // The customer leaves the fuel point: the station manager lowers this pump's counters.
    virtual void OnFuelTriggerExited(CustomerInVehicle& customer);
    // The customer's driver stands at the fuel point: fill the car, take the payment, then call the
    // customer's OnGasFilled.
    virtual void FillGasForCustomerInVehicle(CustomerInVehicle& customer);
    // A VIP whose reward was claimed waits for the player to fill it with the VIP hose.
    virtual void ShowVIPObjects();

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    bool IsCustomerOfThisZone(const CustomerInVehicle& customer) const override;

    Engine::Ref<Engine::Transform> _fuelPoint;
    float _pumpSpeedToVehicles = 3;

private:
    Engine::Task IStandInFill(Engine::Ref<CustomerInVehicle> customer);

    Engine::Ref<CustomerInVehicle> _currentCustomerInZone;
};

}  // namespace PebblewickGames::Game::Core
