#pragma once
// Moves the player to another site: wired in the scene to the control or trigger that starts it.
// The scene binds _onZoneChangeStarted to the heads-up display's zone-change fade.
#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"

namespace PebblewickGames::Game::Core {

class ChangeZone : public Engine::Behaviour {
public:
    void LoadZone();

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

private:
    int _levelProgressId = 0;  // the LevelId of the target site
    float _delay = 1;          // seconds before the load
    Engine::CallbackList<> _onZoneChangeStarted;
};

}  // namespace PebblewickGames::Game::Core
