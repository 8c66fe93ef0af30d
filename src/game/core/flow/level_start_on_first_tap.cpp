/*
 * Turns the first tap into one StartLevel call. _started outlives disabling, so a component
 * enabled again after that tap does not subscribe a second time.
 */
#include "game/core/flow/level_start_on_first_tap.h"

#include "game/core/flow/level_manager.h"

namespace PebblewickGames::Game::Core {

using Library::Utils::EventRegister;

void LevelStartOnFirstTap::OnEnable() {
    if (!_started) EventRegister::EventStartListening<Library::Control::TouchFirstTapEvent>(this);
}

void LevelStartOnFirstTap::OnDisable() {
    EventRegister::EventStopListening<Library::Control::TouchFirstTapEvent>(this);
}

void LevelStartOnFirstTap::OnPWEvent(Library::Control::TouchFirstTapEvent) {
    if (_started) return;
    // Set before StartLevel, so a tap event raised while the level starts cannot start it twice.
    _started = true;
    EventRegister::EventStopListening<Library::Control::TouchFirstTapEvent>(this);
    if (LevelManager* level = LevelManager::Instance()) level->StartLevel();
}

}  // namespace PebblewickGames::Game::Core
