/*
 * Overwrites all five fields of the shared swipe record before handing it to EventManager, so
 * nothing of an earlier swipe remains in what is sent.
 */
#include "library/utils/control_events.h"

#include "library/utils/event_manager.h"

namespace PebblewickGames::Library::Control {

PWSwipeEvent PWSwipeEvent::e;

void PWSwipeEvent::Trigger(PWPossibleSwipeDirections direction, float angle, float length, glm::vec2 origin,
                           glm::vec2 destination) {
    e.SwipeDirection = direction;
    e.SwipeAngle = angle;
    e.SwipeLength = length;
    e.SwipeOrigin = origin;
    e.SwipeDestination = destination;
    Utils::EventManager::TriggerEvent(e);
}

}  // namespace PebblewickGames::Library::Control
