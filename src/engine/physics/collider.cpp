/*
 * Ties a collider to the physics world: enabling registers it, and disabling or destruction
 * unregisters it. Attachment and bounds are read from the world's proxy while there is one,
 * whereas the closest point is worked out from the live transform and the shape parameters. Field
 * visits run the base's fields first, then the derived type's own.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/field_visitor.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace Engine {

Collider::~Collider() {
    // Normally gone already (OnDisable); a collider freed with the world around it leaves quietly.
    if (_proxy) {
        // Set before unregistering, since this flag is what silences the proxy's callbacks.
        _proxy->quiet = true;
        _proxy->world->Unregister(*this);
    }
}

void Collider::OnEnable() { PhysicsWorld::Get().Register(*this); }

void Collider::OnDisable() {
    if (_proxy) _proxy->world->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (_proxy) return _proxy->body;
    return GetComponentInParent<Rigidbody>();
}

glm::vec3 Collider::boundsMin() const {
    // With no proxy or shape, both bounds collapse to the volume's centre, a box of zero size.
    if (!_proxy || !_proxy->shape) return transform().TransformPoint(_center);
    btVector3 mn, mx;
    _proxy->shape->getAabb(_proxy->object.getWorldTransform(), mn, mx);
    return ToGlm(mn);
}

glm::vec3 Collider::boundsMax() const {
    if (!_proxy || !_proxy->shape) return transform().TransformPoint(_center);
    btVector3 mn, mx;
    _proxy->shape->getAabb(_proxy->object.getWorldTransform(), mn, mx);
    return ToGlm(mx);
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& p) const {
    const Transform& t = transform();
    // Absolute, because a mirrored scale would give negative half extents and turn the box's clamp
    // range round.
    const glm::vec3 s = glm::abs(t.lossyScale());
    const glm::vec3 c = t.TransformPoint(_center);
    const glm::quat r = t.rotation();
    const glm::vec3 local = glm::inverse(r) * (p - c);
    const glm::vec3 params = shapeParams();
    switch (shapeKind()) {
        case ShapeKind::Box: {
            const glm::vec3 h = params * s;
            return c + r * glm::clamp(local, -h, h);
        }
        case ShapeKind::Sphere: {
            const float radius = params.x * std::max({s.x, s.y, s.z});
            const float d = glm::length(p - c);
            return d <= radius ? p : c + (p - c) * (radius / d);
        }
        case ShapeKind::Capsule: {
            const int axis = std::clamp(static_cast<int>(params.z), 0, 2);
            // The larger scale across the axis widens the capsule; the one along it only stretches
            // the height.
            const float radius = params.x * (axis == 1 ? std::max(s.x, s.z) : axis == 0 ? std::max(s.y, s.z) : std::max(s.x, s.y));
            // Height includes the caps: height 2 and radius 0.5 at scale 1 leave a core line from
            // -0.5 to 0.5. A height under two radii leaves a single point, so the capsule acts as
            // a sphere.
            const float half = std::max(params.y * s[axis] * 0.5f - radius, 0.0f);
            glm::vec3 seg(0.0f);
            seg[axis] = std::clamp(local[axis], -half, half);
            const glm::vec3 d = local - seg;
            const float len = glm::length(d);
            const glm::vec3 q = len <= radius ? local : seg + d * (radius / len);
            return c + r * q;
        }
    }
    return p;
}

void Collider::Fields(FieldVisitor& v) {
    v("isTrigger", _isTrigger);
    v("center", _center);
}

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("size", _size);
}

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("radius", _radius);
}

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("radius", _radius);
    v("height", _height);
    v("direction", _direction);
}

}  // namespace Engine
