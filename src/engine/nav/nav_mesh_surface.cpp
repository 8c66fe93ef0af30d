/*
 * Tells the NavigationWorld when the walkable ground or its obstacles change. A surface marks the
 * world dirty when it is switched on or off, while an obstacle reports itself, and compares its
 * transform version and carve flag in each LateUpdate.
 */
#include "engine/nav/nav_mesh_surface.h"

#include "engine/core/field_visitor.h"
#include "engine/core/runtime.h"
#include "engine/nav/navigation_world.h"

namespace Engine {

namespace {
// With no current Runtime the change is dropped and NavigationWorld::Get() is not called.
void Changed() {
    if (Runtime::HasCurrent()) NavigationWorld::Get().MarkDirty();
}
}  // namespace

void NavMeshSurface::Fields(FieldVisitor& v) {
    v("center", center);
    v("size", size);
    v("agentRadius", agentRadius);
    v("agentHeight", agentHeight);
    v("agentMaxClimb", agentMaxClimb);
    v("agentMaxSlope", agentMaxSlope);
    v("cellSize", cellSize);
    v("cellHeight", cellHeight);
    v("collectColliders", collectColliders);
    v("colliderLayers", colliderLayers);
}

void NavMeshSurface::OnEnable() { Changed(); }
void NavMeshSurface::OnDisable() { Changed(); }

void NavMeshObstacle::Fields(FieldVisitor& v) {
    v("center", center);
    v("size", size);
    v("carve", carve);
}

// The version and carve are stored before reporting, so the next LateUpdate does not report the
// same state a second time.
void NavMeshObstacle::OnEnable() {
    _seenVersion = transform().version();
    _seenCarve = carve;
    if (Runtime::HasCurrent()) NavigationWorld::Get().ObstacleChanged(*this);
}

void NavMeshObstacle::OnDisable() {
    if (Runtime::HasCurrent()) NavigationWorld::Get().ObstacleRemoved(*this);
}

void NavMeshObstacle::LateUpdate() {
    const unsigned long long v = transform().version();
    if (v == _seenVersion && carve == _seenCarve) return;
    _seenVersion = v;
    _seenCarve = carve;
    NavigationWorld::Get().ObstacleChanged(*this);
}

}  // namespace Engine
