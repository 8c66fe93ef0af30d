#pragma once
// Cameras that track a target without the rig: CameraFollow keeps its start offset in x and z
// (never the height) with critically damped smoothing; CameraSmoothFollow orbits behind the
// target's yaw at a fixed distance.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace Engine {
class Transform;
}

namespace PebblewickGames::Game::Core {

// Critically damped smoothing towards target, carrying velocity between calls; it never overshoots.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime);

class CameraFollow : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> Target;
    float SmoothTime = 0.3f;

    bool FollowTarget() const { return _followTarget; }
    void SetFollowTarget(bool value) { _followTarget = value; }
    void SetPosition(const glm::vec3& newPosition);
    void AddOffset(const glm::vec3& offset) { _currentOffset += offset; }
    void ResetOffset() { _currentOffset = _startOffset; }
    void SetOffset(const glm::vec3& offset) { _currentOffset = offset; }
    glm::vec3 GetOffset() const { return _currentOffset; }

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool _followTarget = true;
    glm::vec3 _currentVelocity{0.0f};
    glm::vec3 _startOffset{0.0f};
    glm::vec3 _currentOffset{0.0f};
    glm::vec3 _startPosition{0.0f};
};

class CameraSmoothFollow : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> Target;
    float OffsetFromMiddle = 20;
    float RotationDamping = 1;
    bool AutoDistance = true;
    float ManualDistance = 100;

    // The yaw jumps to the wanted value at once.
    void StopDamping();
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void LateUpdate() override;
    void Follow(float deltaTime);

private:
    float _wantedRotationAngle = 0;
    float _currentRotationAngle = 0;
    glm::quat _currentRotation{1, 0, 0, 0};
    glm::quat _targetStartRotation{1, 0, 0, 0};
    glm::quat _startRotation{1, 0, 0, 0};
    float _autoDistance = 0;
    float _distance = 0;
    glm::vec3 _offset{0.0f};
};

}  // namespace PebblewickGames::Game::Core
