// STAND-IN for the pump's own filling, until the pump's tank, hoses and money zone do it: the car
// is filled at the pump speed up to what the driver's anger lets him buy, with the driver's anger
// shown, and nothing is drawn from a tank or paid. It keeps the pump's side of the conversation
// with the customer (FillGasForCustomerInVehicle in, OnGasFilled out) so the real fill replaces
// only this file.
#include <algorithm>

#include "engine/core/time.h"
#include "game/core/station/customer_in_vehicle.h"
#include "game/core/station/customer_with_anger.h"
#include "game/core/station/station_manager.h"
#include "game/core/station/vehicle.h"
#include "game/core/zones/gas_zone.h"

namespace PebblewickGames::Game::Core {

void GasZone::FillGasForCustomerInVehicle(CustomerInVehicle& customer) {
    StartCoroutine(IStandInFill(Engine::Ref<CustomerInVehicle>(&customer)));
}

// No VIP hose yet: the pump fills the VIP as if the player had attached it.
void GasZone::ShowVIPObjects() {
    if (CustomerInVehicle* customer = _currentCustomerInZone.Get()) FillGasForCustomerInVehicle(*customer);
}

Engine::Task GasZone::IStandInFill(Engine::Ref<CustomerInVehicle> customer) {
    co_await Engine::WaitForSeconds{0.75f};
    Vehicle* vehicle = customer ? customer->Vehicle() : nullptr;
    if (!vehicle) co_return;
    const StationManager* station = StationManager::Instance();
    vehicle->CurrentFuel = vehicle->StartFuel;
    const float missing = std::max(0.0f, vehicle->MaxFuel - vehicle->CurrentFuel);
    const float toFill = station ? station->GetGasToFill(missing) : missing;
    const float target = std::min(vehicle->CurrentFuel + toFill, vehicle->MaxFuel);
    const bool angerShown = !customer->IsVIP;
    if (CustomerWithAnger* driver = customer->CustomerAngered(); driver && angerShown) {
        driver->SetIsAngerEnabled(true);
        driver->SetTargetAnger(driver->GetTargetAnger01());
    }
    const float angerStart = Engine::Time::time();
    co_await Engine::WaitForSeconds{0.5f};
    while (customer && vehicle->CurrentFuel < target) {
        vehicle->CurrentFuel = std::min(vehicle->CurrentFuel + _pumpSpeedToVehicles * Engine::Time::deltaTime(), target);
        co_await Engine::NextFrame{};
    }
    co_await Engine::WaitUntil{[angerStart] { return Engine::Time::time() - angerStart >= 1.5f; }};
    CustomerWithAnger* driver = customer ? customer->CustomerAngered() : nullptr;
    if (driver && angerShown) {
        driver->SetIsAngerEnabled(false);
        driver->ResetTargetAnger();
    }
    co_await Engine::WaitForSeconds{1.0f};
    const bool refused = toFill <= 0 && customer && !customer->IsVIP;
    if (refused && driver) driver->ShowDialogue(true);
    co_await Engine::WaitForSeconds{refused ? 2.25f : 0.5f};
    if (refused && customer && customer->CustomerAngered()) customer->CustomerAngered()->ShowDialogue(false);
    if (customer) customer->OnGasFilled();
}

}  // namespace PebblewickGames::Game::Core
