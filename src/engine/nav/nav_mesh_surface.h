#pragma once
// How a scene says where people may walk.
//
// NavMeshSurface: a walkable ground box (center and size in the object's local space, turned and
// scaled with it); the top face of the box is the walkable ground. Every surface in the loaded
// scenes goes into one navigation mesh, built with the first surface's agent settings.
// With collectColliders on, the solid, static colliders of the scenes (not triggers, not on a
// Rigidbody, a CharacterController or an agent, on a layer in colliderLayers) that stand higher
// than agentMaxClimb above the ground are obstacles too: pumps, tanks and walls need no extra mark.
//
// NavMeshObstacle: an explicit box people walk around (center and size in local space). Enabling,
// disabling, moving one or switching its carve rebuilds the tiles it touches (see NavigationWorld).
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace Engine {

class NavMeshSurface : public Behaviour {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{10.0f, 0.0f, 10.0f};
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0;  // 0: a third of the agent radius
    float cellHeight = 0.1f;
    bool collectColliders = true;
    int colliderLayers = ~0;

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class NavMeshObstacle : public Behaviour {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool carve = true;

    void Fields(FieldVisitor& v) override;
    void LateUpdate() override;  // notices moves and carve switches

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    unsigned long long _seenVersion = 0;
    bool _seenCarve = true;
};

}  // namespace Engine
