#pragma once
// Starts the level on the player's first tap anywhere on the touch surface, then stops listening.
#include "engine/core/behaviour.h"
#include "library/utils/control_events.h"
#include "library/utils/event_manager.h"

namespace PebblewickGames::Game::Core {

class LevelStartOnFirstTap : public Engine::Behaviour,
                             public Library::Utils::EventListener<Library::Control::TouchFirstTapEvent> {
public:
    void OnPWEvent(Library::Control::TouchFirstTapEvent e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _started = false;
};

}  // namespace PebblewickGames::Game::Core
