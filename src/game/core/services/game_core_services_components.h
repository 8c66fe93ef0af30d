#pragma once
// Registers the services' scene components under their type names.
namespace Engine {
class ComponentRegistry;
}

namespace PebblewickGames::Game::Core {

void RegisterGameCoreServicesComponents(Engine::ComponentRegistry& registry);

}  // namespace PebblewickGames::Game::Core
