/*
 * Passes a customer vehicle that reaches the exit on to the station manager, once the derived zone
 * has claimed it as its own.
 */
#include "game/core/zones/vehicle_service_zone.h"

#include "engine/core/field_visitor.h"
#include "engine/core/method_visitor.h"
#include "engine/physics/collider.h"
#include "engine/spline/spline.h"
#include "game/core/station/customer_in_vehicle.h"
#include "game/core/station/station_manager.h"

namespace PebblewickGames::Game::Core {

void VehicleServiceZone::OnCustomerInVehicleExitPointEnter(Engine::Collider& collider) {
    CustomerInVehicle* customer = CustomerInVehicle::GetFromCollider(collider);
    // Colliders that are no customer, and customers the derived zone does not claim, are ignored.
    if (!customer || !IsCustomerOfThisZone(*customer)) return;
    if (auto* station = StationManager::Instance()) station->OnCustomerInVehicleExitPointEnter(*customer);
}

void VehicleServiceZone::Fields(Engine::FieldVisitor& v) {
    // Without the base call the delays, animator, container and events of the zone would drop out
    // of the visit.
    UnlockedZone::Fields(v);
    v("_spline", _spline);
    v("_spawnPositioner", _spawnPositioner);
    v("_exitPositioner", _exitPositioner);
    v("_isRemoteConfigEnabled", _isRemoteConfigEnabled);
}

void VehicleServiceZone::Methods(Engine::MethodVisitor& m) {
    UnlockedZone::Methods(m);
    m("OnCustomerInVehicleExitPointEnter", [this](Engine::Collider& c) { OnCustomerInVehicleExitPointEnter(c); });
}

}  // namespace PebblewickGames::Game::Core
