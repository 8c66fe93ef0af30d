/*
 * Reports a collider that reaches the finish volume to the gameplay controller, through a handler
 * bound by name.
 */
#pragma once
#include "engine/core/behaviour.h"

namespace Engine {
class Collider;
}

namespace PebblewickGames::Game::Core {

class LevelFinish : public Engine::Behaviour {
public:
    void OnLevelFinishEntered(Engine::Collider& collider);
    void Methods(Engine::MethodVisitor& m) override;
};

}  // namespace PebblewickGames::Game::Core
