#include "game/core/flow/level_bound.h"

#include "engine/physics/collision.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/flow/level_finish.h"

namespace PebblewickGames::Game::Core {

void LevelBound::OnCollided(const Engine::Collision& collision) {
    if (collision.collider) GameplayController::Instance()->OnLevelBoundsEntered(*collision.collider, this);
}

void LevelBound::OnTriggered(Engine::Collider& collider) {
    GameplayController::Instance()->OnLevelBoundsEntered(collider, this);
}

void LevelFinish::OnLevelFinishEntered(Engine::Collider& collider) {
    GameplayController::Instance()->OnLevelFinishEntered(collider, this);
}

}  // namespace PebblewickGames::Game::Core
