#pragma once
// A stand-alone trigger that fires once a character has stood in it until a ring is full: the
// player (finger off the screen, nothing holding it) or a staff worker (standing still). It serves
// one character at a time; the scene wires its notifications to actions.
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/live_instances.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace Engine {
class CanvasGroup;
class Collider;
class Image;
class Text;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class Character;

using ZoneActivatorEvent = Engine::CallbackList<Character*>;

// The ring an activator fills: the activating character's, or the activator's own.
struct ActivatorRing {
    Engine::CanvasGroup* container = nullptr;
    Engine::Image* fill = nullptr;
};

class ZoneActivator : public Engine::Behaviour {
public:
    bool CanBeActivated = true;
    bool IsListeningActivate = true;
    bool IsActivated() const { return _isActivated; }
    bool IsActivateTimerStarted() const { return _isActivateTimerStarted; }
    Character* ActivatorCharacter() const { return _activatorCharacter.Get(); }
    Engine::CallbackList<>& OnZoneActivated() { return _onActivated; }
    Engine::CallbackList<>& OnZoneDeActivated() { return _onDeActivated; }
    ZoneActivatorEvent& OnZoneActivatedCharacter() { return _onActivatedCharacter; }
    ZoneActivatorEvent& OnZoneDeActivatedCharacter() { return _onDeActivatedCharacter; }

    virtual bool IsZoneAvailable() const { return IsListeningActivate && CanBeActivated; }
    virtual bool CanCharacterActivate(Character&) const { return IsZoneAvailable(); }
    bool IsActivatorPlayer() const;

    // Wired to the activator's trigger volume.
    virtual void OnCharacterTriggerEnter(Engine::Collider& collider);
    virtual void OnCharacterTriggerStayed(Engine::Collider& collider);
    virtual void OnCharacterTriggerExit(Engine::Collider& collider);
    virtual void ResetActivated();
    virtual void Activate(bool status, Character* activatorCharacter);

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void Start() override { OnFirstActive(); }

    virtual void OnFirstActive() {}
    virtual void OnActivateStarted();
    virtual void OnActivateStopped();
    virtual void OnActivated();
    // The ring this activator fills for `activatorCharacter`, and whether it is its own (drawn on
    // the activator) rather than the character's.
    virtual ActivatorRing RingOf(Character* activatorCharacter) const;
    virtual bool DrawsOwnRing() const { return false; }
    // The ring sequence on the activator's ring ends in OnActivated.
    void StartFill(Engine::CanvasGroup* container, Engine::Image* fill, bool playerHaptics);
    void StopRing();

    float _activateDelay = 1;
    float _activateTimer = 1;
    bool _isContinuous = false;
    Engine::Ref<Engine::Text> _fillText;
    Engine::Ref<Engine::Image> _fillImageBackground;
    Engine::CallbackList<> _onActivated;
    Engine::CallbackList<> _onDeActivated;
    ZoneActivatorEvent _onActivatedCharacter;
    ZoneActivatorEvent _onDeActivatedCharacter;

    bool _isActivated = false;
    bool _isActivateTimerStarted = false;
    Engine::Sequence _fadeTweener;
    Engine::Ref<Character> _activatorCharacter;
    glm::vec4 _fillTextStartColor{1.0f};
    glm::vec4 _fillImageBackgroundStartColor{1.0f};
    float _enabledTime = 0;
    bool _playerNeedsToGoOutAndIn = false;
};

// Draws its own fill instead of the character's ring; a rewarded one also needs an ad ready.
class ZoneActivatorFilled : public ZoneActivator, public Utils::EventListener<SdkManagerRewardAdAvailabilityEvent> {
public:
    static constexpr double MinimumMoneyToActivate = 0;

    bool IsZoneAvailable() const override;
    virtual void SetRewardLoadingStatus();
    // Whether a rewarded ad can be shown now, as last announced on the bus.
    bool CanShowRewarded() const { return _canShowRewarded; }
    void OnPWEvent(SdkManagerRewardAdAvailabilityEvent e) override;

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnFirstActive() override;
    void OnEnable() override;
    void OnDisable() override;
    ActivatorRing RingOf(Character*) const override { return {_fillContainer.Get(), _fillImage.Get()}; }
    bool DrawsOwnRing() const override { return true; }

    Engine::Ref<Engine::CanvasGroup> _fillContainer;
    Engine::Ref<Engine::Image> _fillImage;
    bool _isRewarded = true;
    Engine::Ref<Engine::GameObject> _rewardIcon;
    Engine::Ref<Engine::GameObject> _rewardLoadingIcon;

private:
    bool _canShowRewarded = false;
};

// The fuel tank's activator (calling a truck): only the player, and only while the tank allows it
// and it can pay (or, rewarded, an ad is ready).
class GasTankZoneActivator : public ZoneActivatorFilled {
public:
    // Kept in a registry: the scripted player keeps its path clear of the pads.
    GasTankZoneActivator() { Engine::LiveInstances<GasTankZoneActivator>::Add(this); }
    ~GasTankZoneActivator() override { Engine::LiveInstances<GasTankZoneActivator>::Remove(this); }

    bool GasTankZoneCanActivate = true;
    // The player stepped onto a paid pad without money.
    Engine::CallbackList<>& OnPlayerCannotPay() { return _onPlayerCannotPay; }

    bool IsZoneAvailable() const override;
    bool CanCharacterActivate(Character& character) const override;
    void OnCharacterTriggerEnter(Engine::Collider& collider) override;
    void OnCharacterTriggerExit(Engine::Collider& collider) override;

private:
    Engine::CallbackList<> _onPlayerCannotPay;
};

}  // namespace PebblewickGames::Game::Core
