#pragma once
// The navigation system of a runtime, on Recast/Detour. It builds one navigation mesh from the
// NavMeshSurfaces and obstacles of the loaded scenes when a scene loads (and again when surfaces
// change), and runs one crowd for every NavMeshAgent: each frame after the scripts' Update it plans
// pending paths, steers and separates the agents and writes their transforms.
//
// The mesh is made of square tiles. Enabling, disabling or moving an obstacle (a NavMeshObstacle,
// or a static solid collider the surface collects) marks only the tiles it touches; the frame
// rebuilds up to tilesPerFrame of them, and a query (SamplePosition, CalculatePath) rebuilds all
// that are marked first. Agents whose ground was taken away are put back on the nearest walkable
// point and plan their way again.
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/system.h"
#include "engine/nav/nav_mesh.h"

namespace Engine {

class NavMeshAgent;
class NavMeshObstacle;

class NavigationWorld final : public System {
public:
    NavigationWorld();
    ~NavigationWorld() override;
    static NavigationWorld& Get();

    int Order() const override { return -50; }
    void OnUpdate() override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

    // Builds the mesh now from what is in the scenes; false (with a warning) when there is nothing
    // walkable. Agents keep their places and destinations.
    bool Build();
    void MarkDirty() { _dirty = true; }
    bool IsBuilt() const;
    // Builds now if something changed since the last build.
    void EnsureBuilt();
    size_t polygonCount() const;
    double lastBuildMilliseconds() const { return _lastBuildMs; }

    // Tiles.
    int tilesPerFrame = 6;
    size_t tileCount() const;
    size_t dirtyTileCount() const;
    size_t agentCount() const;
    size_t obstacleCount() const;
    // Tiles built since the world was made (full builds and updates), for tests and benchmarks.
    unsigned long long tileBuildCount() const;
    // Builds one tile again now (false when there is no such tile or the build failed).
    bool RebuildTile(int x, int z);
    // The tile under a world point; false when the point is off the grid or nothing is built.
    bool TileAt(const glm::vec3& point, int& x, int& z) const;

    // Obstacle plumbing (NavMeshObstacle calls these; colliders come through the physics world).
    void ObstacleChanged(NavMeshObstacle& obstacle);
    void ObstacleRemoved(NavMeshObstacle& obstacle);

    bool SamplePosition(const glm::vec3& source, float maxDistance, NavMeshHit& hit);
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path);

    // Agent plumbing.
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    bool RequestDestination(NavMeshAgent& agent, const glm::vec3& target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const glm::vec3& position);
    void ApplyParams(NavMeshAgent& agent);
    bool PathPending(const NavMeshAgent& agent) const;
    bool HasPath(const NavMeshAgent& agent) const;
    NavMeshPathStatus PathStatus(const NavMeshAgent& agent) const;
    float RemainingDistance(const NavMeshAgent& agent) const;
    bool RemainsWithin(const NavMeshAgent& agent, float distance) const;
    glm::vec3 GetVelocity(const NavMeshAgent& agent) const;
    void SetVelocity(NavMeshAgent& agent, const glm::vec3& v);
    glm::vec3 DesiredVelocity(const NavMeshAgent& agent) const;
    glm::vec3 Position(const NavMeshAgent& agent) const;
    glm::vec3 SteeringTarget(const NavMeshAgent& agent) const;

    // Runs the crowd for dt seconds (the frame's game time from OnUpdate).
    void UpdateCrowd(float dt);

    struct Impl;

private:
    // Takes the obstacles' changes and rebuilds up to maxTiles marked tiles.
    void UpdateTiles(size_t maxTiles);
    void KeepAgentsOnMesh();

    std::unique_ptr<Impl> _impl;
    bool _dirty = false;
    double _lastBuildMs = 0;
};

}  // namespace Engine
