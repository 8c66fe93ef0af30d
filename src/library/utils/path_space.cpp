/*
 * Converts points, vectors and directions as if the given transform lay in one plane. The public
 * conversions all go through Locked, which has LockTransformToSpace flatten the live transform and
 * return its old state, runs one operation on it, and writes that state back. The transform is
 * therefore changed for the length of each call, although its old state is set again before the
 * result is returned.
 */
#include "library/utils/path_space.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/transform.h"

namespace PebblewickGames::Library::Utils {

PosRotScale::PosRotScale(const Engine::Transform& t)
    : position(t.position()), rotation(t.rotation()), scale(t.localScale()) {}

void PosRotScale::SetTransform(Engine::Transform& t) const {
    t.SetPosition(position);
    t.SetRotation(rotation);
    t.SetLocalScale(scale);
}

PosRotScale PathTransforms::LockTransformToSpace(Engine::Transform& t, PathSpace space) {
    // Taken before the first setter, since the caller can only restore what this holds.
    PosRotScale original(t);
    if (space == PathSpace::xz) {
        const glm::vec3 e = t.eulerAngles();
        const glm::vec3 p = t.position();
        // Keeps the turn about y only: angles (30, 90, 10) at (4, 5, 6) become (0, 90, 0) at (4,
        // 0, 6).
        t.SetEulerAngles({0, e.y, 0});
        t.SetPosition({p.x, 0, p.z});
    } else if (space == PathSpace::xy) {
        const glm::vec3 e = t.eulerAngles();
        const glm::vec3 p = t.position();
        t.SetEulerAngles({0, 0, e.z});
        t.SetPosition({p.x, p.y, 0});
    }
    const glm::vec3 world = t.lossyScale();
    // Runs for xyz too, which skips both branches above: a world scale of (1, 2, 3) gives 3 on
    // each axis.
    const float m = std::max({world.x, world.y, world.z});
    t.SetLocalScale(glm::vec3(m));
    return original;
}

namespace {
template <class F>
glm::vec3 Locked(Engine::Transform& t, PathSpace space, F&& op) {
    const PosRotScale original = PathTransforms::LockTransformToSpace(t, space);
    const glm::vec3 result = op(t);
    original.SetTransform(t);
    return result;
}

glm::vec3 InverseVector(const Engine::Transform& t, glm::vec3 v) {
    // With w = 0 the matrix's translation drops out, leaving the inverse rotation and scale.
    return glm::vec3(t.worldToLocalMatrix() * glm::vec4(v, 0.0f));
}
}  // namespace

glm::vec3 PathTransforms::TransformPoint(glm::vec3 p, Engine::Transform& t, PathSpace space) {
    return Locked(t, space, [&](Engine::Transform& x) { return x.TransformPoint(p); });
}
glm::vec3 PathTransforms::InverseTransformPoint(glm::vec3 p, Engine::Transform& t, PathSpace space) {
    return Locked(t, space, [&](Engine::Transform& x) { return x.InverseTransformPoint(p); });
}
glm::vec3 PathTransforms::TransformVector(glm::vec3 p, Engine::Transform& t, PathSpace space) {
    return Locked(t, space, [&](Engine::Transform& x) { return x.TransformVector(p); });
}
glm::vec3 PathTransforms::InverseTransformVector(glm::vec3 p, Engine::Transform& t, PathSpace space) {
    return Locked(t, space, [&](Engine::Transform& x) { return InverseVector(x, p); });
}
glm::vec3 PathTransforms::TransformDirection(glm::vec3 p, Engine::Transform& t, PathSpace space) {
    return Locked(t, space, [&](Engine::Transform& x) { return x.TransformDirection(p); });
}
glm::vec3 PathTransforms::InverseTransformDirection(glm::vec3 p, Engine::Transform& t, PathSpace space) {
    return Locked(t, space, [&](Engine::Transform& x) { return x.InverseTransformDirection(p); });
}

}  // namespace PebblewickGames::Library::Utils
