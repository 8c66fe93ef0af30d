#include "game/core/zones/gas_zone.h"

#include "engine/core/field_visitor.h"
#include "engine/core/method_visitor.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/core/station/customer_in_vehicle.h"
#include "game/core/station/station_manager.h"

namespace PebblewickGames::Game::Core {

void GasZone::Awake() {
    UnlockedZone::Awake();
    if (auto* station = StationManager::Instance()) station->RegisterGasZone(*this);
}

bool GasZone::IsCustomerOfThisZone(const CustomerInVehicle& customer) const {
    return customer.CurrentGasZone == this;
}

void GasZone::OnFuelTriggerEntered(Engine::Collider& collider) {
    CustomerInVehicle* customer = CustomerInVehicle::GetFromCollider(collider);
    if (!customer || !IsCustomerOfThisZone(*customer)) return;
    _currentCustomerInZone = customer;
    customer->OnFuelTriggerEntered();
}

void GasZone::OnFuelTriggerExited(CustomerInVehicle& customer) {
    if (_currentCustomerInZone.Get() != &customer) return;
    if (auto* station = StationManager::Instance()) station->OnCustomerInVehicleFilledGas(*this, customer);
    _currentCustomerInZone.Reset();
}

void GasZone::Fields(Engine::FieldVisitor& v) {
    VehicleServiceZone::Fields(v);
    v("_fuelPoint", _fuelPoint);
    v("_pumpSpeedToVehicles", _pumpSpeedToVehicles);
    v("CanSpawnVehicles", CanSpawnVehicles);
}

void GasZone::Methods(Engine::MethodVisitor& m) {
    VehicleServiceZone::Methods(m);
    m("OnFuelTriggerEntered", [this](Engine::Collider& c) { OnFuelTriggerEntered(c); });
}

}  // namespace PebblewickGames::Game::Core
