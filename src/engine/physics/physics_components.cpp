/*
 * Adds the module's concrete components to the given registry, each under its class name; the
 * abstract Collider base, whose shape methods are pure virtual, gets no entry.
 */
#include "engine/physics/physics_components.h"

#include "engine/core/component_registry.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"

namespace Engine {

void RegisterEnginePhysicsComponents(ComponentRegistry& registry) {
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<Rigidbody>("Rigidbody");
    registry.Add<CharacterController>("CharacterController");
}

}  // namespace Engine
