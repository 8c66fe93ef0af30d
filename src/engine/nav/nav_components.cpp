/*
 * Gives the three navigation behaviours their registry names; all other work is left to the
 * registry that the caller passes in.
 */
#include "engine/nav/nav_components.h"

#include "engine/core/component_registry.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"

namespace Engine {

void RegisterEngineNavComponents(ComponentRegistry& registry) {
    registry.Add<NavMeshSurface>("NavMeshSurface");
    registry.Add<NavMeshObstacle>("NavMeshObstacle");
    registry.Add<NavMeshAgent>("NavMeshAgent");
}

}  // namespace Engine
