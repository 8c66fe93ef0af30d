/*
 * Keeps a body's settings and motion in plain fields and mirrors them into a Bullet body while one
 * exists. OnEnable registers with the PhysicsWorld and OnDisable unregisters; in between, _record
 * gives access to the live body. Setters write the field first, so a value set before registration
 * is kept, then either tell the world that settings changed or touch the Bullet body directly.
 * Velocity getters read the live body when there is one and fall back to the field.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/field_visitor.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_internal.h"

namespace Engine {

namespace {
// Null when the component is unregistered and also when its record holds no Bullet body, so
// callers need one check for both.
btRigidBody* Live(BodyRecord* r) { return r ? r->body.get() : nullptr; }
}  // namespace

Rigidbody::~Rigidbody() {
    if (_record && Runtime::HasCurrent()) {
        // The world is looked up in steps because a body can be destroyed when no runtime is
        // current or the physics system is absent.
        if (auto* world = Runtime::Current().GetSystem<PhysicsWorld>()) world->Unregister(*this);
    }
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Register(*this); }

void Rigidbody::OnDisable() {
    if (_record) PhysicsWorld::Get().Unregister(*this);
}

void Rigidbody::Fields(FieldVisitor& v) {
    v("mass", _mass);
    v("drag", _drag);
    v("angularDrag", _angularDrag);
    v("useGravity", _useGravity);
    v("isKinematic", _isKinematic);
    v("freezeRotation", _freezeRotation);
}

void Rigidbody::SetMass(float m) {
    _mass = m;
    if (_record) PhysicsWorld::Get().OnBodySettingsChanged(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
    // An unchanged value stops here, so the world is not told to reapply settings for nothing.
    if (_isKinematic == value) return;
    _isKinematic = value;
    if (_record) PhysicsWorld::Get().OnBodySettingsChanged(*this);
}

void Rigidbody::SetUseGravity(bool value) {
    _useGravity = value;
    if (auto* b = Live(_record)) {
        // Gravity is held per body in Bullet, so switching it off means giving this body a zero
        // vector.
        b->setGravity(value ? ToBt(PhysicsWorld::Get().gravity()) : btVector3(0, 0, 0));
        b->activate(true);
    }
}

void Rigidbody::SetDrag(float d) {
    _drag = d;
    if (_record) PhysicsWorld::Get().OnBodySettingsChanged(*this);
}

void Rigidbody::SetAngularDrag(float d) {
    _angularDrag = d;
    if (_record) PhysicsWorld::Get().OnBodySettingsChanged(*this);
}

void Rigidbody::SetFreezeRotation(bool value) {
    _freezeRotation = value;
    // A factor of 0 cancels the turning effect of torques and contacts; 1 restores it.
    if (auto* b = Live(_record)) b->setAngularFactor(value ? 0.0f : 1.0f);
}

glm::vec3 Rigidbody::velocity() const {
    if (auto* b = Live(_record)) return ToGlm(b->getLinearVelocity());
    return _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    _velocity = v;
    if (auto* b = Live(_record)) {
        b->setLinearVelocity(ToBt(v));
        b->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (auto* b = Live(_record)) return ToGlm(b->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    _angularVelocity = w;
    if (auto* b = Live(_record)) {
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (_isKinematic) return;
    // The floor keeps the divisions by mass below finite when the mass is zero.
    const float m = std::max(_mass, 1e-4f);
    btRigidBody* b = Live(_record);
    switch (mode) {
        case ForceMode::Force:
            if (b) b->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels Bullet's division: acceleration 3 on mass 2 applies
            // force 6, and 6 / 2 gives 3 again.
            if (b) b->applyCentralForce(ToBt(force * m));
            break;
        case ForceMode::Impulse:
            // Without a live body the change goes into the stored velocity: impulse 10 on mass 2
            // adds 5.
            if (b) b->applyCentralImpulse(ToBt(force));
            else _velocity += force / m;
            break;
        case ForceMode::VelocityChange:
            if (b) b->applyCentralImpulse(ToBt(force * m));
            else _velocity += force;
            break;
    }
    if (b) b->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* b = Live(_record);
    if (_isKinematic || !b) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        // Inverting the inverse inertia tensor gives the inertia itself, which cancels Bullet's
        // own scaling, so the spin gained does not depend on mass or shape.
        case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b->applyTorqueImpulse(b->getInvInertiaTensorWorld().inverse() * t); break;
    }
    b->activate(true);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (_isKinematic && _record) {
        _pendingPosition = position;
        _hasPendingPosition = true;
    } else {
        transform().SetPosition(position);  // the world picks the teleport up at its next sync
    }
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (_isKinematic && _record) {
        _pendingRotation = rotation;
        _hasPendingRotation = true;
    } else {
        transform().SetRotation(rotation);
    }
}

// While a move is pending this reports its target, so a caller reads back what it just asked for
// although the transform has not moved.
glm::vec3 Rigidbody::position() const { return _hasPendingPosition ? _pendingPosition : transform().position(); }

glm::quat Rigidbody::rotation() const { return _hasPendingRotation ? _pendingRotation : transform().rotation(); }

bool Rigidbody::IsSleeping() const {
    if (auto* b = Live(_record)) return !b->isActive();
    return false;
}

void Rigidbody::WakeUp() {
    if (auto* b = Live(_record)) b->activate(true);
}

}  // namespace Engine
