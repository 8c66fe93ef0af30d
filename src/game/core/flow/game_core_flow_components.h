/*
 * Declares the single call that registers the flow components.
 */
#pragma once
namespace Engine {
class ComponentRegistry;
}

namespace PebblewickGames::Game::Core {

void RegisterGameFlowComponents(Engine::ComponentRegistry& registry);

}  // namespace PebblewickGames::Game::Core
