#pragma once
// A physics body. Dynamic bodies are moved by the world (gravity, forces, contacts) and write
// their pose back to the transform each fixed step; kinematic ones are moved by code (MovePosition
// or the transform) and push dynamic bodies without being pushed. The colliders on the body's
// object and its children (down to another Rigidbody) make up its shape.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"
#include "engine/physics/physics_world.h"

namespace Engine {

struct BodyRecord;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void SetMass(float m);
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool value);
    float drag() const { return _drag; }
    void SetDrag(float d);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float d);
    bool freezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool value);

    // Dynamic: the simulated velocity. Kinematic: the velocity implied by the last moves.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const glm::vec3& w);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Kinematic: moves there on the next fixed step (its velocity follows). Dynamic: teleports.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    glm::vec3 position() const;
    glm::quat rotation() const;
    bool IsSleeping() const;
    void WakeUp();

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _freezeRotation = false;
    BodyRecord* _record = nullptr;  // owned by the physics world while registered
    // Kinematic motion, and the velocity of a body not yet in the world.
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    glm::vec3 _pendingPosition{0.0f};
    glm::quat _pendingRotation{1, 0, 0, 0};
    bool _hasPendingPosition = false;
    bool _hasPendingRotation = false;
};

}  // namespace Engine
