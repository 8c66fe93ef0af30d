/*
 * Gives the component registry the zone components by name, one entry for each concrete type. It
 * keeps no state and does nothing beyond these calls, so a new zone component needs its header
 * included above and a line in the function below.
 */
#include "game/core/zones/game_core_zones_components.h"

#include "engine/core/component_registry.h"
#include "game/core/zones/buyable_zone.h"
#include "game/core/zones/buyable_zone_activators.h"
#include "game/core/zones/car_service_zones.h"
#include "game/core/zones/equip_item_zone.h"
#include "game/core/zones/free_call_truck_ui.h"
#include "game/core/zones/gas_price_zone.h"
#include "game/core/zones/gas_pumper.h"
#include "game/core/zones/gas_pumping_obj.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_hose.h"
#include "game/core/zones/gas_tank_hose_distributer.h"
#include "game/core/zones/gas_tank_truck.h"
#include "game/core/zones/gas_tank_zone.h"
#include "game/core/zones/gas_zone.h"
#include "game/core/zones/money_generate_zone.h"
#include "game/core/zones/money_zone.h"
#include "game/core/zones/saved_unlock.h"
#include "game/core/zones/unlocked_zone.h"
#include "game/core/zones/zone_activator.h"
#include "game/core/zones/zone_ui.h"

namespace PebblewickGames::Game::Core {

// Each class is registered under its own name as a string. The two are not tied together by the
// compiler, so renaming a class leaves the string as it was.
void RegisterGameCoreZonesComponents(Engine::ComponentRegistry& registry) {
    registry.Add<UnlockedZone>("UnlockedZone");
    // Some entries, such as this one, have no header of their own name and come in with a related
    // include.
    registry.Add<NewZone>("NewZone");
    registry.Add<ZoneActivator>("ZoneActivator");
    registry.Add<ZoneActivatorFilled>("ZoneActivatorFilled");
    registry.Add<GasTankZoneActivator>("GasTankZoneActivator");
    registry.Add<ZoneUI>("ZoneUI");
    registry.Add<GasZone>("GasZone");
    // Deriving from UnlockedZone is not enough: the entry for a base class does not cover its
    // subclasses, so each gets its own line.
    registry.Add<GasPriceZone>("GasPriceZone");
    registry.Add<GasPumper>("GasPumper");
    registry.Add<GasPumperConnector>("GasPumperConnector");
    registry.Add<GasTank>("GasTank");
    registry.Add<GasTankHose>("GasTankHose");
    registry.Add<GasTankHoseController>("GasTankHoseController");
    registry.Add<GasTankHoseDistributer>("GasTankHoseDistributer");
    registry.Add<GasTankZone>("GasTankZone");
    registry.Add<GasTankTruck>("GasTankTruck");
    registry.Add<FreeCallTruckUI>("FreeCallTruckUI");
    registry.Add<GasPumpingObj>("GasPumpingObj");
    // These three share the base VehicleServiceZone, which has no entry of its own.
    registry.Add<CarWashZone>("CarWashZone");
    registry.Add<CarMechanicZone>("CarMechanicZone");
    registry.Add<CarRestaurantZone>("CarRestaurantZone");
    registry.Add<BuyableZone>("BuyableZone");
    // The activators are separate components from BuyableZone, so an object carries only the one
    // it needs.
    registry.Add<BuyableZoneActivator>("BuyableZoneActivator");
    registry.Add<BuyableZoneActivatorTimer>("BuyableZoneActivatorTimer");
    registry.Add<BuyableZoneActivatorUnlockTimer>("BuyableZoneActivatorUnlockTimer");
    registry.Add<EquipItemZone>("EquipItemZone");
    registry.Add<MoneyZone>("MoneyZone");
    registry.Add<MoneyGenerateZone>("MoneyGenerateZone");
    registry.Add<SavedUnlock>("SavedUnlock");
}

}  // namespace PebblewickGames::Game::Core
