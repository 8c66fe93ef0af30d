#pragma once
// The companions that decide when a buyable zone becomes available for buying: once the player
// owns enough of a currency, a while after another zone was unlocked, or a while after a set of
// zones were all unlocked. What they open is saved by the zone itself (its buyable flag), so an
// opened patch is there again after a restart and a timer whose zone is already open does nothing.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"
#include "library/utils/game_types.h"

namespace PebblewickGames::Game::Core {

class BuyableZone;

// A companion's listeners on one zone's notifications, taken off again when the companion goes.
struct BuyableZoneSubscription {
    Engine::Ref<BuyableZone> zone;
    int initialized = -1;
    int unlocked = -1;
};
void Unsubscribe(std::vector<BuyableZoneSubscription>& subscriptions);

// On the zone's own object: opens it once the player owns `_itemCount` of `_itemType`.
class BuyableZoneActivator : public Engine::Behaviour, public Utils::EventListener<PickableItemEvent> {
public:
    bool IsListening() const { return _isListening; }
    void OnPWEvent(PickableItemEvent e) override;

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnZoneInitialized();
    void Check();
    void StopListening();

    double _itemCount = 20;
    ItemType _itemType = ItemType::Star;
    Engine::Ref<BuyableZone> _buyableZone;
    bool _isListening = true;
    bool _isSubscribed = false;
    int _initializedListener = -1;
};

// On a zone's object: opens `_listeningBuyable` `_activateTimer` seconds after its own zone is
// unlocked (at load too, when its own zone was unlocked before and the other is still closed).
class BuyableZoneActivatorTimer : public Engine::Behaviour {
public:
    float ActivateTimer() const { return _activateTimer; }
    bool CanBeActivated() const { return _canBeActivated; }
    void Activate();

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnInitialized();
    void OnOwnZoneUnlocked();

    Engine::Ref<BuyableZone> _listeningBuyable;
    float _activateTimer = 30;
    bool _canBeActivated = true;
    bool _isRemoteConfigEnabled = true;
    Engine::Ref<BuyableZone> _buyableZone;  // default: the zone on this object
    std::vector<BuyableZoneSubscription> _subscriptions;
};

// Opens `_zoneToActivate` `_activateTimer` seconds after every zone of `_listeningZones` is
// unlocked (an empty list counts as all unlocked).
class BuyableZoneActivatorUnlockTimer : public Engine::Behaviour {
public:
    float ActivateTimer() const { return _activateTimer; }
    void Activate();

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool AllListeningInitialized() const;
    bool AllListeningUnlocked() const;
    void OnInitialized();
    void OnListeningUnlocked();

    Engine::Ref<BuyableZone> _zoneToActivate;
    std::vector<Engine::Ref<BuyableZone>> _listeningZones;
    float _activateTimer = 30;
    bool _canBeActivated = true;
    bool _isRemoteConfigEnabled = true;
    std::vector<BuyableZoneSubscription> _subscriptions;
};

}  // namespace PebblewickGames::Game::Core
