/*
 * Supplies a rope's points to the line drawing it inherits; without a rope the list is empty and
 * no tube appears.
 */
#include "engine/graphics/rope_renderer.h"

#include "engine/core/field_visitor.h"
#include "engine/rope/rope.h"

namespace Engine {

Rope* RopeRenderer::rope() const {
    // An assigned rope wins over the one on the same object.
    if (Rope* r = _rope.Get()) return r;
    return GetComponent<Rope>();
}

void RopeRenderer::SetRope(Rope* rope) { _rope = rope; }

std::vector<glm::vec3> RopeRenderer::WorldPositions() const {
    const Rope* r = rope();
    return r ? r->Points() : std::vector<glm::vec3>{};
}

void RopeRenderer::Fields(FieldVisitor& v) {
    LineRenderer::Fields(v);
    v("_rope", _rope);
}

}  // namespace Engine
