/*
 * Runs a lending cycle through the states Charged, Equipped and Charging. Start either resumes a
 * saved loan or shows the offer; after that LateUpdate advances the clock of the current state and
 * calls the method that moves to the next one. Those methods switch the model and the offer, and
 * the start and end of a loan also update the saved record and raise EquipItemEvent. SetStatusUIs
 * draws whatever state results.
 */
#include "game/core/zones/equip_item_zone.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/method_visitor.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/services/remote_config.h"
#include "game/core/services/remote_keys.h"
#include "game/core/zones/zone_activator.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace PebblewickGames::Game::Core {

void EquipItemZone::Awake() {
    if (_isRemoteConfigEnabled) {
        _activeTime = RemoteConfig::RemoteConfigGetFloat(RemoteKeys::EquipItemActiveTime, _remoteName, _activeTime);
        _rechargeTime =
            RemoteConfig::RemoteConfigGetFloat(RemoteKeys::EquipItemRechargeTime, _remoteName, _rechargeTime);
    }
}

void EquipItemZone::Start() {
    _level = Engine::FindObjectOfType<LevelManager>();
    ProgressManager* progress = ProgressManager::InstanceIfExists();
    const EquippedItemData* saved = progress ? &progress->GetEquipData() : nullptr;
    // The progress data holds one loan record, so the name must match before this zone takes it as
    // its own. A loan saved with 25 of 60 seconds left resumes with those numbers.
    if (saved && saved->EquipZoneName && *saved->EquipZoneName == _equipZoneName) {
        ActivateEquipItem(saved->EquipTimeRemaining, saved->TotalEquipTime);
    } else {
        _status = EquipItemZoneStatus::Charged;
        SetOfferShown(true);
    }
    SetStatusUIs();
}

// The activator and the container change together, so the item cannot be taken while its offer is
// hidden.
void EquipItemZone::SetOfferShown(bool shown) {
    if (ZoneActivatorFilled* activator = _activateZone.Get()) activator->CanBeActivated = shown;
    if (_rewardedContainer) _rewardedContainer->gameObject().SetActive(shown);
}

// The times and the status are set before the record is written and the event is raised, so a
// listener that reads the zone already sees the loan.
void EquipItemZone::ActivateEquipItem(float remainingTime, float totalTime) {
    _equipRemainingTime = remainingTime;
    _equipTotalTime = totalTime;
    _status = EquipItemZoneStatus::Equipped;
    if (_itemModel) _itemModel->gameObject().SetActive(false);
    SetOfferShown(false);
    if (ProgressManager* progress = ProgressManager::InstanceIfExists())
        progress->SetEquippedItem(_equipZoneName, _equipType, _equipRemainingTime, _equipTotalTime);
    Utils::EventManager::TriggerEvent(EquipItemEvent{true, this});
}

// The charge clock restarts from zero, so a full recharge follows each loan. Only the container is
// hidden here, as the activator was switched off when the loan began.
void EquipItemZone::DeActivateEquipItem() {
    _equipRemainingTime = 0;
    _equipTotalTime = 0;
    _chargeTime = 0;
    _status = EquipItemZoneStatus::Charging;
    if (_itemModel) _itemModel->gameObject().SetActive(true);
    if (_rewardedContainer) _rewardedContainer->gameObject().SetActive(false);
    if (ProgressManager* progress = ProgressManager::InstanceIfExists()) {
        // An empty record: nothing is lent.
        progress->GetEquipData() = EquippedItemData{};
        // The record was overwritten in place through a reference, so it is saved explicitly.
        progress->SavePlayerData();
    }
    Utils::EventManager::TriggerEvent(EquipItemEvent{false, this});
}

void EquipItemZone::OnEquipItemCharged() {
    _status = EquipItemZoneStatus::Charged;
    SetOfferShown(true);
}

void EquipItemZone::LateUpdate() {
    // Both the loan and the recharge stand still while the level is not active.
    if (!_level || !_level->IsLevelActive()) return;
    const float dt = Engine::Time::deltaTime();
    if (_status == EquipItemZoneStatus::Charging) {
        // Capped at the recharge time: 119.99 plus 0.02 gives 120, which ends the charge. A
        // recharge time of 0 ends it on the first active frame.
        _chargeTime = std::min(_chargeTime + dt, _rechargeTime);
        if (_chargeTime >= _rechargeTime) OnEquipItemCharged();
    } else if (_status == EquipItemZoneStatus::Equipped) {
        _equipRemainingTime = std::max(_equipRemainingTime - dt, 0.0f);
        // The record is refreshed only while time is left. After DeActivateEquipItem has emptied
        // it, another write would bring the finished loan back.
        if (_equipRemainingTime <= 0) DeActivateEquipItem();
        else if (ProgressManager* progress = ProgressManager::InstanceIfExists())
            progress->SetEquippedItem(_equipZoneName, _equipType, _equipRemainingTime, _equipTotalTime);
    }
    // Drawn after any change of state, so the new state shows in the same frame.
    SetStatusUIs();
}

// The fraction fills up while charging and drains while in use: 30 of 120 seconds charged and 15
// of 60 seconds left both show "% 25". A total of zero avoids the division, counting as full when
// charging and as empty when in use.
void EquipItemZone::SetStatusUIs() {
    const char* text = "FREE";
    float fraction = 1;
    if (_status == EquipItemZoneStatus::Charging) {
        text = "CHARGING";
        fraction = _rechargeTime > 0 ? std::clamp(_chargeTime / _rechargeTime, 0.0f, 1.0f) : 1.0f;
    } else if (_status == EquipItemZoneStatus::Equipped) {
        text = "IN USE";
        fraction = _equipTotalTime > 0 ? std::clamp(_equipRemainingTime / _equipTotalTime, 0.0f, 1.0f) : 0.0f;
    }
    if (Engine::Text* status = _statusText.Get()) status->text = text;
    if (Engine::Text* percentage = _percentageText.Get()) {
        // A charged zone has no progress to show, so its percentage is hidden.
        percentage->gameObject().SetActive(_status != EquipItemZoneStatus::Charged);
        percentage->text = "% " + std::to_string(static_cast<int>(std::lround(fraction * 100)));
    }
    if (Engine::Image* image = _percentageImage.Get()) image->SetFillAmount(fraction);
}

// Status and clocks are not listed; a running loan comes back through the progress record in
// Start.
void EquipItemZone::Fields(Engine::FieldVisitor& v) {
    v("_equipZoneName", _equipZoneName);
    v("_remoteName", _remoteName);
    v("_equipType", _equipType);
    v("_activeTime", _activeTime);
    v("_rechargeTime", _rechargeTime);
    v("_activateZone", _activateZone);
    v("_itemModel", _itemModel);
    v("_statusText", _statusText);
    v("_percentageText", _percentageText);
    v("_percentageImage", _percentageImage);
    v("_rewardedContainer", _rewardedContainer);
    v("_isRemoteConfigEnabled", _isRemoteConfigEnabled);
}

void EquipItemZone::Methods(Engine::MethodVisitor& m) {
    m("DeActivateEquipItem", [this] { DeActivateEquipItem(); });
    m("OnEquipItemCharged", [this] { OnEquipItemCharged(); });
}

}  // namespace PebblewickGames::Game::Core
