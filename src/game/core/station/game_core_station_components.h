/*
 * Declares the function that adds the station's component types to a registry.
 */
#pragma once
namespace Engine {
class ComponentRegistry;
}
namespace PebblewickGames::Game::Core {
void RegisterGameCoreStationComponents(Engine::ComponentRegistry& registry);
}
