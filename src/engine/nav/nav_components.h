#pragma once
namespace Engine {
class ComponentRegistry;
// NavMeshSurface, NavMeshObstacle, NavMeshAgent.
void RegisterEngineNavComponents(ComponentRegistry& registry);
}  // namespace Engine
