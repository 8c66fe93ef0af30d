/*
 * Builds the small world that the navigation tests share and measures what happens in it. A Yard
 * owns the runtime, so it must be created before a test makes its own objects; its constructor
 * registers the components before it adds the ground. Tests then add agents, advance time in steps
 * of 1/60 s and judge the result with the two free functions.
 */
#pragma once
// A 20 x 20 m yard with its ground top at y = 0, and helpers to run agents through it.
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_components.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/rigidbody.h"

namespace NavTesting {

struct Yard {
    Engine::Runtime rt;
    Yard() {
        Engine::RegisterEnginePhysicsComponents(rt.registry());
        Engine::RegisterEngineNavComponents(rt.registry());
        auto* ground = Engine::GameObject::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        auto* box = ground->AddComponent<Engine::BoxCollider>();
        box->SetSize({20, 1, 20});
        auto* surface = ground->AddComponent<Engine::NavMeshSurface>();
        surface->size = {20, 1, 20};
    }
    Engine::NavMeshAgent* Agent(const char* name, glm::vec3 pos, float radius = 0.5f) {
        auto* go = Engine::GameObject::Create(name);
        go->transform().SetPosition(pos);
        auto* agent = go->AddComponent<Engine::NavMeshAgent>();
        agent->radius = radius;
        // The radius is set after the component was added, so the changed value is handed over
        // explicitly.
        Engine::NavigationWorld::Get().ApplyParams(*agent);
        return agent;
    }
    void Frame() { rt.Step(1.0f / 60); }
};

// The arrival test characters use.
inline bool Arrived(const Engine::NavMeshAgent& a) {
    // A pending plan is ruled out first; an agent still holding a path must also have stopped
    // completely.
    return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance &&
           (!a.hasPath() || a.velocity() == glm::vec3(0.0f));
}

inline float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace NavTesting
