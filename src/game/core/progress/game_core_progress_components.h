#pragma once
// Registers the progress module's scene components under their type names.
namespace Engine {
class ComponentRegistry;
}

namespace PebblewickGames::Game::Core {

void RegisterGameCoreProgressComponents(Engine::ComponentRegistry& registry);

}  // namespace PebblewickGames::Game::Core
