#include "engine/rope/rope_world.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/rope/rope.h"

namespace Engine {

RopeWorld& RopeWorld::Current() { return Runtime::Current().GetOrAddSystem<RopeWorld>(); }

void RopeWorld::Add(Rope& rope) {
    if (std::find(_ropes.begin(), _ropes.end(), &rope) == _ropes.end()) _ropes.push_back(&rope);
}
void RopeWorld::Remove(Rope& rope) { std::erase(_ropes, &rope); }
void RopeWorld::Add(RopeCollider& c) {
    if (std::find(_colliders.begin(), _colliders.end(), &c) == _colliders.end()) _colliders.push_back(&c);
}
void RopeWorld::Remove(RopeCollider& c) { std::erase(_colliders, &c); }

void RopeWorld::OnFixedStep(float dt) {
    for (Rope* r : _ropes) r->Simulate(dt);
}

void RopeWorld::OnLateUpdate() {
    for (Rope* r : _ropes) r->PinEnds();
}

}  // namespace Engine
