#pragma once
// A customer who comes in a car (or electric car) to a pump or a service zone: the character that
// owns the car's path mover. The station manager takes it from its pool, points it at a zone and
// gives it back at the zone's exit.
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "game/core/characters/character.h"
#include "game/core/station/vehicle_spline_mover.h"

namespace Engine {
class Collider;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class CarMechanicZone;
class CarRestaurantZone;
class CarWashZone;
class GasZone;
class Vehicle;
class VehicleModelContainer;

class CustomerInVehicle : public CharacterCustomer, public IVehicleSplineMover {
public:
    enum class ActionType : int { None = 0, WalkToGasFill = 1, FillGas = 2, GetInVehicle = 3 };

    // How long a car stands at its pump before it drives on, until drivers get out and fill up.
    static constexpr float StandInServiceSeconds = 2.0f;

    CharacterType Type() const override { return _characterType; }
    Engine::Transform* Body() const override;
    VehicleSplineMover* VehicleMover() const { return _vehicleMover.Get(); }
    VehicleModelContainer* ModelContainer() const;
    Core::Vehicle* Vehicle() const;
    ActionType CurrentAction() const { return _actionType; }

    StationType Station = StationType::Gas;
    Engine::Ref<GasZone> CurrentGasZone;
    Engine::Ref<CarWashZone> CurrentCarWashZone;
    Engine::Ref<CarMechanicZone> CurrentCarMechanicZone;
    Engine::Ref<CarRestaurantZone> CurrentCarRestaurantZone;
    bool IsVIP = false;

    virtual void SetStationType(StationType stationType);
    virtual void SetVehicleDestination(GasZone& zone);
    virtual void SetVehicleDestination(CarWashZone& zone);
    virtual void SetVehicleDestination(CarMechanicZone& zone);
    virtual void SetVehicleDestination(CarRestaurantZone& zone);
    virtual void SetVIP(bool isVIP);
    // The pump saw this car arrive at its fuel point.
    virtual void OnFuelTriggerEntered();
    // Ends the pump visit: the car drives on and the pump forgets it.
    virtual void ExitFillZone();

    // The customer of the collider's object or one of its ancestors.
    static CustomerInVehicle* GetFromCollider(Engine::Collider& collider);

    void ResetPoolable() override;
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Task IStandInService(float seconds);

    Engine::Ref<VehicleSplineMover> _vehicleMover;
    CharacterType _characterType = CharacterType::CustomerInCar;
    ActionType _actionType = ActionType::None;
    Engine::Coroutine _serviceTask;
};

}  // namespace PebblewickGames::Game::Core
