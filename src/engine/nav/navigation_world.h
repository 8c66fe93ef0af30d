#pragma once
// The navigation system of a runtime, on Recast/Detour. It builds one navigation mesh from the
// NavMeshSurfaces and obstacles of the loaded scenes when a scene loads (and again, at the next
// frame, when surfaces or obstacles change), and runs one crowd for every NavMeshAgent: each frame
// after the scripts' Update it plans pending paths, steers and separates the agents and writes
// their transforms.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/system.h"
#include "engine/nav/nav_mesh.h"

namespace Engine {

class NavMeshAgent;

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
    glm::vec3 Velocity(const NavMeshAgent& agent) const;
    void SetVelocity(NavMeshAgent& agent, const glm::vec3& v);
    glm::vec3 DesiredVelocity(const NavMeshAgent& agent) const;
    glm::vec3 Position(const NavMeshAgent& agent) const;
    glm::vec3 SteeringTarget(const NavMeshAgent& agent) const;

    // Runs the crowd for dt seconds (the frame's game time from OnUpdate).
    void UpdateCrowd(float dt);

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
    bool _dirty = false;
    double _lastBuildMs = 0;
};

}  // namespace Engine
