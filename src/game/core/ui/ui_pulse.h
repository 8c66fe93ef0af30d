#pragma once
// Makes a UI element breathe: its scale swings to Scale and back for as long as it is shown (a
// "tap to start" prompt, a button that wants pressing).
#include "engine/core/behaviour.h"
#include "engine/tween/tween.h"

namespace PebblewickGames::Game::Core {

class UIPulse : public Engine::Behaviour {
public:
    float Scale = 1.06f;
    float Duration = 0.6f;  // seconds of one swing out

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Tween _pulse;
};

}  // namespace PebblewickGames::Game::Core
