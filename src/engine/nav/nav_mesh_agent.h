#pragma once
// A person that walks the navigation mesh: it plans a path to its destination, steers along it
// at its speed and acceleration, turns at its angular speed, keeps out of other agents' way (one
// crowd for all agents) and stops within its stopping distance. The navigation system moves the
// transform every frame after the scripts' Update, on game time.
//
// Arrival as characters check it: !pathPending && remainingDistance <= stoppingDistance and the
// agent either has no path or has stopped (velocity exactly zero) — on arrival the agent stops
// dead and drops its path.
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/nav/nav_mesh.h"

namespace Engine {

class NavigationWorld;

class NavMeshAgent : public Behaviour {
public:
    // Tunables.
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;
    bool updatePosition = true;
    bool updateRotation = true;

    // False (with an error logged) when the agent is not on the mesh or no point of the mesh is
    // near the destination.
    bool SetDestination(const glm::vec3& target);
    const glm::vec3& destination() const { return _destination; }
    void ResetPath();
    // Jumps to position (snapped to the mesh) and forgets its path; false when off the mesh.
    bool Warp(const glm::vec3& position);

    bool isStopped() const { return _isStopped; }
    void SetIsStopped(bool value);
    bool pathPending() const;
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    // Along the path; infinity while no path has been planned.
    float remainingDistance() const;
    // !(remainingDistance() > distance), without measuring the path while the agent is plainly
    // further than that from its destination (what an arrival check asks every frame).
    bool RemainsWithin(float distance) const;
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 desiredVelocity() const;
    glm::vec3 nextPosition() const;
    glm::vec3 steeringTarget() const;
    bool isOnNavMesh() const { return _crowdIndex >= 0; }

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;
    int _crowdIndex = -1;
    glm::vec3 _destination{0.0f};
    bool _wantsPath = false;   // a destination is set and not reached
    bool _arrived = false;
    bool _isStopped = false;
    mutable float _remaining = std::numeric_limits<float>::infinity();
    // The remaining distance the last crowd step left, kept as what it is measured from: it is
    // worked out only if asked for once the walk is over (most steps the agent is plainly further
    // than its stopping distance and nobody needs the number).
    struct RemainingSnapshot {
        bool pending = false;
        glm::vec3 from{0.0f};
        glm::vec3 target{0.0f};
        std::vector<std::uint32_t> path;  // the corridor's polygons
    };
    mutable RemainingSnapshot _remainingSnapshot;
    unsigned long long _writtenVersion = 0;
    NavigationWorld* _world = nullptr;
    // The last remaining distance along a path and what it was measured from.
    struct RemainingCache {
        glm::vec3 from{0.0f};
        glm::vec3 target{0.0f};
        std::uint64_t path = 0;  // a hash of the corridor's polygons
        float distance = 0;
        bool valid = false;
    };
    mutable RemainingCache _remainingCache;
};

}  // namespace Engine
