/*
 * Moves cameras after a target in LateUpdate, in two independent ways. CameraFollow feeds its
 * position through SmoothDamp and keeps the velocity between frames. CameraSmoothFollow eases only
 * the yaw, then rebuilds its position from the target each frame. Both take their starting
 * geometry in Start, so the placement in the scene sets the offset or automatic distance.
 */
#include "game/core/ui/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace PebblewickGames::Game::Core {

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime) {
    // Written as a negation so that NaN is caught too; a zero step would divide by zero below.
    if (!(deltaTime > 0)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    glm::vec3 output = target + (change + temp) * e;
    // No overshoot: once past the target, stop on it.
    if (glm::dot(target - current, output - target) > 0) {
        output = target;
        // The output is the target by now, so this leaves the velocity at zero.
        velocity = (output - target) / deltaTime;
    }
    return output;
}

// ---- CameraFollow ----

void CameraFollow::Start() {
    _startPosition = transform().position();
    _startOffset = Target ? _startPosition - Target->position() : glm::vec3(0.0f);
    _currentOffset = _startOffset;
}

void CameraFollow::LateUpdate() {
    if (!_followTarget || !Target) return;
    const glm::vec3 own = transform().position();
    const glm::vec3 t = Target->position();
    // The camera's own height is the goal, so the smoothing has no height difference to close.
    const glm::vec3 desired(t.x + _currentOffset.x, own.y, t.z + _currentOffset.z);
    transform().SetPosition(SmoothDamp(own, desired, _currentVelocity, SmoothTime, Engine::Time::deltaTime()));
}

void CameraFollow::SetPosition(const glm::vec3& newPosition) {
    transform().SetPosition(newPosition);
    // The offset is taken anew, or the next LateUpdate would glide the camera back to its old
    // place.
    if (Target) _currentOffset = newPosition - Target->position();
}

void CameraFollow::Fields(Engine::FieldVisitor& v) {
    v("Target", Target);
    v("SmoothTime", SmoothTime);
    v("FollowTarget", _followTarget);
}

// ---- CameraSmoothFollow ----

namespace {
float Yaw(const glm::quat& q) { return Engine::QuaternionToEuler(q).y; }
}  // namespace

void CameraSmoothFollow::Start() {
    _startRotation = transform().rotation();
    if (!Target) return;
    _targetStartRotation = Target->rotation();
    _offset = Target->position() - transform().position();
    _autoDistance = glm::length(_offset);
}

void CameraSmoothFollow::LateUpdate() { Follow(Engine::Time::deltaTime()); }

void CameraSmoothFollow::Follow(float deltaTime) {
    if (!Target) return;
    _distance = AutoDistance ? _autoDistance : ManualDistance;
    const glm::vec3 own = Engine::QuaternionToEuler(transform().rotation());
    // The camera's yaw at Start stays as a constant angle added to the target's yaw.
    _wantedRotationAngle = std::fmod(Yaw(Target->rotation()) + Yaw(_startRotation), 360.0f);
    float d = _wantedRotationAngle - own.y;
    // Wraps the difference so the turn takes the short way: from 350 to 10, d is -340, becomes 20
    // and stays; from 10 to 350 it is 340, then -20.
    d = std::clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
    if (d > 180) d -= 360;
    // Capped at 1, so a long frame lands on the wanted yaw and not past it.
    const float t = std::clamp(RotationDamping * deltaTime, 0.0f, 1.0f);
    _currentRotationAngle = own.y + d * t;
    _currentRotation = Engine::QuaternionEuler({own.x, _currentRotationAngle, own.z});

    const glm::vec3 target = Target->position();
    transform().SetPosition(target - _currentRotation * glm::vec3(0, 0, 1) * _distance);
    transform().LookAt(target);
    const float newYaw = Yaw(transform().rotation());
    const glm::quat yawOnly = Engine::QuaternionEuler({0, newYaw, 0});
    // Backs off level with the ground after LookAt, so the extra distance changes neither the
    // pitch nor the yaw.
    transform().SetPosition(transform().position() - yawOnly * glm::vec3(0, 0, 1) * OffsetFromMiddle);
}

void CameraSmoothFollow::StopDamping() {
    if (!Target) return;
    const glm::vec3 own = Engine::QuaternionToEuler(transform().rotation());
    transform().SetRotation(Engine::QuaternionEuler({own.x, Yaw(Target->rotation()) + Yaw(_startRotation), own.z}));
    // A zero step gives t = 0: the yaw just set is kept and only the position is rebuilt.
    Follow(0);
}

void CameraSmoothFollow::Fields(Engine::FieldVisitor& v) {
    v("Target", Target);
    v("OffsetFromMiddle", OffsetFromMiddle);
    v("RotationDamping", RotationDamping);
    v("AutoDistance", AutoDistance);
    v("ManualDistance", ManualDistance);
}

}  // namespace PebblewickGames::Game::Core
