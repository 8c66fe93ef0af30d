/*
 * Adds the flow components to a component registry, each under a string equal to its class name.
 */
#include "game/core/flow/game_core_flow_components.h"

#include "engine/core/component_registry.h"
#include "game/core/flow/change_zone.h"
#include "game/core/flow/game_manager.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/flow/level_bound.h"
#include "game/core/flow/level_finish.h"
#include "game/core/flow/level_load_manager.h"
#include "game/core/flow/level_manager.h"
#include "game/core/flow/splash_manager.h"

namespace PebblewickGames::Game::Core {

// A new flow component needs its own line here to be registered with the others. The string is
// separate from the type, so renaming a class does not change the name it is registered under.
void RegisterGameFlowComponents(Engine::ComponentRegistry& registry) {
    registry.Add<SplashManager>("SplashManager");
    registry.Add<LevelLoadManager>("LevelLoadManager");
    registry.Add<LevelManager>("LevelManager");
    registry.Add<GameManager>("GameManager");
    registry.Add<GameplayController>("GameplayController");
    registry.Add<ChangeZone>("ChangeZone");
    registry.Add<LevelBound>("LevelBound");
    registry.Add<LevelFinish>("LevelFinish");
}

}  // namespace PebblewickGames::Game::Core
