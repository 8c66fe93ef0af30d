#pragma once
// Authoring helpers for zone ids: ProgressIds hands out new ids when levels are laid out, and
// ProgressObj carries one on a scene object. Nothing reads either while the game runs.
#include "engine/core/behaviour.h"

namespace PebblewickGames::Game::Core {

class ProgressIds {
public:
    int GetNewId() { return ++_id; }

private:
    int _id = 0;
};

class ProgressObj : public Engine::Behaviour {
public:
    int ProgressId = -1;
    void Fields(Engine::FieldVisitor& v) override;
};

}  // namespace PebblewickGames::Game::Core
