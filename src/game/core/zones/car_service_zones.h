#pragma once
// The three service zones customer vehicles drive through besides the pumps. Each registers with
// the station manager, which spawns vehicles onto its path; the service itself (washing, repairing,
// serving food) and its payment come with the zones' own work.
#include "game/core/zones/vehicle_service_zone.h"

namespace PebblewickGames::Game::Core {

class CarWashZone : public VehicleServiceZone {
protected:
    void Awake() override;
    bool IsCustomerOfThisZone(const CustomerInVehicle& customer) const override;
};

class CarMechanicZone : public VehicleServiceZone {
protected:
    void Awake() override;
    bool IsCustomerOfThisZone(const CustomerInVehicle& customer) const override;
};

class CarRestaurantZone : public VehicleServiceZone {
protected:
    void Awake() override;
    bool IsCustomerOfThisZone(const CustomerInVehicle& customer) const override;
};

}  // namespace PebblewickGames::Game::Core
