#pragma once
namespace Engine {
class ComponentRegistry;
// BoxCollider, SphereCollider, CapsuleCollider, Rigidbody, CharacterController.
void RegisterEnginePhysicsComponents(ComponentRegistry& registry);
}  // namespace Engine
