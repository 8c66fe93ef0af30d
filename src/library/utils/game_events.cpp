/*
 * Sends achievement records to their listeners synchronously: Trigger returns after the last
 * listener has run, and the pointer then stays in the static record.
 */
#include "library/utils/game_events.h"

#include "library/utils/event_manager.h"

namespace PebblewickGames::Game::Core {

// Each fills its shared record and sends a copy, as GameEvent does.
AchievementUnlockedEvent AchievementUnlockedEvent::e;
AchievementRewardClaimedEvent AchievementRewardClaimedEvent::e;
AchievementChangedEvent AchievementChangedEvent::e;

void AchievementUnlockedEvent::Trigger(Core::Achievement* achievement) {
    e.Achievement = achievement;
    Utils::EventManager::TriggerEvent(e);
}

void AchievementRewardClaimedEvent::Trigger(Core::Achievement* achievement) {
    e.Achievement = achievement;
    // A listener may call Trigger again: that overwrites e, while the outer dispatch goes on with
    // its own copy.
    Utils::EventManager::TriggerEvent(e);
}

void AchievementChangedEvent::Trigger(Core::Achievement* achievement) {
    e.Achievement = achievement;
    Utils::EventManager::TriggerEvent(e);
}

}  // namespace PebblewickGames::Game::Core
