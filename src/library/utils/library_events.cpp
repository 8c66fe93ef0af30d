/*
 * Stores the name in one static record, then dispatches synchronously; the name remains there
 * afterwards.
 */
#include "library/utils/library_events.h"

#include "library/utils/event_manager.h"

namespace PebblewickGames::Library::Utils {

GameEvent GameEvent::e;

void GameEvent::Trigger(std::string newName) {
    e.EventName = std::move(newName);
    EventManager::TriggerEvent(e);
}

}  // namespace PebblewickGames::Library::Utils
