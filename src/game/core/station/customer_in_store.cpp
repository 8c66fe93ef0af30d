#include "game/core/station/customer_in_store.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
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
    // The walk ends where the walkway to the goal ends: a building bought since the site was laid out may
    // stand between the goal and the shop. Aimed at the goal itself, the walker would stop short at the
    // end of its path, too far to count as arrived, and stand there for good.
    glm::vec3 goal = destination;
    Engine::NavMeshPath path;
    if (Engine::NavMesh::IsBuilt() &&
        Engine::NavMesh::CalculatePath(Body()->position(), destination, Engine::NavMesh::AllAreas, path) &&
        !path.corners.empty())
        goal = path.corners.back();
    SetDestination(goal);
}

void CustomerInStore::OnDestinationReached() {
    CharacterAI::OnDestinationReached();
    if (CurrentAction != 1 || glm::distance(Body()->position(), Destination()) >= ArrivalDistance) return;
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
