#pragma once
// Queries on the current navigation mesh, as game code calls them.
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

struct NavMeshHit {
    glm::vec3 position{0.0f};
    float distance = 0;
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
    std::vector<glm::vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

// The mesh has one walkable area (0); a mask without bit 0 finds nothing.
namespace NavMesh {
constexpr int AllAreas = -1;
// The nearest point of the mesh within maxDistance of source; false when there is none.
bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
// The straight path between two points on the mesh (both snapped to it first).
bool CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask, NavMeshPath& path);
// Whether a mesh has been built (a scene with a NavMeshSurface is loaded).
bool IsBuilt();
}  // namespace NavMesh

}  // namespace Engine
