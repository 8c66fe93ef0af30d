/*
 * Keeps the pause reasons as bits in one mask; only its change between zero and non-zero touches
 * the time scale and raises SdkPauseEvent.
 */
#include "game/core/services/game_pause.h"

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace PebblewickGames::Game::Core {

namespace Utils = ::PebblewickGames::Library::Utils;

GamePause& GamePause::Current() { return Engine::Runtime::Current().GetOrAddSystem<GamePause>(); }

void GamePause::Pause(PauseReason reason) {
    // Read before the bit is set: adding Menu (4) to Ad (1) gives 5 and raises no second event.
    const bool wasPaused = IsPaused();
    _reasons |= static_cast<unsigned>(reason);
    if (wasPaused) return;
    Utils::EventManager::TriggerEvent(SdkPauseEvent{true});
    Engine::Time::SetTimeScale(0);
}

void GamePause::UnPause(PauseReason reason) {
    // Letting go of a reason that is not held must not reset the time scale.
    if (!IsPausedFor(reason)) return;
    _reasons &= ~static_cast<unsigned>(reason);
    if (IsPaused()) return;
    Engine::Time::SetTimeScale(1);
    Utils::EventManager::TriggerEvent(SdkPauseEvent{false});
}

}  // namespace PebblewickGames::Game::Core
