/*
 * Ties the names "ProgressManager" and "ProgressObj" to their classes in the caller's registry;
 * the strings are the keys they are registered under.
 */
#include "game/core/progress/game_core_progress_components.h"

#include "engine/core/component_registry.h"
#include "game/core/progress/progress_ids.h"
#include "game/core/progress/progress_manager.h"

namespace PebblewickGames::Game::Core {

void RegisterGameCoreProgressComponents(Engine::ComponentRegistry& registry) {
    registry.Add<ProgressManager>("ProgressManager");
    registry.Add<ProgressObj>("ProgressObj");
}

}  // namespace PebblewickGames::Game::Core
