#pragma once
// A hanging rope (the fuel hoses): N segments of Verlet points between two attachment objects,
// pulled by gravity, kept at their length by distance constraints, resting on the ground plane
// and pushed out of rope colliders. The points, start to end, are what the renderer draws.
//
// A rope that has come to rest sleeps: its points stay where they settled and a step costs a
// look at its ends and the colliders near it. It wakes when an end moves, a rope collider near it
// comes, goes or moves, or its settings change.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/rope/rope_world.h"

namespace Engine {

class ComponentRegistry;
class Transform;

class Rope : public Behaviour {
public:
    void SetEnds(Transform* start, Transform* end);
    Transform* start() const { return _start ? &_start->transform() : nullptr; }
    Transform* end() const { return _end ? &_end->transform() : nullptr; }

    // Length of the polyline now (stretched or slack).
    float CurrentLength() const;
    // The length the constraints hold: the tuned length times the stretching scale.
    float restLength() const { return _length * _stretchingScale; }
    float length() const { return _length; }
    void SetLength(float length);
    float stretchingScale() const { return _stretchingScale; }
    void SetStretchingScale(float scale);
    int segments() const { return _segments; }
    void SetSegments(int segments);
    float stiffness() const { return _stiffness; }
    void SetStiffness(float stiffness);

    // Lays the points in a straight line between the ends, at rest.
    void ResetParticles();
    const std::vector<glm::vec3>& Points() const { return _points; }
    // True while the rope has both ends and is being simulated.
    bool isSimulated() const;
    // True while the rope rests and its steps are skipped.
    bool isSleeping() const { return _sleeping; }
    // Makes a sleeping rope simulate again from where it lies.
    void WakeUp();

    // One physics step (the rope world calls it on the fixed step).
    void Simulate(float dt);
    // Puts the end points on their attachments (the world calls it after the late update).
    void PinEnds();

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsurePoints();
    void SolveCollisions(glm::vec3& p) const;
    void GatherNearColliders();
    // Whether anything the resting rope depends on changed since it fell asleep.
    bool RestDisturbed();
    void FallAsleep();

    Ref<GameObject> _start;
    Ref<GameObject> _end;
    int _segments = 16;
    float _length = 0;  // 0: the distance between the ends when first simulated
    float _stretchingScale = 1;
    float _stiffness = 1;
    int _iterations = 30;
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    float _damping = 0.02f;
    bool _collideWithGround = true;
    float _groundHeight = 0;
    float _radius = 0.05f;

    std::vector<glm::vec3> _points, _previous;
    std::vector<RopeWorld::ColliderBounds> _nearColliders;  // this step's candidates, kept to reuse the storage

    // Rest: the pose the points have stayed near, for how many steps, and what the rope lay against
    // when it fell asleep (its pins, and the colliders near it with their transforms' versions).
    struct RestingContact {
        const RopeCollider* collider;
        glm::vec3 min, max;
        unsigned long long version;
        bool operator==(const RestingContact&) const = default;
    };
    bool _sleeping = false;
    int _stillSteps = 0;
    glm::vec3 _restStart{0.0f}, _restEnd{0.0f};
    glm::vec3 _restMin{0.0f}, _restMax{0.0f};
    std::vector<glm::vec3> _restPose;
    std::vector<RestingContact> _restContacts, _contactsNow;
};

enum class RopeColliderShape { Sphere = 0, Box = 1 };

// A solid the ropes lie over (a car body near the pump).
class RopeCollider : public Behaviour {
public:
    RopeColliderShape shape() const { return _shape; }
    void SetSphere(float radius, glm::vec3 center = glm::vec3(0.0f));
    void SetBox(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f));
    // Moves a point that lies inside (grown by margin) to the surface; false when it was outside.
    bool PushOut(glm::vec3& worldPoint, float margin) const;
    // The world box around the shape; returns how much a PushOut margin grows in the world.
    float WorldBounds(glm::vec3& min, glm::vec3& max) const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RopeColliderShape _shape = RopeColliderShape::Sphere;
    float _radius = 0.5f;
    glm::vec3 _size{1.0f};
    glm::vec3 _center{0.0f};
};

void RegisterEngineRopeComponents(ComponentRegistry& registry);

}  // namespace Engine
