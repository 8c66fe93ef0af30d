/*
 * Picks where walking store customers appear and where they leave, as random choices from two
 * lists of points. Spawning takes any listed point, while leaving first filters the exits by a
 * path query on the navigation mesh.
 */
#include "game/core/station/store.h"

#include "engine/core/field_visitor.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"

namespace PebblewickGames::Game::Core {

namespace {
Engine::Transform* AnyOf(const std::vector<Engine::Ref<Engine::Transform>>& points) {
    if (points.empty()) return nullptr;
    // Range leaves out its upper bound for integers, so size() itself is never drawn.
    return points[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(points.size())))].Get();
}
}  // namespace

Engine::Transform* Store::GetSpawnPoint() const { return AnyOf(_spawnPoints); }
Engine::Transform* Store::GetExitPoint() const {
    if (_spawnPoints.empty() || !_spawnPoints.front() || !Engine::NavMesh::IsBuilt()) return AnyOf(_exitPoints);
    // The first spawn point stands for the door in every query, whichever point the customer came
    // from.
    const glm::vec3 door = _spawnPoints.front()->position();
    std::vector<Engine::Ref<Engine::Transform>> open;
    for (const auto& exit : _exitPoints) {
        if (!exit) continue;
        Engine::NavMeshPath path;
        if (!Engine::NavMesh::CalculatePath(door, exit->position(), Engine::NavMesh::AllAreas, path) ||
            path.corners.empty())
            continue;
        // A path may be found and still stop short of its goal, so its last corner is compared
        // with the exit. Height is ignored: an end 0.6 off in x and 0.5 in z is about 0.78 away
        // and counts as reached.
        const glm::vec3 end = path.corners.back();
        const glm::vec3 goal = exit->position();
        if (glm::length(glm::vec2(end.x - goal.x, end.z - goal.z)) < ExitReach) open.push_back(exit);
    }
    return AnyOf(open.empty() ? _exitPoints : open);
}

void Store::Fields(Engine::FieldVisitor& v) {
    v("_spawnPoints", _spawnPoints);
    v("_exitPoints", _exitPoints);
}

}  // namespace PebblewickGames::Game::Core
