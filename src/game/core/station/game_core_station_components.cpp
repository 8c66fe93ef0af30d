/*
 * Adds the station's component types to a component registry, each under its class name as a
 * string. The one function keeps no state; the full headers are included because Add takes each
 * type as a template argument.
 */
#include "game/core/station/game_core_station_components.h"

#include "engine/core/component_registry.h"
#include "game/core/station/area.h"
#include "game/core/station/customer_in_store.h"
#include "game/core/station/customer_in_vehicle.h"
#include "game/core/station/customer_with_anger.h"
#include "game/core/station/price_graph.h"
#include "game/core/station/station_manager.h"
#include "game/core/station/store.h"
#include "game/core/station/vehicle.h"
#include "game/core/station/vehicle_model.h"
#include "game/core/station/vehicle_sounds.h"
#include "game/core/station/vehicle_spline_mover.h"

namespace PebblewickGames::Game::Core {

// A new station component needs its own line here and its header above. The string is a separate
// literal, so renaming a class does not change the registered name.
void RegisterGameCoreStationComponents(Engine::ComponentRegistry& registry) {
    registry.Add<StationManager>("StationManager");
    registry.Add<PriceGraph>("PriceGraph");
    registry.Add<Area>("Area");
    registry.Add<CustomerInVehicle>("CustomerInVehicle");
    registry.Add<CustomerWithAnger>("CustomerWithAnger");
    registry.Add<CharacterAngryModel>("CharacterAngryModel");
    registry.Add<CustomerInStore>("CustomerInStore");
    registry.Add<Store>("Store");
    registry.Add<VehicleSplineMover>("VehicleSplineMover");
    registry.Add<VehicleSounds>("VehicleSounds");
    registry.Add<BaseVehicle>("BaseVehicle");
    registry.Add<Vehicle>("Vehicle");
    registry.Add<Truck>("Truck");
    registry.Add<VehicleModel>("VehicleModel");
    registry.Add<VehicleModelContainer>("VehicleModelContainer");
}

}  // namespace PebblewickGames::Game::Core
