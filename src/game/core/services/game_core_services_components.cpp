#include "game/core/services/game_core_services_components.h"

#include "engine/core/component_registry.h"
#include "game/core/services/ads_service.h"
#include "game/core/services/haptic_manager.h"

namespace PebblewickGames::Game::Core {

void RegisterGameCoreServicesComponents(Engine::ComponentRegistry& registry) {
    registry.Add<HapticManager>("HapticManager");
    registry.Add<StandInAdsService>("StandInAdsService");
}

}  // namespace PebblewickGames::Game::Core
