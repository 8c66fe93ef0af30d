#include "game/core/ui/flying_item_icon.h"

#include <utility>

#include "game/core/flow/level_manager.h"
#include "game/core/flow/station_ledger.h"

namespace PebblewickGames::Game::Core {

void FlyingItemIcon::Load(Cargo cargo) {
    _cargo = std::move(cargo);
    _carrying = true;
}

bool FlyingItemIcon::Deliver() {
    if (!_carrying) return false;
    _carrying = false;
    if (_cargo.Type == ItemType::Gold) StationLedger::MoneyCredited(_cargo.Quantity);
    if (LevelManager* level = LevelManager::Instance()) level->PickItem(_cargo.Type, _cargo.Quantity, _cargo.Source);
    return true;
}

void FlyingItemIcon::Destroy() {
    // The flight's own completion gives the icon back too: kill it first so it cannot run twice.
    if (_flight.IsActive()) _flight.Kill();
    _flight = Engine::Tween();
    Deliver();
    PoolableObject::Destroy();
}

}  // namespace PebblewickGames::Game::Core
