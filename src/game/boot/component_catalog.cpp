#include "game/boot/component_catalog.h"

#include "engine/core/component_registry.h"
#include "engine/graphics/graphics_components.h"
#include "engine/nav/nav_components.h"
#include "engine/physics/physics_components.h"
#include "engine/ui/engine_ui_components.h"
#include "library/control/library_control_components.h"
#include "library/utils/library_utils_components.h"

namespace PebblewickGames::Game::Boot {

// One line per module: each module's Register…Components lists its own types.
void RegisterAllComponents(Engine::ComponentRegistry& registry) {
    PebblewickGames::Library::Utils::RegisterLibraryUtilsComponents(registry);
    Engine::RegisterGraphicsComponents(registry);
    Engine::RegisterEngineUiComponents(registry);
    PebblewickGames::Library::Control::RegisterLibraryControlComponents(registry);
    Engine::RegisterEnginePhysicsComponents(registry);
    Engine::RegisterEngineNavComponents(registry);
}

}  // namespace PebblewickGames::Game::Boot
