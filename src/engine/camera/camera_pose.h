#pragma once
// What a camera shows: where it stands, where it looks and how wide.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 40;  // vertical, degrees

    static CameraPose Mix(const CameraPose& a, const CameraPose& b, float t) {
        return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t),
                a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
    }
};

class Transform;

// Puts a camera (or a virtual camera) at a pose, leaving its Transform alone when it stands there
// already: a write counts as a move to all that watch the camera (its screen mapping, the labels
// on world canvases), and a resting rig would write the same pose every frame.
void PlaceCamera(Transform& transform, const glm::vec3& position, const glm::quat& rotation);

}  // namespace Engine
