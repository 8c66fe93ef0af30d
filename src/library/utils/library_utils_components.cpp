#include "library/utils/library_utils_components.h"

#include "engine/core/component_registry.h"
#include "library/utils/scene_event_listener.h"

namespace PebblewickGames::Library::Utils {

void RegisterLibraryUtilsComponents(Engine::ComponentRegistry& registry) {
    registry.Add<SceneEventListener>("SceneEventListener");
}

}  // namespace PebblewickGames::Library::Utils
