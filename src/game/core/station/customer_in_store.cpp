#include "game/core/station/customer_in_store.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "library/utils/derived_poolables.h"

namespace PebblewickGames::Game::Core {

void CustomerInStore::Initialize(Engine::Transform& spawnPoint, bool spawnedInStore) {
    if (_agent) _agent->SetEnabled(true);
    Engine::Transform* body = Body();
    body->SetPosition(spawnPoint.position());
    if (_agent) _agent->Warp(spawnPoint.position());
    body->SetRotation(spawnPoint.rotation());
    const int bag = spawnedInStore && !_storeBags.empty()
                        ? Engine::Random::Range(0, static_cast<int>(_storeBags.size()))
                        : -1;
    for (size_t i = 0; i < _storeBags.size(); ++i)
        if (_storeBags[i]) _storeBags[i]->gameObject().SetActive(static_cast<int>(i) == bag);
    ChangeStatus(Status().CurrentState(), true);
}

void CustomerInStore::GoOut(const glm::vec3& destination) {
    CurrentAction = 1;
    _goal = destination;
    AimAtWalkwayEnd();
}

namespace {
// Where the walkway from `from` towards `goal` ends: the goal itself, or as near it as the walkable
// ground goes; the goal when there is no mesh to ask.
glm::vec3 WalkwayEnd(const glm::vec3& from, const glm::vec3& goal) {
    Engine::NavMeshPath path;
    if (Engine::NavMesh::IsBuilt() && Engine::NavMesh::CalculatePath(from, goal, Engine::NavMesh::AllAreas, path) &&
        !path.corners.empty())
        return path.corners.back();
    return goal;
}
}  // namespace

void CustomerInStore::AimAtWalkwayEnd() {
    // Aimed at the goal itself, a walker whose goal lies off the walkway (a bought building may stand
    // in the way) would stop short at the end of its path, too far to count as arrived, for good.
    _lastReaim = Engine::Time::time();
    SetDestination(WalkwayEnd(Body()->position(), _goal));
}

void CustomerInStore::ReaimIfWalkwayMoved() {
    _lastReaim = Engine::Time::time();
    if (glm::distance(WalkwayEnd(Body()->position(), _goal), Destination()) < ArrivalDistance) return;
    AimAtWalkwayEnd();
}

void CustomerInStore::CharacterLateUpdate() {
    CharacterAI::CharacterLateUpdate();
    // Still walking, yet its agent has lost the path (the ground under its goal was cut away).
    if (CurrentAction == 1 && IsListeningDestinationReached() && _agent && _agent->isOnNavMesh() &&
        !_agent->pathPending() && !_agent->hasPath() && Engine::Time::time() - _lastReaim >= ReaimInterval)
        ReaimIfWalkwayMoved();
}

void CustomerInStore::OnDestinationReached() {
    CharacterAI::OnDestinationReached();
    if (CurrentAction != 1) return;
    if (glm::distance(Body()->position(), Destination()) >= ArrivalDistance) {
        ReaimIfWalkwayMoved();
        return;
    }
    if (_agent) _agent->SetEnabled(false);
    CurrentAction = 0;
    if (auto* poolable = GetComponent<Library::Utils::CharacterPoolable>()) poolable->Destroy();
    else gameObject().SetActive(false);
}

void CustomerInStore::ResetPoolable() {
    CharacterAI::ResetPoolable();
    CurrentAction = 0;
}

void CustomerInStore::Fields(Engine::FieldVisitor& v) {
    CharacterAI::Fields(v);
    v("_storeBags", _storeBags);
}

}  // namespace PebblewickGames::Game::Core
