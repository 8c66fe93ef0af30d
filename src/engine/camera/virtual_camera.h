#pragma once
// A camera placement in the scene: the rig's brain shows the enabled virtual camera with the
// highest priority (ties: the one enabled last) and blends when that changes. With a follow target
// it keeps followOffset from it (damped per axis); with a look-at target it turns towards it.
// Its own transform carries the pose it computes, so the scene and the tuning panel see it.
#include "engine/camera/camera_pose.h"
#include "engine/core/behaviour.h"

namespace Engine {

class ComponentRegistry;
class Transform;

class VirtualCamera : public Behaviour {
public:
    int priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    Transform* follow() const { return _follow ? &_follow->transform() : nullptr; }
    void SetFollow(Transform* target);
    Transform* lookAt() const { return _lookAt ? &_lookAt->transform() : nullptr; }
    void SetLookAt(Transform* target);
    // Aim point relative to the look-at target (look above a character's feet).
    const glm::vec3& lookAtOffset() const { return _lookAtOffset; }
    void SetLookAtOffset(const glm::vec3& offset) { _lookAtOffset = offset; }
    const glm::vec3& followOffset() const { return _followOffset; }
    void SetFollowOffset(const glm::vec3& offset) { _followOffset = offset; }
    // Seconds to close (almost) all of a gap, per axis; 0 follows rigidly.
    const glm::vec3& damping() const { return _damping; }
    void SetDamping(const glm::vec3& seconds) { _damping = seconds; }
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    // Blend time into this camera; < 0: the brain's default.
    float blendInTime() const { return _blendInTime; }
    void SetBlendInTime(float seconds) { _blendInTime = seconds; }

    const CameraPose& state() const { return _state; }
    bool IsLive() const;
    // The next update places the camera without damping (after a teleport of the target).
    void Snap() { _stateValid = false; }

    // The rig calls this once per frame, after everything else moved.
    void UpdateState(float dt);

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int _priority = 10;
    Ref<GameObject> _follow;  // objects: their transforms are followed
    Ref<GameObject> _lookAt;
    glm::vec3 _followOffset{0.0f, 10.0f, -10.0f};
    glm::vec3 _lookAtOffset{0.0f};
    bool _offsetInTargetSpace = false;
    glm::vec3 _damping{1.0f, 1.0f, 1.0f};
    float _lookAtDamping = 0;
    float _fieldOfView = 40;
    float _blendInTime = -1;

    CameraPose _state;
    bool _stateValid = false;
};

void RegisterEngineCameraComponents(ComponentRegistry& registry);

}  // namespace Engine
