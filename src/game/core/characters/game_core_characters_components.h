/*
 * Declares the call that adds the character components to a registry.
 */
#pragma once
namespace Engine {
class ComponentRegistry;
}
namespace PebblewickGames::Game::Core {
void RegisterGameCoreCharactersComponents(Engine::ComponentRegistry& registry);
}
