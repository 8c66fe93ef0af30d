#pragma once
// Registers the library's scene components under their type names.
namespace Engine {
class ComponentRegistry;
}

namespace PebblewickGames::Library::Utils {

void RegisterLibraryUtilsComponents(Engine::ComponentRegistry& registry);

}  // namespace PebblewickGames::Library::Utils
