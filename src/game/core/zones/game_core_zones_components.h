/*
 * Declares the function that registers the zone components by name.
 */
#pragma once
namespace Engine {
class ComponentRegistry;
}
namespace PebblewickGames::Game::Core {
void RegisterGameCoreZonesComponents(Engine::ComponentRegistry& registry);
}
