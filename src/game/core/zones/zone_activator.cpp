/*
 * Lets a character set something off by standing in a trigger. The stay callback starts a ring
 * fill, moving or leaving cancels it, and a full ring goes through OnActivated to the activated
 * callbacks. While one character holds the activator, stay calls from others are turned away; the
 * hold lasts until that character leaves or a completed activation is reset. The filled variant
 * ties availability to a rewarded ad and switches its icons, and the gas tank variant admits just
 * the player, who needs enough money or, on a rewarded pad, an ad that can be shown.
 */
#include "game/core/zones/zone_activator.h"

#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/services/ads_service.h"
#include "game/core/characters/character.h"
#include "game/core/characters/player.h"
#include "game/core/services/haptic_manager.h"
#include "game/core/ui/action_feedback.h"
#include "game/core/zones/activation_ring.h"

namespace PebblewickGames::Game::Core {

namespace {
// How long after OnEnable an entering player still counts as having stood there already: entering
// after 0.3 requires going out first, entering after 0.6 does not.
constexpr float kEnabledUnderPlayerWindow = 0.5f;
}  // namespace

// ---- ZoneActivator ----

void ZoneActivator::Awake() {
    // LateUpdate repaints from these colours, so they have to be taken before its first run.
    if (_fillText) _fillTextStartColor = _fillText->color;
    if (_fillImageBackground) _fillImageBackgroundStartColor = _fillImageBackground->color;
}

void ZoneActivator::OnEnable() { _enabledTime = Engine::Time::time(); }

// Each frame starts again from the stored colour, so the dimming does not build up and vanishes as
// soon as the zone is available. A colour set elsewhere on these two elements is overwritten here.
void ZoneActivator::LateUpdate() {
    const bool available = IsZoneAvailable();
    if (_fillText) {
        _fillText->color = _fillTextStartColor;
        if (!available) _fillText->color.a = 0.5f;
    }
    if (_fillImageBackground) {
        _fillImageBackground->color = _fillImageBackgroundStartColor;
        if (!available) _fillImageBackground->color.a = 0.25f;
    }
}

bool ZoneActivator::IsActivatorPlayer() const {
    return _activatorCharacter && _activatorCharacter->Type() == CharacterType::Player;
}

void ZoneActivator::OnCharacterTriggerEnter(Engine::Collider& collider) {
    Character* character = Character::GetFromCollider(collider);
    if (!character) return;
    // An activator enabled under a standing player waits until the player has left it once.
    if (Player::GetFromCollider(collider) && Engine::Time::time() - _enabledTime < kEnabledUnderPlayerWindow)
        _playerNeedsToGoOutAndIn = true;
}

void ZoneActivator::OnCharacterTriggerExit(Engine::Collider& collider) {
    Character* character = Character::GetFromCollider(collider);
    if (!character) return;
    // Another character walking out leaves the holder's fill or activation alone.
    if (_activatorCharacter.Get() == character) {
        ResetActivated();
        // ResetActivated hands the same character back to Activate, which stores it again, and
        // drops it only after a completed activation. A fill cancelled by leaving needs this line
        // to free the activator for the next character.
        _activatorCharacter.Reset();
    }
    if (Player::GetFromCollider(collider)) _playerNeedsToGoOutAndIn = false;
}

void ZoneActivator::OnCharacterTriggerStayed(Engine::Collider& collider) {
    Character* character = Character::GetFromCollider(collider);
    if (!character) return;
    if (_activatorCharacter && _activatorCharacter.Get() != character) return;  // one at a time
    if (Player* player = Player::GetFromCollider(collider)) {
        if (!CanCharacterActivate(*player) || _playerNeedsToGoOutAndIn) return;
        if (!_isActivated) {
            const bool can = player->CanActivate();
            if (!_isActivateTimerStarted && can) Activate(true, player);
            else if (_isActivateTimerStarted && !can) Activate(false, player);
        } else if (_isContinuous && player->CurrentTouchStatus() == TouchStatus::Touching) {
            // A continuous activator is ready again once the player touches the screen, without
            // leaving the trigger; otherwise it stays activated until the exit or another call to
            // ResetActivated.
            ResetActivated();
        }
        return;
    }
    if (!CanCharacterActivate(*character) || _isActivated) return;
    // Characters other than the player are judged by speed. The flag limits this to changes: the
    // first stay at speed 0 starts the fill, more stays at 0 do nothing, and the first at speed 2
    // cancels it.
    if (!_isActivateTimerStarted && character->CurrentSpeed <= 0) Activate(true, character);
    else if (_isActivateTimerStarted && character->CurrentSpeed > 0) Activate(false, character);
}

void ZoneActivator::StopRing() {
    if (_fadeTweener.IsActive()) _fadeTweener.Kill();
    _fadeTweener = Engine::Sequence();
}

// When the fill completes, OnActivated calls Activate, whose StopRing kills whatever sequence is
// stored. The finished one is therefore replaced first, so it is not killed from inside its own
// callback.
void ZoneActivator::StartFill(Engine::CanvasGroup* container, Engine::Image* fill, bool playerHaptics) {
    _fadeTweener = StartRingFill(
        container, fill, _activateDelay, _activateTimer,
        [playerHaptics] {
            if (!playerHaptics) return;
            if (HapticManager* h = Haptics()) h->HapticOnActivateZoneCounting();
        },
        [this] {
            _fadeTweener = Engine::Sequence();  // it ends here; forget it before acting
            OnActivated();
        });
    _fadeTweener.SetTarget(this);
}

// By default the ring belongs to the character and so goes with whoever stands here. Without a
// character both pointers are null.
ActivatorRing ZoneActivator::RingOf(Character* activatorCharacter) const {
    if (!activatorCharacter) return {};
    return {activatorCharacter->TimeCircleContainer(), activatorCharacter->TimeCircle()};
}

void ZoneActivator::Activate(bool status, Character* activatorCharacter) {
    StopRing();
    // Has to be set before IsActivatorPlayer is asked below, since that reads the stored character
    // to decide on haptics.
    _activatorCharacter = activatorCharacter;
    const ActivatorRing ring = RingOf(activatorCharacter);
    const bool own = DrawsOwnRing();
    // An activator's own ring is cleared and counts as filling at every start, even while the
    // zone refuses; a character's ring is left alone until the zone accepts.
    _isActivateTimerStarted = status && own;
    if (status) {
        if (own) {
            if (ring.container) ring.container->alpha = 0;
            if (ring.fill) ring.fill->SetFillAmount(0);
        }
        // After a refusal a character's ring leaves the timer flag false, so the next stay call
        // tries again. An own ring keeps it true, so the next try comes only after a cancel.
        if (!CanBeActivated) return;
        _isActivateTimerStarted = true;
        const bool player = IsActivatorPlayer();
        if (player)
            if (HapticManager* h = Haptics()) h->HapticOnActivateZoneStarted();
        StartFill(ring.container, ring.fill, player);
    } else if (own || activatorCharacter) {
        // An own ring fades out whoever stopped it; a character's only when there is one.
        _fadeTweener = StartRingFadeOut(ring.container);
        _fadeTweener.SetTarget(this);
    }
}

void ZoneActivator::OnActivated() {
    _isActivated = true;
    if (IsActivatorPlayer())
        if (HapticManager* h = Haptics()) h->HapticOnActivateZoneEnded();
    // Activate overwrites the stored character with its argument. Passing the current one keeps it
    // for the callbacks in OnActivateStarted; null here would lose it.
    Activate(false, _activatorCharacter.Get());
    Engine::Log::Info("Zone Activated!");
    ActionFeedback::Instance()->ZoneActivated(&transform());
    OnActivateStarted();
}

void ZoneActivator::OnActivateStarted() {
    _onActivated.Invoke();
    _onActivatedCharacter.Invoke(_activatorCharacter.Get());
}

// The character is dropped last, because the second callback still reports who held the activator.
void ZoneActivator::OnActivateStopped() {
    _onDeActivated.Invoke();
    _onDeActivatedCharacter.Invoke(_activatorCharacter.Get());
    _activatorCharacter.Reset();
}

// Serves both a running fill and a finished activation: the ring is stopped either way, but the
// stop callbacks fire only after a completed one. The flag is cleared before them, so a callback
// that resets again does not fire them twice.
void ZoneActivator::ResetActivated() {
    Activate(false, _activatorCharacter.Get());
    if (_isActivated) {
        _isActivated = false;
        OnActivateStopped();
    }
}

void ZoneActivator::Fields(Engine::FieldVisitor& v) {
    v("_activateDelay", _activateDelay);
    v("_activateTimer", _activateTimer);
    v("_isContinuous", _isContinuous);
    v("_fillText", _fillText);
    v("_fillImageBackground", _fillImageBackground);
    v("_onActivated", _onActivated);
    v("_onDeActivated", _onDeActivated);
    v("_onActivatedCharacter", _onActivatedCharacter);
    v("_onDeActivatedCharacter", _onDeActivatedCharacter);
    v("CanBeActivated", CanBeActivated);
    v("IsListeningActivate", IsListeningActivate);
}

void ZoneActivator::Methods(Engine::MethodVisitor& m) {
    m("OnCharacterTriggerEnter", [this](Engine::Collider& c) { OnCharacterTriggerEnter(c); });
    m("OnCharacterTriggerStayed", [this](Engine::Collider& c) { OnCharacterTriggerStayed(c); });
    m("OnCharacterTriggerExit", [this](Engine::Collider& c) { OnCharacterTriggerExit(c); });
    m("ResetActivated", [this] { ResetActivated(); });
    m("SetCanBeActivated", [this](bool value) { CanBeActivated = value; });
}

// ---- ZoneActivatorFilled ----

void ZoneActivatorFilled::OnFirstActive() {
    if (_fillContainer) _fillContainer->alpha = 0;
    if (_fillImage) _fillImage->SetFillAmount(0);
}

void ZoneActivatorFilled::OnEnable() {
    ZoneActivator::OnEnable();
    Utils::EventManager::AddListener<SdkManagerRewardAdAvailabilityEvent>(this);
    // Until the next announcement, what the ads service says now.
    const IAdsService* ads = AdsService::Current();
    _canShowRewarded = ads && ads->IsRewardedAdReady();
    SetRewardLoadingStatus();
}

void ZoneActivatorFilled::OnDisable() {
    // Announcements made while disabled are missed, which is why OnEnable asks the ads service
    // afresh.
    Utils::EventManager::RemoveListener<SdkManagerRewardAdAvailabilityEvent>(this);
    ZoneActivator::OnDisable();
}

void ZoneActivatorFilled::OnPWEvent(SdkManagerRewardAdAvailabilityEvent e) {
    _canShowRewarded = e.CanShow;
    SetRewardLoadingStatus();
}

// The ad state counts only for a rewarded activator; for others the two switches alone decide,
// even when no ad can be shown.
bool ZoneActivatorFilled::IsZoneAvailable() const {
    return IsListeningActivate && CanBeActivated && (!_isRewarded || _canShowRewarded);
}

// At most one icon shows: the reward icon when an ad can be shown, the loading icon while it
// cannot, and neither on an activator that is not rewarded.
void ZoneActivatorFilled::SetRewardLoadingStatus() {
    const bool showReward = _isRewarded && _canShowRewarded;
    const bool showLoading = _isRewarded && !_canShowRewarded;
    if (_rewardIcon) _rewardIcon->SetActive(showReward);
    if (_rewardLoadingIcon) _rewardLoadingIcon->SetActive(showLoading);
}

void ZoneActivatorFilled::Fields(Engine::FieldVisitor& v) {
    ZoneActivator::Fields(v);
    v("_fillContainer", _fillContainer);
    v("_fillImage", _fillImage);
    v("_isRewarded", _isRewarded);
    v("_rewardIcon", _rewardIcon);
    v("_rewardLoadingIcon", _rewardLoadingIcon);
}

// ---- GasTankZoneActivator ----

bool GasTankZoneActivator::IsZoneAvailable() const {
    // A pad not out on the site (its station not bought yet) calls nothing.
    if (!gameObject().activeInHierarchy()) return false;
    if (!ZoneActivatorFilled::IsZoneAvailable() || !GasTankZoneCanActivate) return false;
    // On a rewarded pad the ad decides alone and the player's money is not looked at.
    if (_isRewarded) return CanShowRewarded();
    Player* player = Player::Instance();
    // The comparison is strict: with a minimum of 100, a player holding 100 is refused and one
    // holding 101 is accepted. Without a player the pad is unavailable.
    return player && player->CurrentMoney() > MinimumMoneyToActivate;
}

bool GasTankZoneActivator::CanCharacterActivate(Character& character) const {
    return character.Type() == CharacterType::Player && IsZoneAvailable();
}

void GasTankZoneActivator::OnCharacterTriggerEnter(Engine::Collider& collider) {
    ZoneActivatorFilled::OnCharacterTriggerEnter(collider);
    Player* player = Player::GetFromCollider(collider);
    if (player && !_isRewarded && player->CurrentMoney() <= 0) {
        player->ShowNotEnoughMoneyDialogue(true);
        _onPlayerCannotPay.Invoke();
    }
}

void GasTankZoneActivator::OnCharacterTriggerExit(Engine::Collider& collider) {
    ZoneActivatorFilled::OnCharacterTriggerExit(collider);
    Player* player = Player::GetFromCollider(collider);
    // Hidden on each exit whether or not it was shown, so money gained while standing on the pad
    // cannot leave the dialogue open.
    if (player && !_isRewarded) player->ShowNotEnoughMoneyDialogue(false);
}

}  // namespace PebblewickGames::Game::Core
