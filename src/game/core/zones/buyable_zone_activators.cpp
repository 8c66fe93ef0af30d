/*
 * Opens buyable zones once a condition holds. One component counts owned items, re-checking on
 * pick-up events; the two timers react to zone notifications and schedule Activate by name through
 * Invoke. Every path ends in OpenZone, which tests the zone's state again. Zones may finish
 * initializing in either order, because each initialized notification re-checks all the zones
 * involved and goes on only when the last one is ready. The timers keep their listener ids in a
 * list that Unsubscribe empties on destroy, while the item counter holds one id and one event
 * subscription.
 */
#include "game/core/zones/buyable_zone_activators.h"

#include <algorithm>
#include <string>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/services/remote_config.h"
#include "game/core/services/remote_keys.h"
#include "game/core/station/area.h"
#include "game/core/zones/buyable_zone.h"

namespace PebblewickGames::Game::Core {

namespace {
// A timer's remote settings, read from the zone it opens: its area's delay and switches, then the
// zone's own switch.
void ApplyTimerRemoteSettings(const BuyableZone* target, float& activateTimer, bool& canBeActivated) {
    // With no target the scene's own delay and switch stay as they are.
    if (!target) return;
    const std::string area = target->CurrentArea() ? target->CurrentArea()->AreaRemoteName() : std::string();
    activateTimer = RemoteConfig::RemoteConfigGetFloat(RemoteKeys::AreaActivateTimer, area, activateTimer);
    canBeActivated =
        RemoteConfig::RemoteConfigGetBool(RemoteConfig::FormatKey(RemoteKeys::AreaCanBeActivated, area), canBeActivated);
    // This lookup comes last and receives the area's result, so its answer is the one that stays.
    canBeActivated = RemoteConfig::RemoteConfigGetBool(
        RemoteConfig::FormatKey(RemoteKeys::BuyableCanBeActivated, std::to_string(target->ProgressId)), canBeActivated);
}

// Opens a zone that is neither open nor bought yet; anything else is left alone.
void OpenZone(BuyableZone* zone) {
    // Timers arrive here after their delay, and the zone may have been opened or bought meanwhile,
    // so its state is tested now and not only when the timer was started.
    if (zone && !zone->IsActivated() && !zone->IsBuyed()) zone->ActivateBuyableZone(true, true);
}
}  // namespace

// Clearing the list at the end makes a second call harmless.
void Unsubscribe(std::vector<BuyableZoneSubscription>& subscriptions) {
    for (BuyableZoneSubscription& s : subscriptions) {
        // A zone that no longer resolves has nothing left to detach from.
        BuyableZone* zone = s.zone.Get();
        if (!zone) continue;
        // An id still at -1 was never handed out: the zone a timer opens, for example, gets an
        // initialized listener but no unlocked one.
        if (s.initialized >= 0) zone->OnInitialized().RemoveListener(s.initialized);
        if (s.unlocked >= 0) zone->OnUnlocked().RemoveListener(s.unlocked);
    }
    subscriptions.clear();
}

// ---- BuyableZoneActivator ----

void BuyableZoneActivator::Awake() {
    // A zone set in the scene wins; the one on this object is only the default.
    if (!_buyableZone) _buyableZone = gameObject().GetComponent<BuyableZone>();
    if (BuyableZone* zone = _buyableZone.Get())
        _initializedListener = zone->OnInitialized().AddListener([this] { OnZoneInitialized(); });
}

// The listener's lambda captures this, so it has to be removed before the component goes.
void BuyableZoneActivator::OnDestroy() {
    if (BuyableZone* zone = _buyableZone.Get(); zone && _initializedListener >= 0)
        zone->OnInitialized().RemoveListener(_initializedListener);
    StopListening();
}

// Waits for the zone to be initialized before asking whether it is for sale or bought. Check runs
// before subscribing because the player may already own enough; it then clears _isListening and no
// event subscription is made. _isSubscribed keeps a repeated notification from subscribing twice.
void BuyableZoneActivator::OnZoneInitialized() {
    const BuyableZone* zone = _buyableZone.Get();
    if (!zone || zone->CanBeBought() || zone->IsBuyed()) return;
    Check();
    if (_isListening && !_isSubscribed) {
        Utils::EventManager::AddListener<PickableItemEvent>(this);
        _isSubscribed = true;
    }
}

// Pick-ups of other item types cannot change the count that matters, so they are dropped first.
// Once Check has opened the zone, later pick-ups are of no interest and the subscription ends.
void BuyableZoneActivator::OnPWEvent(PickableItemEvent e) {
    if (e.PickedItem.Type != _itemType) return;
    Check();
    if (!_isListening) StopListening();
}

// Compares the owned quantity with the threshold, which is inclusive: with the default of 20,
// owning 19 keeps waiting and owning 20 opens the zone. Without a progress manager it also keeps
// waiting.
void BuyableZoneActivator::Check() {
    BuyableZone* zone = _buyableZone.Get();
    if (!_isListening || !zone || zone->CanBeBought() || zone->IsBuyed()) return;
    const ProgressManager* progress = ProgressManager::InstanceIfExists();
    if (!progress || progress->GetItemQuantity(_itemType) < _itemCount) return;
    // Cleared before opening, so a Check triggered from inside the opening returns at its first
    // test.
    _isListening = false;
    OpenZone(zone);
}

// Does nothing unless subscribed, so both the event handler and OnDestroy may call it.
void BuyableZoneActivator::StopListening() {
    if (!_isSubscribed) return;
    Utils::EventManager::RemoveListener<PickableItemEvent>(this);
    _isSubscribed = false;
}

// _isSubscribed and the listener id are left out, since they describe a live registration and not
// a setting.
void BuyableZoneActivator::Fields(Engine::FieldVisitor& v) {
    v("_itemCount", _itemCount);
    v("_itemType", _itemType);
    v("_buyableZone", _buyableZone);
    v("_isListening", _isListening);
}

// ---- BuyableZoneActivatorTimer ----

void BuyableZoneActivatorTimer::Awake() {
    if (!_buyableZone) _buyableZone = gameObject().GetComponent<BuyableZone>();
    if (BuyableZone* own = _buyableZone.Get()) {
        BuyableZoneSubscription s{own};
        // Both zones' initialized notifications lead to the same handler, which acts only when the
        // two are ready.
        s.initialized = own->OnInitialized().AddListener([this] { OnInitialized(); });
        s.unlocked = own->OnUnlocked().AddListener([this] { OnOwnZoneUnlocked(); });
        _subscriptions.push_back(s);
    }
    if (BuyableZone* target = _listeningBuyable.Get()) {
        BuyableZoneSubscription s{target};
        s.initialized = target->OnInitialized().AddListener([this] { OnInitialized(); });
        _subscriptions.push_back(s);
    }
    if (_isRemoteConfigEnabled) ApplyTimerRemoteSettings(_listeningBuyable.Get(), _activateTimer, _canBeActivated);
    // A negative or broken delay would open the zone at once or never.
    if (!(_activateTimer >= 0)) _activateTimer = 0;
}

void BuyableZoneActivatorTimer::OnDestroy() { Unsubscribe(_subscriptions); }

// Covers the load case. The first zone to initialize returns at the readiness test, and the second
// passes it. An already opened target starts no timer.
void BuyableZoneActivatorTimer::OnInitialized() {
    const BuyableZone* own = _buyableZone.Get();
    const BuyableZone* target = _listeningBuyable.Get();
    if (!own || !target || !own->IsInitialized() || !target->IsInitialized()) return;
    if (_canBeActivated && own->IsUnlocked() && !target->IsActivated()) Invoke("Activate", _activateTimer);
}

// Covers an unlock during play. One announced before the own zone is initialized is left to
// OnInitialized.
void BuyableZoneActivatorTimer::OnOwnZoneUnlocked() {
    const BuyableZone* own = _buyableZone.Get();
    if (own && own->IsInitialized() && _canBeActivated) Invoke("Activate", _activateTimer);
}

void BuyableZoneActivatorTimer::Activate() { OpenZone(_listeningBuyable.Get()); }

void BuyableZoneActivatorTimer::Fields(Engine::FieldVisitor& v) {
    v("_listeningBuyable", _listeningBuyable);
    v("_activateTimer", _activateTimer);
    v("_canBeActivated", _canBeActivated);
    v("_isRemoteConfigEnabled", _isRemoteConfigEnabled);
    v("_buyableZone", _buyableZone);
}

void BuyableZoneActivatorTimer::Methods(Engine::MethodVisitor& m) {
    // This string must stay equal to the name given to Invoke.
    m("Activate", [this] { Activate(); });
}

// ---- BuyableZoneActivatorUnlockTimer ----

void BuyableZoneActivatorUnlockTimer::Awake() {
    for (const Engine::Ref<BuyableZone>& ref : _listeningZones) {
        BuyableZone* zone = ref.Get();
        // Empty slots in the list get no listener, in line with the two checks below that pass
        // over them.
        if (!zone) continue;
        BuyableZoneSubscription s{zone};
        s.initialized = zone->OnInitialized().AddListener([this] { OnInitialized(); });
        s.unlocked = zone->OnUnlocked().AddListener([this] { OnListeningUnlocked(); });
        _subscriptions.push_back(s);
    }
    if (BuyableZone* target = _zoneToActivate.Get()) {
        BuyableZoneSubscription s{target};
        s.initialized = target->OnInitialized().AddListener([this] { OnInitialized(); });
        _subscriptions.push_back(s);
    }
    if (_isRemoteConfigEnabled) ApplyTimerRemoteSettings(_zoneToActivate.Get(), _activateTimer, _canBeActivated);
    // The negated comparison also catches NaN, which fails every comparison: -5 and NaN both
    // become 0, while 30 stays.
    if (!(_activateTimer >= 0)) _activateTimer = 0;
}

void BuyableZoneActivatorUnlockTimer::OnDestroy() { Unsubscribe(_subscriptions); }

// An empty slot counts as initialized; otherwise one unset reference would block the timer for
// good.
bool BuyableZoneActivatorUnlockTimer::AllListeningInitialized() const {
    return std::all_of(_listeningZones.begin(), _listeningZones.end(),
                       [](const Engine::Ref<BuyableZone>& z) { return !z || z->IsInitialized(); });
}

// Empty slots pass here too: with three slots, one of them empty, two unlocked zones are enough.
bool BuyableZoneActivatorUnlockTimer::AllListeningUnlocked() const {
    return std::all_of(_listeningZones.begin(), _listeningZones.end(),
                       [](const Engine::Ref<BuyableZone>& z) { return !z || z->IsUnlocked(); });
}

// Called once for each zone's notification; the calls before the last zone is ready return early.
// The timer then starts only if the listened zones were already unlocked.
void BuyableZoneActivatorUnlockTimer::OnInitialized() {
    const BuyableZone* target = _zoneToActivate.Get();
    if (!target || !target->IsInitialized() || !AllListeningInitialized()) return;
    if (_canBeActivated && AllListeningUnlocked() && !target->IsActivated()) Invoke("Activate", _activateTimer);
}

// Runs on each listened zone's unlock. With three zones, the first two unlocks still find a closed
// one and schedule nothing; the third starts the timer.
void BuyableZoneActivatorUnlockTimer::OnListeningUnlocked() {
    const BuyableZone* target = _zoneToActivate.Get();
    if (!target || !AllListeningInitialized()) return;
    if (_canBeActivated && AllListeningUnlocked() && !target->IsActivated()) Invoke("Activate", _activateTimer);
}

void BuyableZoneActivatorUnlockTimer::Activate() { OpenZone(_zoneToActivate.Get()); }

void BuyableZoneActivatorUnlockTimer::Fields(Engine::FieldVisitor& v) {
    v("_zoneToActivate", _zoneToActivate);
    v("_listeningZones", _listeningZones);
    v("_activateTimer", _activateTimer);
    v("_canBeActivated", _canBeActivated);
    v("_isRemoteConfigEnabled", _isRemoteConfigEnabled);
}

void BuyableZoneActivatorUnlockTimer::Methods(Engine::MethodVisitor& m) {
    m("Activate", [this] { Activate(); });
}

}  // namespace PebblewickGames::Game::Core
