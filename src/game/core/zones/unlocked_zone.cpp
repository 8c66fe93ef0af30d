/*
 * Switches a zone between locked and unlocked, and runs the activation that a player standing
 * still in it sets off. Entering remembers the player, staying starts or cancels the ring through
 * Activate, and a full ring ends in OnActivated; leaving cancels the ring and ends the activation.
 * Work-area triggers take a separate path and are handed to the character that caused them.
 */
#include "game/core/zones/unlocked_zone.h"

#include "engine/anim/animator.h"
#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas_group.h"
#include "game/core/characters/character.h"
#include "game/core/characters/player.h"
#include "game/core/services/haptic_manager.h"
#include "game/core/ui/action_feedback.h"
#include "game/core/zones/activation_ring.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace PebblewickGames::Game::Core {

// The content is hidden without looking at Unlocked, so it takes a call to Unlock to show it.
void UnlockedZone::Awake() {
    if (_animator) _animator->SetEnabled(false);
    if (_unlockedContainer) _unlockedContainer->gameObject().SetActive(false);
}

void UnlockedZone::Unlock(bool instant) {
    Unlocked = true;
    // Listeners run with Unlocked already true but the content still hidden; the global event and
    // the derived hook come after the content is shown.
    _onUnlocked.Invoke();
    if (_unlockedContainer) _unlockedContainer->gameObject().SetActive(true);
    if (!instant && _animator) {
        // A second animated unlock within 2 seconds drops the pending switch-off of the first,
        // which would otherwise cut the new animation short.
        CancelInvoke("DisableAnimator");
        _animator->SetEnabled(true);
        _animator->SetTrigger("Activated");
        Invoke("DisableAnimator", 2);
    }
    Utils::EventManager::TriggerEvent(UnlockedZoneEvent{this});
    OnUnlocked();
}

void UnlockedZone::Lock() {
    Unlocked = false;
    _onLocked.Invoke();
    if (_unlockedContainer) _unlockedContainer->gameObject().SetActive(false);
    OnLocked();
}

void UnlockedZone::DisableAnimator() {
    if (_animator) _animator->SetEnabled(false);
}

void UnlockedZone::OnUnlockableZoneEntered(Engine::Collider& collider) {
    if (Character* c = Character::GetFromCollider(collider)) c->OnUnlockableZoneEntered(*this);
}

void UnlockedZone::OnUnlockableZoneStayed(Engine::Collider& collider) {
    if (Character* c = Character::GetFromCollider(collider)) c->OnUnlockableZoneStayed(*this);
}

void UnlockedZone::OnUnlockableZoneExited(Engine::Collider& collider) {
    if (Character* c = Character::GetFromCollider(collider)) c->OnUnlockableZoneExited(*this);
}

bool UnlockedZone::CanBeTargeted(CharacterType) const { return false; }

void UnlockedZone::OnPlayerTriggerEnter(Engine::Collider& collider) {
    Player* player = Player::GetFromCollider(collider);
    if (!player) return;
    _player = player;
    _isPlayerIn = true;
}

void UnlockedZone::OnPlayerTriggerStayed(Engine::Collider& collider) {
    Player* player = Player::GetFromCollider(collider);
    // While IsActivated holds, staying does nothing, so a finished activation does not start over
    // until the exit below clears the flag.
    if (!player || IsActivated) return;
    const TouchStatus touch = player->CurrentTouchStatus();
    // The timer flag makes this act on changes only: the first stay without a touch starts the
    // fill, further ones leave it running, and the first stay with a touch cancels it.
    if (!_isActivateTimerStarted && touch == TouchStatus::NotTouching) Activate(true);
    else if (_isActivateTimerStarted && touch == TouchStatus::Touching) Activate(false);
}

void UnlockedZone::OnPlayerTriggerExit(Engine::Collider& collider) {
    if (!Player::GetFromCollider(collider)) return;
    _isPlayerIn = false;
    Activate(false);
    // The stop hook runs only after a completed activation; leaving during the fill just fades the
    // ring. The flag is cleared first, so the hook sees the zone as no longer activated.
    if (IsActivated) {
        IsActivated = false;
        OnActivateStopped();
    }
}

void UnlockedZone::Activate(bool status) {
    if (_fadeTweener.IsActive()) _fadeTweener.Kill();
    _fadeTweener = Engine::Sequence();
    // The player who entered is still remembered after leaving, so the fade-out on exit finds the
    // ring that was filling. The global instance serves when nobody is remembered.
    Player* player = _player ? _player.Get() : Player::Instance();
    Engine::CanvasGroup* container = player ? player->TimeCircleContainer() : nullptr;
    if (status) {
        _isActivateTimerStarted = true;
        if (HapticManager* h = Haptics()) h->HapticOnActivateZoneStarted();
        _fadeTweener = StartRingFill(
            container, player ? player->TimeCircle() : nullptr, _activateDelay, _activateTimer,
            [] {
                if (HapticManager* h = Haptics()) h->HapticOnActivateZoneCounting();
            },
            [this] {
                _fadeTweener = Engine::Sequence();  // it ends here; forget it before acting
                OnActivated();
            });
        _fadeTweener.SetTarget(this);
    } else {
        _isActivateTimerStarted = false;
        _fadeTweener = StartRingFadeOut(container);
        _fadeTweener.SetTarget(this);
    }
}

void UnlockedZone::OnActivated() {
    IsActivated = true;
    // Stops the timer and fades the ring before listeners and the derived hook run. IsActivated is
    // already set by then, so a stay call cannot begin another fill.
    Activate(false);
    Engine::Log::Info("Zone Activated!");
    if (HapticManager* h = Haptics()) h->HapticOnActivateZoneEnded();
    ActionFeedback::Instance()->ZoneActivated(nullptr);  // the sound; the zone itself holds its triggers still
    _onActivated.Invoke();
    OnActivateStarted();
}

void UnlockedZone::Fields(Engine::FieldVisitor& v) {
    v("_stationType", _stationType);
    v("_activateDelay", _activateDelay);
    v("_activateTimer", _activateTimer);
    v("_animator", _animator);
    v("_unlockedContainer", _unlockedContainer);
    v("_onUnlocked", _onUnlocked);
    v("_onLocked", _onLocked);
    v("_onActivated", _onActivated);
}

void UnlockedZone::Methods(Engine::MethodVisitor& m) {
    // Unlock passes this same string to Invoke and CancelInvoke, so a rename has to change all of
    // them together.
    m("DisableAnimator", [this] { DisableAnimator(); });
    m("Unlock", [this](bool instant) { Unlock(instant); });
    m("Lock", [this] { Lock(); });
    m("OnPlayerTriggerEnter", [this](Engine::Collider& c) { OnPlayerTriggerEnter(c); });
    m("OnPlayerTriggerStayed", [this](Engine::Collider& c) { OnPlayerTriggerStayed(c); });
    m("OnPlayerTriggerExit", [this](Engine::Collider& c) { OnPlayerTriggerExit(c); });
    m("OnUnlockableZoneEntered", [this](Engine::Collider& c) { OnUnlockableZoneEntered(c); });
    m("OnUnlockableZoneStayed", [this](Engine::Collider& c) { OnUnlockableZoneStayed(c); });
    m("OnUnlockableZoneExited", [this](Engine::Collider& c) { OnUnlockableZoneExited(c); });
}

}  // namespace PebblewickGames::Game::Core
