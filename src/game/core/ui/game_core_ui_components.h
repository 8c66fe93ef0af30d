/*
 * Declares one registration function; taking the registry by reference, it needs only a forward
 * declaration.
 */
#pragma once
namespace Engine {
class ComponentRegistry;
}
namespace PebblewickGames::Game::Core {
void RegisterGameCoreUIComponents(Engine::ComponentRegistry& registry);
}
