#pragma once
// The level's bounds and finish volumes: their contact notifiers are bound to these in the scene,
// and they hand the other collider to the gameplay controller.
#include "engine/core/behaviour.h"

namespace Engine {
class Collider;
struct Collision;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class LevelBound : public Engine::Behaviour {
public:
    void OnCollided(const Engine::Collision& collision);
    void OnTriggered(Engine::Collider& collider);
    // A trigger notifier's list binds to "OnTriggered" (it passes the other collider).
    void Methods(Engine::MethodVisitor& m) override;
};

}  // namespace PebblewickGames::Game::Core
