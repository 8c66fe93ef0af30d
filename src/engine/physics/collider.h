#pragma once
// Collision volumes on scene objects. A collider follows its object's transform; a trigger only
// reports who is inside it, a solid one also blocks character controllers, rigid bodies and rays.
//
// Contacts are reported on the fixed step to every Behaviour on the collider's object (and on the
// object of the Rigidbody it belongs to, when that is an ancestor), disabled behaviours included,
// as a mobile engine does: OnTriggerEnter/Stay/Exit when either side is a trigger, and
// OnCollisionEnter/Stay/Exit between solids when one side is a dynamic Rigidbody. Disabling or
// destroying a collider (or deactivating its object) ends its contacts at once with the exits.
// A scene may keep two colliders that never moved from pairing up at all (a zone on the ground):
// PhysicsWorld::SetPairRestingColliders.
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/physics/physics_world.h"

namespace Engine {

class Rigidbody;
class PhysicsWorld;
struct ColliderProxy;

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool value) { _isTrigger = value; }
    // Offset of the volume in the object's local space.
    const glm::vec3& center() const { return _center; }
    void SetCenter(const glm::vec3& c) { _center = c; }

    // The Rigidbody this collider moves with (on its object or an ancestor), or nullptr.
    Rigidbody* attachedRigidbody() const;
    // World-space bounds of the volume as the physics world last saw it.
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;
    // Nearest point of the volume to p (p itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& p) const;

    void Fields(FieldVisitor& v) override;

    // Shape description for the physics world.
    enum class ShapeKind { Box, Sphere, Capsule };
    virtual ShapeKind shapeKind() const = 0;
    // Box: half extents; sphere: (radius, 0, 0); capsule: (radius, height, axis), all unscaled.
    virtual glm::vec3 shapeParams() const = 0;
    ColliderProxy* proxy() const { return _proxy; }

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    bool _isTrigger = false;
    glm::vec3 _center{0.0f};
    ColliderProxy* _proxy = nullptr;  // owned by the physics world while registered
};

class BoxCollider : public Collider {
public:
    const glm::vec3& size() const { return _size; }
    void SetSize(const glm::vec3& s) { _size = s; }
    void Fields(FieldVisitor& v) override;
    ShapeKind shapeKind() const override { return ShapeKind::Box; }
    glm::vec3 shapeParams() const override { return _size * 0.5f; }

private:
    glm::vec3 _size{1.0f};
};

class SphereCollider : public Collider {
public:
    float radius() const { return _radius; }
    void SetRadius(float r) { _radius = r; }
    void Fields(FieldVisitor& v) override;
    ShapeKind shapeKind() const override { return ShapeKind::Sphere; }
    glm::vec3 shapeParams() const override { return {_radius, 0, 0}; }

private:
    float _radius = 0.5f;
};

// Height is the full length, caps included; direction 0 = X, 1 = Y, 2 = Z axis.
class CapsuleCollider : public Collider {
public:
    float radius() const { return _radius; }
    void SetRadius(float r) { _radius = r; }
    float height() const { return _height; }
    void SetHeight(float h) { _height = h; }
    int direction() const { return _direction; }
    void SetDirection(int d) { _direction = d; }
    void Fields(FieldVisitor& v) override;
    ShapeKind shapeKind() const override { return ShapeKind::Capsule; }
    glm::vec3 shapeParams() const override { return {_radius, _height, static_cast<float>(_direction)}; }

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace Engine
