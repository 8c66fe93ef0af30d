// A claimed VIP filled by the player: the pump's VIP hose shows, the player carries it from the
// pump to the car's filler and the pump fills the car once it is plugged in.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/rope/rope.h"
#include "game/core/station/customer_in_vehicle.h"
#include "game/core/station/station_manager.h"
#include "game/core/station/vehicle.h"
#include "game/core/zones/gas_pumper.h"
#include "game/core/zones/gas_tank_hose.h"
#include "game/core/zones/gas_zone.h"

namespace PebblewickGames::Game::Core {

void GasZone::ShowVIPHose(bool status) {
    GasPumper* pumper = _gasPumperVIP.Get();
    GasTankHoseController* controller = pumper ? pumper->HoseController() : nullptr;
    GasTankHose* hose = controller ? controller->Hose() : nullptr;
    Engine::Transform* container = hose ? hose->GasHoseContainer() : nullptr;
    if (!container || container->gameObject().activeSelf() == status) return;
    container->gameObject().SetActive(status);
    // Shown again, the hose hangs at rest instead of springing from where it was hidden.
    if (status && hose->GasHose()) hose->GasHose()->ResetParticles();
}

void GasZone::ShowVIPObjects() {
    CustomerInVehicle* customer = _currentCustomerInZone.Get();
    if (!customer) return;
    GasPumper* pumper = _gasPumperVIP.Get();
    GasPumperConnector* to = pumper ? pumper->GasTo() : nullptr;
    Vehicle* vehicle = customer->Vehicle();
    if (!pumper || !to || !to->GasHoseAttachPoint() || !vehicle || !vehicle->GasFillPoint) {
        // Without a VIP hose here the pump fills the VIP as if the player had plugged one in.
        FillGasForCustomerInVehicle(*customer);
        return;
    }
    ShowVIPHose(true);
    Engine::Transform& filler = *vehicle->GasFillPoint;
    to->GasHoseAttachPoint()->SetPositionAndRotation(filler.position(), filler.rotation());
    _isWaitingForVIPHose = true;
    pumper->Activate();
}

void GasZone::OnVIPGasHoseVehiclePicked() {}

void GasZone::OnVIPGasHoseVehicleAttached() {
    if (!_isWaitingForVIPHose) return;
    _isWaitingForVIPHose = false;
    if (CustomerInVehicle* customer = _currentCustomerInZone.Get()) FillGasForCustomerInVehicle(*customer);
    if (StationManager* station = StationManager::Instance(); station && !station->IsVIPAtGasPumpAttachHoseShownBefore)
        station->OnVIPHoseAttached(*this);
}

// A hose dropped on the way (carried too far) would leave the VIP waiting for ever: it is offered
// again once it is back at the pump. A hose put back is offered again by the hose itself.
void GasZone::OnVIPGasHoseVehicleDropped() {
    GasPumper* pumper = _gasPumperVIP.Get();
    if (!_isWaitingForVIPHose || !pumper || pumper->CurrentActionType() != GasPumper::ActionType::GetOut) return;
    if (!_currentCustomerInZone) {
        _isWaitingForVIPHose = false;
        ShowVIPHose(false);
        return;
    }
    pumper->Activate();
}

void GasZone::PutVIPHoseAway() {
    GasPumper* pumper = _gasPumperVIP.Get();
    if (!pumper) return;
    Engine::Ref<GasZone> self(this);
    pumper->StopPumping(false, [self] {
        if (self) self->ShowVIPHose(false);
    });
}

}  // namespace PebblewickGames::Game::Core
