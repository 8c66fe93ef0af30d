/*
 * Passes an agent's commands and queries on to the NavigationWorld held in _world, which does the
 * planning and steering. OnEnable hands the agent to the world and OnDisable takes it out again.
 * While _world is null, the getters answer from neutral values, such as no path, zero velocity or
 * the transform's own position, so callers need no check of their own.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/nav/navigation_world.h"

namespace Engine {

void NavMeshAgent::Fields(FieldVisitor& v) {
    v("speed", speed);
    v("acceleration", acceleration);
    v("angularSpeed", angularSpeed);
    v("stoppingDistance", stoppingDistance);
    v("radius", radius);
    v("height", height);
    v("baseOffset", baseOffset);
    v("updatePosition", updatePosition);
    v("updateRotation", updateRotation);
}

void NavMeshAgent::OnEnable() { NavigationWorld::Get().Add(*this); }

// The world lets go of the agent first and the local state is cleared after it. With _remaining at
// infinity and no world, RemainsWithin(0.5) is false, so a disabled agent does not pass for one
// that has arrived.
void NavMeshAgent::OnDisable() {
    if (_world) _world->Remove(*this);
    _wantsPath = false;
    _remaining = std::numeric_limits<float>::infinity();
    _remainingSnapshot.pending = false;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!_world || !isActiveAndEnabled()) {
        Log::Error("SetDestination can only be called on an active agent that has been placed on a navigation mesh ('{}')",
                   name());
        return false;
    }
    return _world->RequestDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    if (_world) _world->ResetPath(*this);
    _wantsPath = false;
}

// Without a world the transform still moves, unsnapped and raised by baseOffset, but the result is
// false.
bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!_world) {
        transform().SetPosition(position + glm::vec3(0, baseOffset, 0));
        return false;
    }
    return _world->Warp(*this, position);
}

void NavMeshAgent::SetIsStopped(bool value) {
    _isStopped = value;  // the crowd takes it with the other settings at its next step
}

bool NavMeshAgent::pathPending() const { return _world && _world->PathPending(*this); }
bool NavMeshAgent::hasPath() const { return _world && _world->HasPath(*this); }
NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return _world ? _world->PathStatus(*this) : NavMeshPathStatus::PathInvalid;
}
float NavMeshAgent::remainingDistance() const { return _world ? _world->RemainingDistance(*this) : _remaining; }
// Without a world the stored distance decides: 0.3 is within 0.5, infinity is within no finite
// distance.
bool NavMeshAgent::RemainsWithin(float distance) const {
    return _world ? _world->RemainsWithin(*this, distance) : !(_remaining > distance);
}
glm::vec3 NavMeshAgent::velocity() const { return _world ? _world->GetVelocity(*this) : glm::vec3(0.0f); }
void NavMeshAgent::SetVelocity(const glm::vec3& v) {
    if (_world) _world->SetVelocity(*this, v);
}
glm::vec3 NavMeshAgent::desiredVelocity() const { return _world ? _world->DesiredVelocity(*this) : glm::vec3(0.0f); }
glm::vec3 NavMeshAgent::nextPosition() const { return _world ? _world->Position(*this) : transform().position(); }
glm::vec3 NavMeshAgent::steeringTarget() const { return _world ? _world->SteeringTarget(*this) : transform().position(); }

}  // namespace Engine
