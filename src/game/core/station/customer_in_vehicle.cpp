#include "game/core/station/customer_in_vehicle.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/core/station/vehicle.h"
#include "game/core/station/vehicle_model.h"
#include "game/core/zones/car_service_zones.h"
#include "game/core/zones/gas_zone.h"

namespace PebblewickGames::Game::Core {

Engine::Transform* CustomerInVehicle::Body() const { return &const_cast<CustomerInVehicle*>(this)->transform(); }

VehicleModelContainer* CustomerInVehicle::ModelContainer() const {
    return _vehicleMover ? dynamic_cast<VehicleModelContainer*>(_vehicleMover->ModelController()) : nullptr;
}

Vehicle* CustomerInVehicle::Vehicle() const {
    VehicleModelContainer* container = ModelContainer();
    return container ? container->CurrentVehicle() : nullptr;
}

CustomerInVehicle* CustomerInVehicle::GetFromCollider(Engine::Collider& collider) {
    return collider.gameObject().GetComponentInParent<CustomerInVehicle>();
}

void CustomerInVehicle::Awake() {
    CharacterCustomer::Awake();
    if (!_vehicleMover) _vehicleMover = GetComponent<VehicleSplineMover>();
    SetVIP(false);
}

void CustomerInVehicle::OnEnable() {
    CharacterCustomer::OnEnable();
    if (Core::Vehicle* vehicle = Vehicle()) vehicle->SetRopeColliderActive(true);
}

void CustomerInVehicle::SetStationType(StationType stationType) {
    Station = stationType;
    _characterType = stationType == StationType::Electric ? CharacterType::CustomerInCarElectric
                                                          : CharacterType::CustomerInCar;
}

void CustomerInVehicle::SetVehicleDestination(GasZone& zone) {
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

void CustomerInVehicle::SetVIP(bool isVIP) { IsVIP = isVIP; }

void CustomerInVehicle::OnFuelTriggerEntered() {
    if (_actionType != ActionType::None) return;
    if (_vehicleMover) _vehicleMover->AddStopper(*this);
    // STAND-IN until drivers and pumps do their work: the car stands at the pump for a moment and
    // drives on unfilled. The driver getting out, the fill from the pump's tank at the price's
    // anger, the payment and the VIP offer replace this.
    _actionType = ActionType::FillGas;
    _serviceTask = StartCoroutine(IStandInService(StandInServiceSeconds));
}

Engine::Task CustomerInVehicle::IStandInService(float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    _actionType = ActionType::GetInVehicle;
    ExitFillZone();
}

void CustomerInVehicle::ExitFillZone() {
    if (_vehicleMover) _vehicleMover->RemoveStopper(*this);
    if (GasZone* zone = CurrentGasZone.Get()) zone->OnFuelTriggerExited(*this);
    if (Core::Vehicle* vehicle = Vehicle()) vehicle->SetRopeColliderActive(false);
}

void CustomerInVehicle::ResetPoolable() {
    CharacterCustomer::ResetPoolable();
    if (_serviceTask) StopCoroutine(_serviceTask);
    _serviceTask = {};
    if (_vehicleMover) _vehicleMover->ResetPoolable();
    CurrentGasZone.Reset();
    CurrentCarWashZone.Reset();
    CurrentCarMechanicZone.Reset();
    CurrentCarRestaurantZone.Reset();
    _actionType = ActionType::None;
    SetVIP(false);
}

void CustomerInVehicle::Fields(Engine::FieldVisitor& v) {
    CharacterCustomer::Fields(v);
    v("_vehicleMover", _vehicleMover);
}

}  // namespace PebblewickGames::Game::Core
