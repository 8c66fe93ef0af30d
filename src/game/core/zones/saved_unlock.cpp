/*
 * Carries a zone's unlock both ways between the zone and its progress record: Start replays a
 * stored purchase onto the zone, and a later unlock is written back. Both directions pass through
 * the same unlock event, so a flag tells a replay from a new unlock.
 */
#include "game/core/zones/saved_unlock.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/zones/unlocked_zone.h"

namespace PebblewickGames::Game::Core {

void SavedUnlock::Start() {
    if (!_zone) _zone = gameObject().GetComponent<UnlockedZone>();
    if (!_zone) return;
    _listener = _zone->OnUnlockedEvent().AddListener([this] { OnZoneUnlocked(); });
    ProgressManager* progress = ProgressManager::InstanceIfExists();
    if (!progress) return;
    const PlayerBuyable* record = progress->GetBuyable(ProgressId);
    if (!record || !record->IsBought) return;
    // The listener added above hears this unlock too; the flag stops it from writing back the
    // record just read.
    _restoring = true;
    _zone->Unlock(true);
    _restoring = false;
}

void SavedUnlock::OnDestroy() {
    if (_zone && _listener >= 0) _zone->OnUnlockedEvent().RemoveListener(_listener);
}

void SavedUnlock::OnZoneUnlocked() {
    ProgressManager* progress = ProgressManager::InstanceIfExists();
    if (_restoring || !progress) return;
    const PlayerBuyable* record = progress->GetBuyable(ProgressId);
    // An amount already paid is carried over; without a record it starts at 0.
    progress->SetBuyable(ProgressId, true, true, record ? record->PayedAmount : 0);
}

void SavedUnlock::Fields(Engine::FieldVisitor& v) {
    v("ProgressId", ProgressId);
    v("_zone", _zone);
}

}  // namespace PebblewickGames::Game::Core
