/*
 * Computes where a camera stands and looks, from optional follow and look-at targets. Each update
 * builds the next pose from the previous one, so damping carries over between frames; the valid
 * flag says whether there is a previous pose to start from. When it's unset, the camera goes
 * straight to its goal. Enabling joins the rig, whose updates drive all this.
 */
#include "engine/camera/virtual_camera.h"

#include <cmath>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_rig.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"

namespace Engine {

namespace {
// Exponential approach that closes 99 % of a gap in `seconds`.
float Approach(float from, float to, float seconds, float dt) {
    if (seconds <= 0 || dt <= 0) return seconds <= 0 ? to : from;
    // With seconds = 1 and dt = 1, exp(-4.605) leaves 0.01 of the gap. Two steps of 0.5 leave 0.1
    // * 0.1, the same, so the frame rate doesn't change how fast a gap closes.
    const float k = 4.6051702f / seconds;  // ln(100)
    return to + (from - to) * std::exp(-k * dt);
}
}  // namespace

void VirtualCamera::SetFollow(Transform* target) {
    _follow = target ? &target->gameObject() : nullptr;
    // A new target would otherwise be approached slowly from the old pose.
    _stateValid = false;
}

void VirtualCamera::SetLookAt(Transform* target) { _lookAt = target ? &target->gameObject() : nullptr; }

bool VirtualCamera::IsLive() const {
    for (CameraBrain* b : CameraRig::Current().brains()) {
        if (b->activeVirtualCamera() == this) return true;
    }
    return false;
}

void VirtualCamera::UpdateState(float dt) {
    Transform& own = transform();
    CameraPose next;
    next.fieldOfView = _fieldOfView;
    if (Transform* target = follow()) {
        const glm::vec3 offset = _offsetInTargetSpace ? target->rotation() * _followOffset : _followOffset;
        const glm::vec3 desired = target->position() + offset;
        if (_stateValid) {
            next.position = {Approach(_state.position.x, desired.x, _damping.x, dt),
                             Approach(_state.position.y, desired.y, _damping.y, dt),
                             Approach(_state.position.z, desired.z, _damping.z, dt)};
        } else {
            next.position = desired;
        }
    } else {
        // Without a target the object's own transform is the source, so moving the object moves
        // the camera.
        next.position = own.position();
    }
    next.rotation = own.rotation();
    if (Transform* target = lookAt()) {
        const glm::vec3 to = target->position() + _lookAtOffset - next.position;
        // Closer than 0.0001 there is no usable direction, and normalize could divide by zero; the
        // own rotation stays.
        if (glm::dot(to, to) > 1e-8f) {
            const glm::quat wanted = LookRotation(glm::normalize(to));
            if (_stateValid && _lookAtDamping > 0 && dt > 0) {
                const float f = 1.0f - std::exp(-4.6051702f / _lookAtDamping * dt);
                next.rotation = glm::slerp(_state.rotation, wanted, f);
            } else {
                next.rotation = wanted;
            }
        }
    }
    _state = next;
    _stateValid = true;
    own.SetPositionAndRotation(_state.position, _state.rotation);
}

void VirtualCamera::Fields(FieldVisitor& v) {
    v("priority", _priority);
    v("follow", _follow);
    v("lookAt", _lookAt);
    v("lookAtOffset", _lookAtOffset);
    v("followOffset", _followOffset);
    v("offsetInTargetSpace", _offsetInTargetSpace);
    v("damping", _damping);
    v("lookAtDamping", _lookAtDamping);
    v("fieldOfView", _fieldOfView);
    v("blendInTime", _blendInTime);
}

void VirtualCamera::OnEnable() {
    // The last pose may be long out of date after a spell disabled.
    _stateValid = false;
    CameraRig::Current().Add(*this);
}

void VirtualCamera::OnDisable() { CameraRig::Current().Remove(*this); }

void RegisterEngineCameraComponents(ComponentRegistry& registry) {
    registry.Add<VirtualCamera>("VirtualCamera");
    registry.Add<CameraBrain>("CameraBrain");
}

}  // namespace Engine
