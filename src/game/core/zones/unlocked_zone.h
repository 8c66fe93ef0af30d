#pragma once
// The base of every working zone of the station: bought or not (its built content shows only
// while unlocked), activated by the player standing still in it while the player's ring fills,
// and the door through which characters entering its work area hear of it.
#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "game/core/characters/character_types.h"

namespace Engine {
class Animator;
class Collider;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class Character;
class Player;

class UnlockedZone : public Engine::Behaviour {
public:
    StationType Station() const { return _stationType; }
    bool Unlocked = false;
    bool IsActivated = false;
    bool IsPlayerIn() const { return _isPlayerIn; }
    void SetIsPlayerIn(bool value) { _isPlayerIn = value; }
    bool IsActivateTimerStarted() const { return _isActivateTimerStarted; }
    float ActivateDelay() const { return _activateDelay; }
    float ActivateTimer() const { return _activateTimer; }
    // The zone's built content (shown only while unlocked), or nullptr.
    Engine::Transform* UnlockedContainer() const { return _unlockedContainer.Get(); }
    Engine::CallbackList<>& OnUnlockedEvent() { return _onUnlocked; }
    Engine::CallbackList<>& OnLockedEvent() { return _onLocked; }
    Engine::CallbackList<>& OnActivatedEvent() { return _onActivated; }

    virtual void Unlock(bool instant);
    virtual void Lock();
    virtual void DisableAnimator();

    // Wired to the zone's work-area trigger volume.
    virtual void OnUnlockableZoneEntered(Engine::Collider& collider);
    virtual void OnUnlockableZoneStayed(Engine::Collider& collider);
    virtual void OnUnlockableZoneExited(Engine::Collider& collider);
    // False while locked; work spots answer for unlocked zones once the zone has them.
    virtual bool CanBeTargeted(CharacterType characterType) const;

    // Wired to the zone's player trigger volume.
    virtual void OnPlayerTriggerEnter(Engine::Collider& collider);
    virtual void OnPlayerTriggerStayed(Engine::Collider& collider);
    virtual void OnPlayerTriggerExit(Engine::Collider& collider);
    virtual void Activate(bool status);

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;

    // Hooks of the derived zones.
    virtual void OnUnlocked() {}
    virtual void OnLocked() {}
    virtual void OnActivateStarted() {}
    virtual void OnActivateStopped() {}
    virtual void OnActivated();

    StationType _stationType = StationType::Gas;
    float _activateDelay = 1;
    float _activateTimer = 1;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Transform> _unlockedContainer;
    Engine::CallbackList<> _onUnlocked;
    Engine::CallbackList<> _onLocked;
    Engine::CallbackList<> _onActivated;

private:
    bool _isPlayerIn = false;
    Engine::Ref<Player> _player;  // the one whose ring fills
    bool _isActivateTimerStarted = false;
    Engine::Sequence _fadeTweener;
};

// The zones that expand the station.
class NewZone : public UnlockedZone {};

}  // namespace PebblewickGames::Game::Core
