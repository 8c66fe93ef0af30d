/*
 * Fills one component registry with the types of the engine, library and game modules. The single
 * function passes the caller's registry by reference to one registration function per module and
 * keeps no state of its own. It returns nothing and checks no result, so it reports no failure by
 * itself.
 */
#include "game/boot/component_catalog.h"

#include "engine/anim/anim_components.h"
#include "engine/audio/audio_components.h"
#include "engine/camera/camera_components.h"
#include "engine/core/component_registry.h"
#include "engine/graphics/graphics_components.h"
#include "engine/nav/nav_components.h"
#include "engine/particles/particles_components.h"
#include "engine/physics/physics_components.h"
#include "engine/rope/rope_components.h"
#include "engine/spline/spline_components.h"
#include "engine/ui/engine_ui_components.h"
#include "game/core/characters/game_core_characters_components.h"
#include "game/core/flow/game_core_flow_components.h"
#include "game/core/progress/game_core_progress_components.h"
#include "game/core/services/game_core_services_components.h"
#include "game/core/station/game_core_station_components.h"
#include "game/core/ui/game_core_ui_components.h"
#include "game/core/zones/game_core_zones_components.h"
#include "library/control/library_control_components.h"
#include "library/utils/library_utils_components.h"

namespace PebblewickGames::Game::Boot {

// One line per module: each module's Register…Components lists its own types.
void RegisterAllComponents(Engine::ComponentRegistry& registry) {
    // A new module needs both its include above and a call in this list; the include alone
    // registers nothing.
    Engine::RegisterEngineSplineComponents(registry);
    Engine::RegisterEngineAudioComponents(registry);
    Engine::RegisterEngineCameraComponents(registry);
    Engine::RegisterEngineRopeComponents(registry);
    Engine::RegisterEngineAnimComponents(registry);
    Engine::RegisterEngineParticlesComponents(registry);
    // The library's modules stand among the engine's rather than after them. All calls share one
    // registry, so a later module meets whatever the earlier ones added; keep the order unless you
    // have checked that it does not matter.
    PebblewickGames::Library::Utils::RegisterLibraryUtilsComponents(registry);
    Engine::RegisterGraphicsComponents(registry);
    Engine::RegisterEngineUiComponents(registry);
    PebblewickGames::Library::Control::RegisterLibraryControlComponents(registry);
    Engine::RegisterEnginePhysicsComponents(registry);
    Engine::RegisterEngineNavComponents(registry);
    // The game's own modules come last, after the engine and library types are in the registry.
    PebblewickGames::Game::Core::RegisterGameCoreServicesComponents(registry);
    PebblewickGames::Game::Core::RegisterGameCoreProgressComponents(registry);
    PebblewickGames::Game::Core::RegisterGameFlowComponents(registry);
    PebblewickGames::Game::Core::RegisterGameCoreUIComponents(registry);
    PebblewickGames::Game::Core::RegisterGameCoreCharactersComponents(registry);
    PebblewickGames::Game::Core::RegisterGameCoreZonesComponents(registry);
    PebblewickGames::Game::Core::RegisterGameCoreStationComponents(registry);
}

}  // namespace PebblewickGames::Game::Boot
