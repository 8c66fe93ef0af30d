/*
 * Registers the wash, mechanic and restaurant zones with the station manager as they wake, and
 * tells whether a customer belongs to one of them. The classes differ only in the registration
 * call and the customer field they use.
 */
#include "game/core/zones/car_service_zones.h"

#include "game/core/station/customer_in_vehicle.h"
#include "game/core/station/station_manager.h"

namespace PebblewickGames::Game::Core {

void CarWashZone::Awake() {
    UnlockedZone::Awake();
    if (auto* station = StationManager::Instance()) station->RegisterCarWashZone(*this);
}
// Compares identity, so a customer whose field is null or points to another wash zone does not
// match.
bool CarWashZone::IsCustomerOfThisZone(const CustomerInVehicle& customer) const {
    return customer.CurrentCarWashZone == this;
}

void CarMechanicZone::Awake() {
    UnlockedZone::Awake();
    if (auto* station = StationManager::Instance()) station->RegisterCarMechanicZone(*this);
}
bool CarMechanicZone::IsCustomerOfThisZone(const CustomerInVehicle& customer) const {
    return customer.CurrentCarMechanicZone == this;
}

void CarRestaurantZone::Awake() {
    UnlockedZone::Awake();
    if (auto* station = StationManager::Instance()) station->RegisterCarRestaurantZone(*this);
}
bool CarRestaurantZone::IsCustomerOfThisZone(const CustomerInVehicle& customer) const {
    return customer.CurrentCarRestaurantZone == this;
}

}  // namespace PebblewickGames::Game::Core
