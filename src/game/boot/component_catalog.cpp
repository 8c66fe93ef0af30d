#include "game/boot/component_catalog.h"

#include "engine/core/component_registry.h"

namespace PebblewickGames::Game::Boot {

// One line per module: each module's Register…Components lists its own types.
void RegisterAllComponents(Engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace PebblewickGames::Game::Boot
