#pragma once
// The one way the game is paused: game time stops (time scale 0) and SdkPauseEvent tells the
// listeners, exactly as for a full-screen ad. Several things may hold the game paused at once (an
// ad, the window losing focus, the menu); it runs again when the last of them lets go.
#include "engine/core/system.h"

namespace PebblewickGames::Game::Core {

enum class PauseReason : unsigned { Ad = 1, Focus = 2, Menu = 4 };

class GamePause : public Engine::System {
public:
    static GamePause& Current();  // the current runtime's

    // On the first reason: SdkPauseEvent(true), then time scale 0. On the last one let go: time
    // scale 1, then SdkPauseEvent(false). Repeating a reason changes nothing.
    void Pause(PauseReason reason);
    void UnPause(PauseReason reason);
    bool IsPaused() const { return _reasons != 0; }
    bool IsPausedFor(PauseReason reason) const { return (_reasons & static_cast<unsigned>(reason)) != 0; }

private:
    unsigned _reasons = 0;
};

}  // namespace PebblewickGames::Game::Core
