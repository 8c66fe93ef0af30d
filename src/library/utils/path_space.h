#pragma once
// Transform operations done as if the transform were flattened to a plane: the transform is locked to
// the space for the call and restored afterwards (so nothing else may use it meanwhile).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}

namespace PebblewickGames::Library::Utils {

enum class PathSpace : int { xyz = 0, xy = 1, xz = 2 };

// World position and rotation, local scale.
struct PosRotScale {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};

    PosRotScale() = default;
    explicit PosRotScale(const Engine::Transform& t);
    void SetTransform(Engine::Transform& t) const;
};

class PathTransforms {
public:
    // Snapshot, then flatten to the space, with a uniform local scale of the largest world-scale axis.
    static PosRotScale LockTransformToSpace(Engine::Transform& t, PathSpace space);

    static glm::vec3 TransformPoint(glm::vec3 p, Engine::Transform& t, PathSpace space);
    static glm::vec3 InverseTransformPoint(glm::vec3 p, Engine::Transform& t, PathSpace space);
    static glm::vec3 TransformVector(glm::vec3 p, Engine::Transform& t, PathSpace space);
    static glm::vec3 InverseTransformVector(glm::vec3 p, Engine::Transform& t, PathSpace space);
    static glm::vec3 TransformDirection(glm::vec3 p, Engine::Transform& t, PathSpace space);
    static glm::vec3 InverseTransformDirection(glm::vec3 p, Engine::Transform& t, PathSpace space);
};

}  // namespace PebblewickGames::Library::Utils
