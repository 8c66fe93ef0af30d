/*
 * Turns physics contacts with the bounds and finish volumes into calls on the GameplayController,
 * passing the other collider and the volume itself. Methods publishes handlers by name for
 * notifiers to bind. Neither class keeps state, and a GameplayController must exist whenever a
 * contact arrives.
 */
#include "game/core/flow/level_bound.h"

#include "engine/core/method_visitor.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/flow/level_finish.h"

namespace PebblewickGames::Game::Core {

void LevelBound::OnCollided(const Engine::Collision& collision) {
    // A collision without a collider is dropped, since the controller takes a reference.
    if (collision.collider) GameplayController::Instance()->OnLevelBoundsEntered(*collision.collider, this);
}

void LevelBound::OnTriggered(Engine::Collider& collider) {
    GameplayController::Instance()->OnLevelBoundsEntered(collider, this);
}

void LevelBound::Methods(Engine::MethodVisitor& m) {
    m("OnTriggered", [this](Engine::Collider& c) { OnTriggered(c); });
}

void LevelFinish::Methods(Engine::MethodVisitor& m) {
    m("OnLevelFinishEntered", [this](Engine::Collider& c) { OnLevelFinishEntered(c); });
}

void LevelFinish::OnLevelFinishEntered(Engine::Collider& collider) {
    GameplayController::Instance()->OnLevelFinishEntered(collider, this);
}

}  // namespace PebblewickGames::Game::Core
