#pragma once
// Every component type a scene file may name, engine and game alike.
namespace Engine {
class ComponentRegistry;
}

namespace PebblewickGames::Game::Boot {

void RegisterAllComponents(Engine::ComponentRegistry& registry);

}  // namespace PebblewickGames::Game::Boot
