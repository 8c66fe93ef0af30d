#pragma once
// Applies the global settings at start: the target frame rate and the tween capacity.
#include "game/core/flow/game_settings.h"
#include "library/utils/singleton.h"

namespace PebblewickGames::Game::Core {

class GameManager : public Library::Utils::PersistentSingleton<GameManager> {
public:
    GameSettings Settings;
    static constexpr int kTweenCapacity = 1250;
    static constexpr int kSequenceCapacity = 50;

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
};

}  // namespace PebblewickGames::Game::Core
