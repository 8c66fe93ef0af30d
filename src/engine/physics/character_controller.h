#pragma once
// The upright capsule a steered character walks with: Move slides along what it hits, climbs
// steps up to stepOffset, stands on slopes up to slopeLimit and reports whether it stands on
// ground. It is a collider too, so triggers see it; it does not take part in rigid-body solving
// except that dynamic bodies bump into it.
#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace Engine {

enum CollisionFlags : int { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

class CharacterController : public Collider {
public:
    // Moves by motion (world units) at once; returns what was hit on the way.
    int Move(const glm::vec3& motion);
    // Walks at speed (units per second, vertical part ignored) for this frame with gravity;
    // returns isGrounded.
    bool SimpleMove(const glm::vec3& speed);

    bool isGrounded() const { return _grounded; }
    int collisionFlags() const { return _flags; }
    glm::vec3 velocity() const { return _velocity; }

    float radius() const { return _radius; }
    void SetRadius(float r) { _radius = r; }
    float height() const { return _height; }
    void SetHeight(float h) { _height = h; }
    float slopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float degrees) { _slopeLimit = degrees; }
    float stepOffset() const { return _stepOffset; }
    void SetStepOffset(float s) { _stepOffset = s; }
    float skinWidth() const { return _skinWidth; }
    void SetSkinWidth(float s) { _skinWidth = s; }
    float minMoveDistance() const { return _minMoveDistance; }
    void SetMinMoveDistance(float d) { _minMoveDistance = d; }
    bool detectCollisions() const { return _detectCollisions; }
    void SetDetectCollisions(bool value) { _detectCollisions = value; }

    void Fields(FieldVisitor& v) override;
    ShapeKind shapeKind() const override { return ShapeKind::Capsule; }
    glm::vec3 shapeParams() const override { return {_radius, _height, 1.0f}; }

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    float _slopeLimit = 45.0f;
    float _stepOffset = 0.3f;
    float _skinWidth = 0.02f;
    float _minMoveDistance = 0.0f;
    bool _detectCollisions = true;
    bool _grounded = false;
    int _flags = CollisionNone;
    float _fallSpeed = 0;  // SimpleMove's accumulated gravity
    glm::vec3 _velocity{0.0f};
};

}  // namespace Engine
