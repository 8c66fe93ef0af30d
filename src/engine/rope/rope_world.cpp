/*
 * Keeps plain pointers to the registered ropes and colliders and runs the ropes against one
 * snapshot of collider boxes. OnFixedStep takes the snapshot and then simulates the ropes in the
 * order they were added; CollidersNear filters it for a given box. The lists own nothing, so an
 * object must be removed before it is destroyed.
 */
#include "engine/rope/rope_world.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/rope/rope.h"

namespace Engine {

RopeWorld& RopeWorld::Current() { return Runtime::Current().GetOrAddSystem<RopeWorld>(); }

void RopeWorld::Add(Rope& rope) {
    // A second Add of the same rope changes nothing, so it is never simulated twice in one step.
    if (std::find(_ropes.begin(), _ropes.end(), &rope) == _ropes.end()) _ropes.push_back(&rope);
}
void RopeWorld::Remove(Rope& rope) { std::erase(_ropes, &rope); }
void RopeWorld::Add(RopeCollider& c) {
    if (std::find(_colliders.begin(), _colliders.end(), &c) == _colliders.end()) _colliders.push_back(&c);
}
void RopeWorld::Remove(RopeCollider& c) { std::erase(_colliders, &c); }

void RopeWorld::RefreshBounds() {
    _bounds.clear();
    _bounds.reserve(_colliders.size());
    for (const RopeCollider* c : _colliders) {
        ColliderBounds b{c, {}, {}, 1.0f};
        b.marginScale = c->WorldBounds(b.min, b.max);
        _bounds.push_back(b);
    }
}

void RopeWorld::CollidersNear(const glm::vec3& min, const glm::vec3& max, float margin,
                              std::vector<ColliderBounds>& out) {
    out.clear();
    if (!_boundsFresh) RefreshBounds();  // a rope stepped by hand, outside the world's step
    for (const ColliderBounds& b : _bounds) {
        if (b.Meets(min, max, margin)) out.push_back(b);
    }
}

void RopeWorld::OnFixedStep(float dt) {
    RefreshBounds();
    // While this is set, CollidersNear reuses the boxes instead of measuring every collider again
    // for each rope.
    _boundsFresh = true;
    for (Rope* r : _ropes) r->Simulate(dt);
    _boundsFresh = false;
}

void RopeWorld::OnLateUpdate() {
    for (Rope* r : _ropes) r->PinEnds();
}

}  // namespace Engine
